#include "u_frmMain.h"

#include "groupboxstyle.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QScreen>
#include <QShowEvent>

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
        return fm.horizontalAdvance(btnExit->text()) + 8 <= btnExit->width()
               && fm.horizontalAdvance(nlLengde->LeftText()) <= nlLengde->leftTextRect().width()
               && fm.horizontalAdvance(rc->Scale1XCaption()) <= rc->width();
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
    for (std::size_t i = 0; i < BandTable.size(); ++i) {
        if (m_bandBoxes[i]->isChecked())
            BeregnLengder(BandTable[i].startf, BandTable[i].stopf);
    }
    rc->ShowGraf();
}

void TfrmMain::BeregnLengder(Extended startf, Extended stopf)
{
    ::BeregnLengder(startf, stopf, *rc);
}

void TfrmMain::rcMouseMoveInChart(QObject* /*Sender*/, bool InChart, TShiftState /*Shift*/,
                                  double rMousePosX, double /*rMousePosY*/)
{
    nlLengde->setLabValue(InChart ? rMousePosX : 0.0);
}

void TfrmMain::btnExitClick(QObject* /*Sender*/)
{
    close();
    QCoreApplication::quit();
}
