#include "u_frmMain.h"
#include "words.h"

#include "chartexport.h"
#include "columns.h"
#include "groupboxstyle.h"
#include "u_frmModel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QToolTip>

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent)
{
    setupUi(this);

    // Designer keeps font sizes in whole points; the window's font is 11 px high (8.25 pt at
    // 96 dpi), the size the control geometry was laid out for.
    QFont windowFont = font();
    windowFont.setPixelSize(11);
    setFont(windowFont);
    if (QFontInfo(windowFont).family() != windowFont.family())
        fitSubstituteFont();

    for (std::size_t i = 0; i < BandTable.size(); ++i) {
        m_bandBoxes[i] = findChild<QCheckBox*>(QLatin1String(BandTable[i].checkBox));
        Q_ASSERT_X(m_bandBoxes[i], "TfrmMain", "every band of the table has its check box in the form");
    }

    // Wired only now, after the form has applied the initial ticks, so that those raise nothing;
    // clicked() comes from the user alone (mouse or space bar), never from setChecked().
    for (QCheckBox* box : m_bandBoxes)
        connect(box, &QCheckBox::clicked, this, [this, box] { btnCalcClick(box); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(btnExit); });
    connect(rc, &TXYChart::OnMouseMoveInChart, this, &TfrmMain::rcMouseMoveInChart);
    connect(rc, &QWidget::customContextMenuRequested, this, &TfrmMain::rcContextPopup);
    connect(actCopyFreeLengths, &QAction::triggered, this, [this] { actCopyFreeLengthsExecute(); });
    connect(actSaveChartAs, &QAction::triggered, this, [this] { actSaveChartAsExecute(); });
    connect(actModelWire, &QAction::triggered, this, [this] { actModelWireExecute(); });
    addAction(actModelWire);       // its shortcut, wherever the focus is in the window
    rc->installEventFilter(this);  // its tooltip

    // The form is laid out for the group box's classic look, its caption on the frame's top edge;
    // the style (parented to the window, so it outlives the box) draws it that way on any desktop.
    auto* groupBoxStyle = new ClassicGroupBoxStyle;
    groupBoxStyle->setParent(this);
    GroupBox1->setStyle(groupBoxStyle);

    if (const QScreen* s = screen())
        move(placement(s->availableGeometry(), size()));
}

QPoint TfrmMain::placement(const QRect& available, const QSize& window)
{
    const QPoint centred = available.center() - QRect(QPoint(0, 0), window).center();
    // A window larger than the screen keeps its top-left corner, and so its title bar and its left
    // edge, on the screen rather than being centred off it.
    return {qMax(centred.x(), available.left()), qMax(centred.y(), available.top())};
}

void TfrmMain::fitSubstituteFont()
{
    // Without Tahoma the desktop substitutes another sans serif, usually a wider one, and the
    // controls keep their fixed sizes: take the largest size at which every caption still fits.
    const auto fits = [this] {
        for (const QCheckBox* box : findChildren<QCheckBox*>())
            if (box->sizeHint().width() > box->width())
                return false;
        const QFontMetrics fm(font());
        return fm.horizontalAdvance(btnExit->text()) + 8 <= btnExit->width() &&
               fm.horizontalAdvance(nlLengde->LeftText()) <= nlLengde->leftTextRect().width() &&
               fm.horizontalAdvance(rc->Scale1XCaption()) <= rc->width();
    };
    QFont substitute = font();
    for (int pixels = 11; pixels > 6; --pixels) {
        substitute.setPixelSize(pixels);
        setFont(substitute);
        if (fits())
            return;
    }
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window system's own show events (a restore from the taskbar) change no input.
    if (!event->spontaneous())
        btnCalcClick(this);
}

void TfrmMain::btnCalcClick(QObject* /*Sender*/)
{
    rc->ClearGraf();
    rc->setDataColor(clRed);
    for (const BandLimits& band : tickedBands())  // in table order
        BeregnLengder(band.startf, band.stopf);
    rc->ShowGraf();
    emit bandsChanged();
}

void TfrmMain::BeregnLengder(Extended startf, Extended stopf) { ::BeregnLengder(startf, stopf, *rc); }

void TfrmMain::rcMouseMoveInChart(QObject* /*Sender*/, bool InChart, TShiftState /*Shift*/, double rMousePosX,
                                  double /*rMousePosY*/)
{
    nlLengde->setLabValue(InChart ? rMousePosX : 0.0);
}

void TfrmMain::setBandPlan(BandPlan plan)
{
    m_plan = plan;
    const std::vector<PlanBand>& rows = bandPlan(plan);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCheckBox* box = m_bandBoxes[i];
        box->setText(QString::fromStdString(rows[i].caption()));
        // The whole caption, edges and unit: a box too narrow for it grows into the room it has,
        // up to the next column or the frame; only where even that is too little does the unit go.
        if (box->sizeHint().width() > box->width()) {
            int room = box->parentWidget()->width() - 3 - box->x();
            for (const QCheckBox* other : m_bandBoxes)
                if (other->x() > box->x() && other->geometry().bottom() >= box->y() &&
                    other->y() <= box->geometry().bottom())
                    room = std::min(room, other->x() - 3 - box->x());
            box->resize(std::max(box->width(), std::min(room, box->sizeHint().width())), box->height());
        }
        if (box->sizeHint().width() > box->width())
            box->setText(QString::fromStdString(rows[i].shortCaption()));
    }
}

std::vector<BandLimits> TfrmMain::tickedBands() const
{
    std::vector<BandLimits> bands;
    const std::vector<PlanBand>& plan = bandPlan(m_plan);
    for (std::size_t i = 0; i < plan.size(); ++i)
        if (m_bandBoxes[i]->isChecked())
            bands.push_back({plan[i].name, plan[i].startf, plan[i].stopf});
    return bands;
}

QString TfrmMain::explanationOf(double metres) const
{
    const std::vector<BandLimits> bands = tickedBands();
    return QString::fromStdString(explanationText(explainLength(metres, bands, 1, HalfWaveMultiples), bands));
}

QString TfrmMain::freeLengthsText() const
{
    const std::vector<BandLimits> bands = tickedBands();
    const std::vector<Gap> gaps = freeGaps(bands, 1, HalfWaveMultiples, 0, rc->Scale1XMax(), 0, 1);
    std::string text =
        ruleHead(planName(m_plan)) + gapsReport(gaps, {"m", 1.0, rc->Scale1XMax(), 0, HalfWaveMultiples});
    for (const std::string& note : quarterWaveNotes(bands, 1, 0.01, rc->Scale1XMax(), "m"))
        text += note + "\n";
    return QString::fromStdString(text);
}

std::string TfrmMain::chartSvgText() const
{
    const ChartFrame frame = chartFrameOf(*rc);
    const TLinearMap map = frame.xMap();
    const std::vector<BandLimits> bands = tickedBands();
    const ColumnLayout<TLinearMap> layout{map, 1.0, frame.plotLeft(), frame.plotRight()};
    return chartSvg(frame, redRuns(redColumns(bands, 1, HalfWaveMultiples, layout)), windowTitle().toStdString(),
                    chartLegendText().toStdString());
}

QString TfrmMain::chartLegendText() const
{
    return QString::fromStdString(
        chartLegend(tickedBands(), 1, halfWavesCounted(HalfWaveMultiples), "m", planName(m_plan)));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rc) {
        switch (event->type()) {
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            rcShowHint(help->pos(), help->globalPos());
            return true;
        }
        case QEvent::MouseMove:
            // A tooltip on show follows the pointer; none appears before the desktop's delay.
            if (QToolTip::isVisible()) {
                const auto* move = static_cast<QMouseEvent*>(event);
                rcShowHint(move->position().toPoint(), move->globalPosition().toPoint());
            }
            break;
        case QEvent::Leave: QToolTip::hideText(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::rcShowHint(const QPoint& pos, const QPoint& globalPos)
{
    const TChartGeometry g = rc->geometryMap();
    if (!g.plot.contains(pos)) {
        QToolTip::hideText();
        return;
    }
    // The length the readout shows for this pointer position; the tooltip goes when the pointer
    // leaves the plotting area.
    QToolTip::showText(globalPos, explanationOf(g.x.invTransform(pos.x())) + QLatin1Char('\n') + ModelHint, rc, g.plot);
}

void TfrmMain::rcContextPopup(const QPoint& pos)
{
    QMenu menu(this);
    menu.addAction(actCopyFreeLengths);
    menu.addAction(actSaveChartAs);
    menu.addAction(actModelWire);
    menu.exec(rc->mapToGlobal(pos));
}

void TfrmMain::actCopyFreeLengthsExecute() { QGuiApplication::clipboard()->setText(freeLengthsText()); }

void TfrmMain::actModelWireExecute()
{
    TfrmModel* w = modelWindow();
    w->show();
    w->raise();
    w->activateWindow();
}

TfrmModel* TfrmMain::modelWindow(std::optional<std::vector<BandLimits>> bands)
{
    if (!m_model) {
        std::function<std::vector<BandLimits>()> bandsOf = [this] { return tickedBands(); };
        if (bands)
            bandsOf = [given = *bands] { return given; };
        m_model = new TfrmModel(bandsOf, planName(m_plan), this);
        m_model->setWindowFlag(Qt::Window);  // a window of its own, closed with the main one
        m_model->loadMyStation();            // the station the ham saved, before any --model option
        if (!bands)
            connect(this, &TfrmMain::bandsChanged, m_model, &TfrmModel::bandsChanged);
        m_model->bandsChanged();
    }
    return m_model;
}

void TfrmMain::actSaveChartAsExecute()
{
    // the chart's menu and its dialogs speak the ham's language; the window's own captions stay
    const QString png = QString::fromUtf8(::trc("menu", "PNG image (*.png)")),
                  svg = QString::fromUtf8(::trc("menu", "SVG image (*.svg)"));
    QString filter = png;
    QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8(::trc("menu", "Save chart as")),
                                                QStringLiteral("longwire.png"), png + QStringLiteral(";;") + svg,
                                                &filter);
    if (!path.isEmpty())  // else cancelled
        saveChartAs(path, filter == svg);
}

void TfrmMain::saveChartAs(QString path, bool svgChosen)
{
    if (!isPngPath(path) && !isSvgPath(path))
        path += svgChosen ? QStringLiteral(".svg") : QStringLiteral(".png");
    QString error;
    const bool written = isSvgPath(path)
                             ? writeTextFile(path, chartSvgText(), &error)
                             : writePngFile(path, withLegend(rc->grab().toImage(), chartLegendText(), font()), &error);
    if (!written)
        QMessageBox::warning(this, QString::fromUtf8(::trc("menu", "Save chart as")),
                             QString::fromStdString(sayc("menu", "The chart could not be saved as \"{1}\": {2}",
                                                         {asIs(path.toStdString()), asIs(error.toStdString())})));
}

void TfrmMain::btnExitClick(QObject* /*Sender*/)
{
    close();
    QCoreApplication::quit();
}
