#include "u_frmModel.h"
#include "words.h"

#include "chartscale.h"
#include "necrun.h"
#include "options.h"
#include "reports.h"
#include "station.h"
#include "mystation.h"
#include "swrpicture.h"
#include "swrreport.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QShowEvent>
#include <QStandardPaths>
#include <QSettings>
#include <QScrollBar>
#include <QScreen>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTableWidgetItem>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// A sentence of the catalogue in the language chosen; with a detail put in its place.
QString said(const char* english) { return QString::fromUtf8(tr(english)); }
QString said(const char* english, const std::string& detail) { return QString::fromStdString(say(english, {detail})); }
QString said(const char* english, const std::vector<std::string>& details)
{
    return QString::fromStdString(say(english, details));
}

QStringList qstrings(const std::vector<std::string>& list)
{
    QStringList out;
    for (const std::string& s : list)
        out << QString::fromStdString(s);
    return out;
}

void fillTable(QTableWidget* table, const std::vector<std::string>& header,
               const std::vector<std::vector<std::string>>& rows)
{
    table->clear();
    table->setColumnCount(int(header.size()));
    table->setHorizontalHeaderLabels(qstrings(header));
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[std::size_t(r)].size()) && c < int(header.size()); ++c) {
            const std::string& cell = rows[std::size_t(r)][std::size_t(c)];
            auto* item = new QTableWidgetItem(QString::fromStdString(cell));
            // numbers right-aligned, words left-aligned, as the command line prints them
            item->setTextAlignment(Qt::AlignVCenter | (numericCell(cell) ? Qt::AlignRight : Qt::AlignLeft));
            table->setItem(r, c, item);
        }
    table->resizeColumnsToContents();
    // Every row shown, none to scroll to: the table as tall as its rows (and a horizontal scroll bar,
    // where the columns outrun the pane).
    int height = table->horizontalHeader()->height() + 2 * table->frameWidth() +
                 table->horizontalScrollBar()->sizeHint().height();
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    table->setFixedHeight(height);
}

// Where the model window keeps its size and the split of its panes (the main window keeps nothing).
QString layoutFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/longwire/model-window.ini");
}

// The line break goes in only once the text is non-empty, so empty lines at the start vanish while
// later ones stay: {"", "a", "", "b"} gives "a", an empty line, then "b".
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += (out.empty() ? "" : "\n") + l;
    return out;
}

}  // namespace

TfrmModel::TfrmModel(std::function<std::vector<BandLimits>()> bandsOf, std::string plan, QWidget* parent)
    : QWidget(parent), m_bandsOf(std::move(bandsOf)), m_plan(std::move(plan))
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    addAction(actCopy);
    m_pool.setMaxThreadCount(Parts);
    m_typing.setSingleShot(true);
    m_typing.setInterval(400);
    connect(&m_typing, &QTimer::timeout, this, [this] { start(); });
    for (QLineEdit* e : {edLength, edHeight, edCounterpoise, edFeedline, edFrom, edTo})
        connect(e, &QLineEdit::textEdited, this, [this] { edInputsChange(); });
    for (QComboBox* c : {cbUnit, cbTransformer, cbFeed, cbGround})
        connect(c, &QComboBox::currentTextChanged, this, [this] { edInputsChange(); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    connect(actCopy, &QAction::triggered, this, [this] { btnCopyClick(); });
    connect(btnSuggest, &QPushButton::clicked, this, [this] { btnSuggestClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnSweep, &QPushButton::clicked, this, [this] { btnSweepClick(); });
    connect(btnSaveDefaults, &QPushButton::clicked, this, [this] { btnSaveDefaultsClick(); });
    connect(strip, &TModelStrip::hovered, this, [this](int x) { stripHover(x); });
    connect(tblSuggest, &QTableWidget::cellClicked, this, [this](int row, int) { tblSuggestCellClick(row); });
    // The choices and the default of each, as the station's table has them.
    for (const auto& [combo, option] :
         {std::pair{cbTransformer, "transformer"}, {cbFeed, "feed"}, {cbGround, "ground"}}) {
        const StationRow& row = *stationRow(option, CommandModel);
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const std::string& c : row.choices)
            combo->addItem(QString::fromStdString(c));
        combo->setCurrentText(QString::fromStdString(row.defaultText));
    }
    tblModel->verticalHeader()->hide();
    tblSuggest->verticalHeader()->hide();
    // Rows as tall as their text needs, so that eleven bands fit on a laptop's screen.
    for (QTableWidget* t : {tblModel, tblSuggest}) {
        t->verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 4);
        t->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Suggest's words scroll in three lines; its rows stay in view below them.
    scrSuggest->setMaximumHeight(3 * fontMetrics().lineSpacing() + 6);
    splitAnswer->setStretchFactor(0, 3);
    splitAnswer->setStretchFactor(1, 2);
    scrPicture->viewport()->installEventFilter(this);
    layMain->setStretchFactor(splitAnswer, 1);  // the answer takes the room; the rest what it needs
    restoreLayout();
    btnCopy->setEnabled(false);
    tblSuggest->hide();
    showProgress();

    m_engine = necFound();
    if (!m_engine) {
        lblStatus->setText(QString::fromStdString("NEC-2 answers here, and it is not there: " + necMissingText() +
                                                  ". The main window works as always."));
        btnSuggest->setEnabled(false);
        btnSweep->setEnabled(false);
        tblModel->hide();
    }
}

// The tasks hold this window's pointer, so the members must not go before the last task has
// returned. Setting the cancel flags first keeps that wait short.
TfrmModel::~TfrmModel()
{
    stopAll();
    m_pool.waitForDone();
}

void TfrmModel::restoreLayout()
{
    const QSettings kept(layoutFile(), QSettings::IniFormat);
    if (!restoreGeometry(kept.value(QStringLiteral("geometry")).toByteArray())) {
        // Opened for the first time: as much of the screen as it needs, no more than it has.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 740);
        // (the window's frame and title bar come on top of its size)
        resize(std::min(room.width() - 8, 1360), std::min(room.height() - 40, 760));
    }
    if (!splitAnswer->restoreState(kept.value(QStringLiteral("split")).toByteArray()))
        splitAnswer->setSizes({width() * 3 / 5, width() * 2 / 5});
}

int TfrmModel::pictureWidth() const
{
    return std::clamp(scrPicture->viewport()->width(), SwrBesideFrom, ChartFrame().width);
}

void TfrmModel::saveLayout()
{
    QSettings kept(layoutFile(), QSettings::IniFormat);
    kept.setValue(QStringLiteral("geometry"), saveGeometry());
    kept.setValue(QStringLiteral("split"), splitAnswer->saveState());
}

bool TfrmModel::eventFilter(QObject* watched, QEvent* event)
{
    // The picture is laid out for the width of its pane.
    if (watched == scrPicture->viewport() && event->type() == QEvent::Resize && !m_views.empty() &&
        picture->drawing().width != pictureWidth())
        showPicture();
    return QWidget::eventFilter(watched, event);
}

void TfrmModel::closeEvent(QCloseEvent* event)
{
    saveLayout();
    // Closed, the window runs nothing: every nec2c it started is stopped before it goes.
    stopAll();
    m_pool.waitForDone();
    QWidget::closeEvent(event);
}

void TfrmModel::setWireOptions(const QString& length, const QStringList& options)
{
    // Each choice set below would otherwise call edInputsChange(), stopping work and arming the
    // timer for a half-filled form. The single start() after the loop covers them all.
    const QSignalBlocker blocks[] = {QSignalBlocker(cbUnit), QSignalBlocker(cbTransformer), QSignalBlocker(cbFeed),
                                     QSignalBlocker(cbGround)};
    edLength->setText(length);
    QString sweepFile;
    // Names and values alternate, and a last name with no value is ignored: of three entries only
    // the first two are read. A name with no field here goes into m_extra, which inputs() passes
    // on to the parser.
    for (int i = 0; i + 1 < options.size(); i += 2) {
        const QString& name = options[i];
        const QString& value = options[i + 1];
        if (name == QLatin1String("--height"))
            edHeight->setText(value);
        else if (name == QLatin1String("--counterpoise"))
            edCounterpoise->setText(value);
        else if (name == QLatin1String("--feedline"))
            edFeedline->setText(value);
        else if (name == QLatin1String("--unit"))
            cbUnit->setCurrentText(value);
        else if (name == QLatin1String("--transformer"))
            cbTransformer->setCurrentText(value);
        else if (name == QLatin1String("--feed"))
            cbFeed->setCurrentText(value);
        else if (name == QLatin1String("--ground"))
            cbGround->setCurrentText(value);
        else if (name == QLatin1String("--measured"))
            sweepFile = value;
        else if (name == QLatin1String("--min-length"))
            edFrom->setText(value);
        else if (name == QLatin1String("--max-length"))
            edTo->setText(value);
        else
            m_extra << name << value;
    }
    // A sweep waits until all fields are set, because openSweep() checks it against the bands that
    // inputs() returns. Its fit begins later, when the table launched here has answered.
    start();
    if (!sweepFile.isEmpty())
        openSweep(sweepFile);
}

void TfrmModel::loadMyStation()
{
    QString problem;
    const QStringList station = configStation(&problem);
    if (!station.isEmpty())
        setWireOptions(edLength->text(), station);
    // Said beside the sweep, where the model's own status lines do not overwrite it.
    if (!problem.isEmpty())
        lblMeasured->setText(problem + said("; the fields start from the model's defaults."));
}

void TfrmModel::btnSaveDefaultsClick()
{
    const ModelInputs in = inputs();
    if (!in.problem.empty()) {
        lblStatus->setText(said("Nothing saved: {1}", in.problem));
        return;
    }
    QList<QPair<QString, QString>> values{{QStringLiteral("unit"), cbUnit->currentText()},
                                          {QStringLiteral("transformer"), cbTransformer->currentText()},
                                          {QStringLiteral("feed"), cbFeed->currentText()},
                                          {QStringLiteral("ground"), cbGround->currentText().trimmed()},
                                          {QStringLiteral("height"), edHeight->text().trimmed()},
                                          {QStringLiteral("counterpoise"), edCounterpoise->text().trimmed()},
                                          {QStringLiteral("feedline"), edFeedline->text().trimmed()}};
    // The down-lead has no field: the one the window was given is kept.
    for (int i = 0; i + 1 < m_extra.size(); i += 2)
        if (m_extra[i] == QLatin1String("--down-lead"))
            values.append({QStringLiteral("down-lead"), m_extra[i + 1]});
    QString error;
    if (saveConfigStation(values, &error))
        lblStatus->setText(said("Saved as your defaults in {1}: the model window starts from them, and "
                                "longwire-cli takes them.",
                                asIs(configFile().toStdString())));
    else
        lblStatus->setText(said("Nothing saved: {1}.", error.toStdString()));
}

void TfrmModel::bandsChanged()
{
    // A closed window runs nothing; it catches up when it is shown again.
    if (isVisible())
        start();
    else
        m_stale = true;
}

void TfrmModel::showEvent(QShowEvent* event)
{
    // m_stale begins true, so the first showing starts the work unless setWireOptions() has
    // already done so.
    QWidget::showEvent(event);
    if (m_stale)
        start();
}

// The fields become command-line arguments and go through the same parser as typed options. A
// failure there is kept as text and not thrown on, so callers must look at problem before they use
// the wire.
ModelInputs TfrmModel::inputs() const
{
    ModelInputs in;
    QStringList wireArgs{
        QStringLiteral("--no-config"),   QStringLiteral("--unit"),     cbUnit->currentText(),
        QStringLiteral("--transformer"), cbTransformer->currentText(), QStringLiteral("--feed"),
        cbFeed->currentText(),           QStringLiteral("--ground"),   cbGround->currentText().trimmed()};
    // An empty field leaves its option out, so the parser's own default applies instead of an
    // empty value being refused.
    if (!edHeight->text().trimmed().isEmpty())
        wireArgs << QStringLiteral("--height") << edHeight->text().trimmed();
    if (!edCounterpoise->text().trimmed().isEmpty())
        wireArgs << QStringLiteral("--counterpoise") << edCounterpoise->text().trimmed();
    if (!edFeedline->text().trimmed().isEmpty())
        wireArgs << QStringLiteral("--feedline") << edFeedline->text().trimmed();
    wireArgs << m_extra;
    try {
        // Only the WireRequest part of the result is assigned, leaving the two problem texts
        // alone. When parse() throws, nothing is assigned and the request keeps its initial
        // values.
        static_cast<WireRequest&>(in) =
            requestOf(parse(QStringList{QStringLiteral("model"), edLength->text().trimmed()} + wireArgs));
    } catch (const Failure& f) {
        in.problem = f.message.toStdString();
    }
    // The window's bands, unless its command line named some.
    in.bands = m_bandsOf();
    in.plan = m_plan;
    // The garden, read as suggest reads it; the counterpoise is the one the model takes.
    QStringList gardenArgs{QStringLiteral("suggest"), QStringLiteral("--no-config"), QStringLiteral("--unit"),
                           cbUnit->currentText()};
    if (!edFrom->text().trimmed().isEmpty())
        gardenArgs << QStringLiteral("--min-length") << edFrom->text().trimmed();
    if (!edTo->text().trimmed().isEmpty())
        gardenArgs << QStringLiteral("--max-length") << edTo->text().trimmed();
    try {
        // The range is parsed apart from the wire, so a bad From or To stops Suggest but not the
        // table or the strip.
        const WireRequest garden = requestOf(parse(gardenArgs));
        in.fromMetres = garden.fromMetres;
        in.toMetres = garden.toMetres;
    } catch (const Failure& f) {
        in.rangeProblem = f.message.toStdString();
    }
    return in;
}

void TfrmModel::edInputsChange()
{
    // What the inputs no longer ask for stops at once; the new answers start after a pause in typing.
    stopAll();
    m_typing.start();
}

void TfrmModel::start()
{
    m_stale = false;
    m_typing.stop();
    stopAll();
    const ModelInputs in = inputs();
    // The station's defaults, in the unit, where nothing is typed.
    const double u = metresPerUnitOf(cbUnit->currentText() == QLatin1String("ft"));
    const auto greyed = [u](QLineEdit* field, const char* option, unsigned command) {
        field->setPlaceholderText(QString::fromStdString(shortText(stationRow(option, command)->defaultValue / u)));
    };
    greyed(edHeight, "height", CommandModel);
    greyed(edCounterpoise, "counterpoise", CommandModel);
    greyed(edFrom, "min-length", CommandSuggest);
    greyed(edTo, "max-length", CommandSuggest);
    std::string bandNames;
    for (const BandLimits& b : in.bands)
        bandNames += (bandNames.empty() ? "" : ", ") + bandLabel(b);
    lblBandList->setText(bandNames.empty() ? said("none ticked") : QString::fromStdString(bandNames));
    if (!m_engine)
        return;
    m_report.clear();
    m_views.clear();
    m_measuredLine.clear();
    if (m_sweep)
        lblMeasured->setText(said("Sweep \"{1}\": waiting for the model.", asIs(m_sweepName.toStdString())));
    showPicture();
    btnCopy->setEnabled(false);
    tblModel->setRowCount(0);
    lblNotes->clear();
    if (!in.problem.empty()) {
        lblStatus->setText(QString::fromStdString(in.problem));
        return;
    }
    if (in.bands.empty()) {
        lblStatus->setText(said("Tick a band in the main window to model the wire."));
        return;
    }
    startTable(in);
    // The strip starts afresh when the wire or the bands change.
    m_stripBands = in.bands;
    const int columns = TModelStrip::lastColumn() - TModelStrip::firstColumn() + 1;
    m_stripLayout = StripLayout(columns, int(in.bands.size()),
                                stripMetres(TModelStrip::firstColumn() + 1) - stripMetres(TModelStrip::firstColumn()),
                                stripFirstStep(in.bands));
    m_worst.assign(std::size_t(columns) * in.bands.size(), StripUnknown);
    m_stripRanked.clear();
    showStrip();
    startStrip(in);
}

void TfrmModel::startTable(const ModelInputs& in)
{
    if (in.lengthMetres <= 0) {
        lblStatus->setText(said("Type the wire's length to model it."));
        return;
    }
    lblStatus->setText(said("NEC-2 is modelling the wire…"));
    launch<LengthsResult>(
        Table,
        [in](const NecRun& run) {
            return modelLengths(in.wire, in.bands, {in.lengthMetres}, in.transformer, run, 1, true);
        },
        [this, in](const LengthsResult& r) {
            if (!r.problem.empty()) {
                lblStatus->setText(said("Model: {1}", r.problem));
                return;
            }
            const std::vector<BandResult>& views = r.bands.front();
            lblStatus->setText(
                said("NEC-2's model: {1}.", wireDescription(in.wire, in.lengthMetres, in.transformer, in.feet)));
            const FeedLine* line = in.feedLine ? &*in.feedLine : nullptr;
            std::vector<std::vector<std::string>> rows;
            for (std::size_t b = 0; b < in.bands.size(); ++b)
                rows.push_back(modelCells(in.bands[b], views[b], line, in.transformer));
            fillTable(tblModel, modelColumns(line != nullptr), rows);
            lblNotes->setText(QString::fromStdString(
                joined(modelNotes(in.wire, in.bands, views, in.transformer, false, in.feet ? "ft" : "m"))));
            m_report = QString::fromStdString(
                modelReport(in.wire, in.lengthMetres, in.bands, views, in.transformer, in.feet, in.plan, false, line));
            btnCopy->setEnabled(true);
            m_views = views;
            m_viewsIn = in;
            showPicture();
            startFit();
        });
}

void TfrmModel::btnSweepClick()
{
    const QString path = QFileDialog::getOpenFileName(this, said("Open an analyser's sweep"), QString(),
                                                      said("Touchstone 1-port (*.s1p *.S1P);;All files (*)"));
    if (!path.isEmpty())
        openSweep(path);
}

void TfrmModel::openSweep(const QString& path)
{
    stop(Fit);
    QString why;
    std::optional<Sweep> sweep = readSweepFile(path, &why);
    const QString name = QFileInfo(path).fileName();
    if (!sweep) {
        // The sweep shown before stays, as it was: a bad file replaces nothing.
        lblMeasured->setText(said("Sweep \"{1}\": {2}", {asIs(name.toStdString()), why.toStdString()}));
        return;
    }
    // A sweep that is no wire on the bands modelled is said at once, and replaces nothing.
    if (const std::string no = sweepRefusal(*sweep, inputs().bands); !no.empty()) {
        lblMeasured->setText(said("Sweep \"{1}\": {2}", {asIs(name.toStdString()), no}));
        return;
    }
    m_sweep = std::move(sweep);
    m_sweepName = name;
    m_measuredLine.clear();
    showPicture();
    startFit();
}

void TfrmModel::startFit()
{
    if (!m_sweep || m_views.empty())
        return;
    const ModelInputs in = m_viewsIn;
    const Sweep sweep = *m_sweep;
    lblMeasured->setText(said("NEC-2 is fitting the model to \"{1}\"…", asIs(m_sweepName.toStdString())));
    launch<LengthFit>(
        Fit, [in, sweep](const NecRun& run) { return measureWire(in, sweep, run); },
        [this, in, sweep](const LengthFit& fit) {
            if (!fit.problem.empty() || (!fit.metres && fit.flags.empty())) {
                lblMeasured->setText(said("Sweep \"{1}\": {2}", {asIs(m_sweepName.toStdString()), fit.problem}));
                return;
            }
            m_measuredLine =
                QString::fromStdString(measuredText(m_sweepName.toStdString(), sweep, fit, in.lengthMetres, in.bands,
                                                    in.feet, in.feedLine ? &*in.feedLine : nullptr));
            lblMeasured->setText(m_measuredLine);
        });
}

void TfrmModel::showPicture()
{
    if (m_views.empty()) {
        picture->setDrawing(Drawing());
        return;
    }
    const ModelInputs& in = m_viewsIn;
    // At the pane's width, down to the narrowest that keeps the pattern beside the plot; in a pane
    // wider than every chart, at every chart's width.
    const int width = pictureWidth();
    picture->setDrawing(swrDrawing(
        swrPictureOf(in.wire, in.lengthMetres, in.bands, m_views, in.transformer, in.feet, in.plan,
                     m_sweep ? &*m_sweep : nullptr, in.feedLine ? &*in.feedLine : nullptr),
        width));
}

double TfrmModel::stripMetres(int x)
{
    // The main window's chart: 0 to 100 m across its plotting area.
    return TLinearMap(0, 100, TModelStrip::firstColumn(), TModelStrip::lastColumn()).invTransform(x);
}

void TfrmModel::startStrip(const ModelInputs& in)
{
    // Coarse to fine, as the plan says: a uniform pass, then only between neighbours that differ.
    std::vector<int> columns;
    std::vector<double> lengths;
    const std::size_t bands = in.bands.size();
    const std::vector<int> next = stripNext(m_stripLayout, m_worst);
    for (int c : next) {
        const double metres = stripMetres(c + TModelStrip::firstColumn());
        if (!(metres >= MinModelMetres && metres <= MaxModelMetres) ||
            !decksOf(in.wire, in.bands, metres).problem.empty()) {
            // no wire the model takes
            std::fill_n(m_worst.begin() + std::ptrdiff_t(std::size_t(c) * bands), bands, StripNoWire);
            continue;
        }
        columns.push_back(c);
        lengths.push_back(metres);
    }
    if (lengths.empty()) {
        showStrip();
        if (!next.empty())
            startStrip(in);
        return;
    }
    launch<LengthsResult>(
        Strip,
        [in, lengths](const NecRun& run) { return modelLengths(in.wire, in.bands, lengths, in.transformer, run); },
        [this, in, columns, bands](const LengthsResult& r) {
            if (!r.problem.empty()) {
                lblStripInfo->setText(said("Model: {1}", r.problem));
                return;
            }
            for (std::size_t i = 0; i < columns.size(); ++i)
                for (std::size_t b = 0; b < bands; ++b) {
                    const BandResult& one = r.bands[i][b];
                    m_worst[std::size_t(columns[i]) * bands + b] = one.modelled() ? one.worst.swr : 0;
                }
            showStrip();
            startStrip(in);
        });
}

void TfrmModel::showStrip()
{
    const int first = TModelStrip::firstColumn();
    // One character for each pixel column of the chart. Those outside the plotting area stay
    // blank, and the plot's codes are laid in from its first column.
    std::string codes(std::size_t(TModelStrip::chartWidth()), ' ');
    if (m_stripBands.empty()) {
        strip->setCodes(codes);
        return;
    }
    const StripShown shown = stripShown(m_stripLayout, m_worst, m_stripBands);
    const StripColours& c = shown.colours;
    codes.replace(std::size_t(first), c.codes.size(), c.codes);
    // Kept so that stripHover() describes a column with the same ranking the strip was drawn with.
    m_stripRanked = c.ranked;
    strip->setCodes(codes);
    lblStrip->setText(QString::fromStdString(shown.caption));
}

// Explains the column under the pointer from values already in hand, so moving the mouse starts no
// NEC-2 run.
void TfrmModel::stripHover(int x)
{
    const int c = x - TModelStrip::firstColumn();
    if (x < 0 || m_stripBands.empty() || c < 0 || c >= m_stripLayout.columns) {
        lblStripInfo->clear();
        return;
    }
    const bool feet = cbUnit->currentText() == QLatin1String("ft");
    const auto inUnit = [feet](int column) { return fixedText(stripMetres(column) / metresPerUnitOf(feet), 2); };
    const std::string length = inUnit(x);
    const std::string unit = feet ? "ft" : "m";
    const std::size_t bands = m_stripBands.size();
    const char code = strip->codes().size() > std::size_t(x) ? strip->codes()[std::size_t(x)] : ' ';
    const StripNeighbours n = stripNeighbours(m_stripLayout, m_worst, c);
    // Here the colour comes from modelled neighbours, so the text names their two lengths instead
    // of giving SWR figures for this one.
    if (n.left >= 0 && code != ' ' && code != '-') {
        const int first = TModelStrip::firstColumn();
        lblStripInfo->setText(QString::fromStdString(
            stripTakenLine(length, unit, code, inUnit(n.left + first), inUnit(n.right + first))));
        return;
    }
    std::vector<BandResult> results(bands);
    for (std::size_t b = 0; b < bands; ++b) {
        const double swr = m_worst[std::size_t(c) * bands + b];
        if (swr > 0)
            results[b].worst.swr = swr;
        else
            results[b].outside = NotModelled;
    }
    // A column is filled for all its bands at once, so the first band's value tells whether the
    // whole column has been modelled. Markers below zero mean it has no results to list.
    const bool modelled = m_worst[std::size_t(c) * bands] >= 0;
    lblStripInfo->setText(QString::fromStdString(
        stripLine(length, unit, code, m_stripBands, modelled ? &results : nullptr, m_stripRanked)));
}

void TfrmModel::btnCopyClick()
{
    // On Suggest's table, its answer; anywhere else, the model's.
    if (tblSuggest->hasFocus() && !m_suggestReport.isEmpty()) {
        QGuiApplication::clipboard()->setText(m_suggestReport);
        return;
    }
    // The fit's line follows the report only when a fit has succeeded. With no report the
    // clipboard is left as it was.
    if (!m_report.isEmpty())
        QGuiApplication::clipboard()->setText(m_report +
                                              (m_measuredLine.isEmpty() ? QString() : m_measuredLine + '\n'));
}

void TfrmModel::btnSuggestClick()
{
    // Typed just before: the table and the strip catch up now, or their start after the pause in
    // typing would stop the Suggest asked for here, which is for what is typed.
    if (m_typing.isActive())
        start();
    const ModelInputs in = inputs();
    stop(Suggest);
    m_barShown = 0;  // a new question: the bar starts again from where the parts now stand
    m_suggestions.clear();
    m_suggestReport.clear();
    tblSuggest->hide();
    if (!in.problem.empty() || !in.rangeProblem.empty()) {
        lblSuggest->setText(QString::fromStdString(in.problem.empty() ? in.rangeProblem : in.problem));
        return;
    }
    if (in.bands.empty()) {
        lblSuggest->setText(said("Tick a band in the main window first."));
        return;
    }
    SuggestRequest q = suggestRequestOf(in);
    // The bar names Suggest's stage: the coarse search, then the fine one.
    QPointer<TfrmModel> self(this);
    const std::shared_ptr<std::atomic<bool>> cancel = m_runs[Suggest].cancel;
    q.onStage = [self, this, cancel](const char* stage, std::size_t lengths) {
        const std::string name = stage;
        QMetaObject::invokeMethod(
            self.data(),
            [this, cancel, name, lengths] {
                if (m_runs[Suggest].cancel == cancel) {
                    Run& r = m_runs[Suggest];
                    r.progress();  // the round before counted to its end
                    r.stage = name;
                    r.stageFrom = r.total;  // the round's runs are counted from here
                    r.tally.stageBegins(name, lengths);
                }
            },
            Qt::QueuedConnection);
    };
    q.onPlan = [self, this, cancel](std::size_t lengths) {
        QMetaObject::invokeMethod(
            self.data(),
            [this, cancel, lengths] {
                if (m_runs[Suggest].cancel == cancel)
                    m_runs[Suggest].tally.planned(lengths);
            },
            Qt::QueuedConnection);
    };
    {
        Run& r = m_runs[Suggest];
        r.tally = SuggestTally();
        r.question = q;
        r.feet = in.feet;
        r.begun.start();
    }
    lblSuggest->setText(QString::fromStdString(suggestProgressText(q, in.feet)));
    m_searching = true;
    launch<SuggestResult>(
        Suggest, [q](const NecRun& run) { return suggest(q, run); },
        [this, q, in](const SuggestResult& r) {
            m_searching = false;
            if (!r.problem.empty()) {
                lblSuggest->setText(said("Suggest: {1}", r.problem));
                return;
            }
            lblSuggest->setText(QString::fromStdString(joined(suggestLines(q, r, in.plan, in.feet))));
            std::vector<std::vector<std::string>> rows;
            for (const Suggestion& s : r.suggestions)
                rows.push_back(suggestCells(s, in.feet));
            fillTable(tblSuggest, suggestColumns(q, in.feet), rows);
            m_suggestions = r.suggestions;
            m_suggestReport = QString::fromStdString(suggestReport(q, r, in.plan, in.feet));
            tblSuggest->setVisible(!rows.empty());
        });
}

void TfrmModel::tblSuggestCellClick(int row)
{
    if (row < 0 || row >= int(m_suggestions.size()) || !tblSuggest->item(row, 0))
        return;
    // Setting the text does not count as typing, so the new length is modelled by calling start()
    // directly, without the pause.
    edLength->setText(tblSuggest->item(row, 0)->text());
    start();
}

void TfrmModel::btnCancelClick()
{
    const bool any = m_running > 0;
    if (m_searching)
        lblSuggest->setText(said("Suggest cancelled."));
    m_searching = false;
    stopAll();
    if (any)
        lblStatus->setText(lblStatus->text() + said(" Cancelled."));
}

// The old flag must be raised before it is replaced. The running task still holds it and sees the
// stop, while the new Run has zero counts and another flag, so the old task's queued calls no
// longer match.
void TfrmModel::stop(Part part)
{
    m_runs[part].cancel->store(true);
    m_runs[part] = Run();
}

void TfrmModel::stopAll()
{
    // A search under way no longer answers the inputs: it stops, and says so.
    if (m_searching)
        lblSuggest->setText(said("Suggest stopped: the inputs changed. Press Suggest to search again."));
    m_searching = false;
    for (int p = 0; p < Parts; ++p)
        stop(Part(p));
    m_barShown = 0;
    showProgress();
}

SuggestProgress TfrmModel::Run::progress()
{
    if (!question)
        return {};
    if (!stage.empty())
        tally.runsDone(done - std::min(stageFrom, done), total - std::min(stageFrom, total));
    return suggestProgress(*question, feet, tally, double(begun.elapsed()) / 1000);
}

double TfrmModel::Run::share() const
{
    if (!question || stage.empty())
        return total ? double(done) / double(total) : 0;
    return suggestProgress(*question, feet, tally, double(begun.elapsed()) / 1000).share;
}

void TfrmModel::showProgress()
{
    if (m_running == 0) {
        for (Run& r : m_runs) {  // all done: the next work counts afresh
            r.done = r.total = r.stageFrom = 0;
            r.stage.clear();
            r.question.reset();
        }
        m_barShown = 0;
    }
    // Suggest says how far it is in its own words, as the page and the command line do.
    if (m_searching && m_runs[Suggest].question && !m_runs[Suggest].stage.empty())
        lblSuggest->setText(QString::fromStdString(m_runs[Suggest].progress().text));
    std::size_t done = 0, total = 0;
    // The bar: the mean of the parts given work since the window was last idle, each as far as it
    // is; a search that finds it has more to do holds the bar rather than taking it back.
    double shares = 0;
    int counted = 0;
    QStringList parts;
    static const char* const names[Parts] = {N_("the table"), N_("the strip"), N_("Suggest"), N_("the fit")};
    for (int p = 0; p < Parts; ++p) {
        const Run& r = m_runs[p];
        done += r.done;
        total += r.total;
        if (r.total) {
            shares += r.share();
            ++counted;
        }
        if (r.done < r.total)
            parts << QString::fromStdString(r.stage.empty() ? std::string(::tr(names[p]))
                                                            : say("{1} ({2})", {::tr(names[p]), stageWord(r.stage)}));
    }
    progress->setVisible(m_running > 0);
    btnCancel->setEnabled(m_running > 0);
    if (counted)
        m_barShown = std::max(m_barShown, int(std::lround(1000 * shares / counted)));
    progress->setMaximum(1000);
    progress->setValue(m_barShown);
    progress->setFormat(QString::fromStdString(
        say("{1} of {2} NEC-2 runs{3}",
            {std::to_string(done), std::to_string(total),
             parts.isEmpty() ? std::string() : ": " + parts.join(QStringLiteral(", ")).toStdString()})));
}

// Runs fn on the pool and hands its result to done on the window's thread. It does not stop the
// part's earlier work: callers do that when they want a fresh start, while a further pass shares
// the flag and adds to the same counts.
template <class Result>
void TfrmModel::launch(Part part, std::function<Result(const NecRun&)> fn, std::function<void(const Result&)> done)
{
    const std::shared_ptr<std::atomic<bool>> cancel = m_runs[part].cancel;
    ++m_running;
    showProgress();
    QPointer<TfrmModel> self(this);
    // The part's runs counted before this task: its count goes on from there.
    const std::size_t doneBefore = m_runs[part].done;
    m_pool.start([self, this, part, cancel, fn, done, doneBefore] {
        // On the window's thread, if the part still runs this task.
        const auto post = [self, this, part, cancel](const std::function<void(Run&)>& change) {
            QMetaObject::invokeMethod(
                self.data(),
                [this, part, cancel, change] {
                    // The flag's address identifies the task, and the check is made on the
                    // window's thread, where flags are replaced. No lock is needed, and a stopped
                    // task cannot change its successor's counts.
                    if (m_runs[part].cancel != cancel)
                        return;
                    change(m_runs[part]);
                    showProgress();
                },
                Qt::QueuedConnection);
        };
        auto finished = std::make_shared<std::size_t>(doneBefore);  // this task's runs answered, on its thread
        NecRunner runner;
        // hardware_concurrency() may return 0 when the number is not known, so at least one run is
        // allowed.
        runner.parallel = int(std::max(1u, std::thread::hardware_concurrency()));
        runner.cacheFile = defaultNecCacheFile();
        runner.cancel = cancel;
        runner.background = part == Strip;
        // Progress counts from the start of the current batch, so the runs of earlier batches are
        // added: 30 before and 5 now makes 35. Taking the larger value keeps the count from going
        // back.
        runner.progress = [post, finished](std::size_t d, std::size_t) {
            const std::size_t now = *finished + d;
            post([now](Run& r) { r.done = std::max(r.done, now); });
        };
        // fn may call run several times and copy it. The shared pointer makes all those calls use
        // one runner.
        auto shared = std::make_shared<NecRunner>(runner);
        const NecRun run = [shared, post, finished](const std::vector<NecJob>& jobs) {
            const std::size_t more = jobs.size();
            // The total grows before the batch runs, so the bar shows the work as outstanding.
            // Once the batch returns, its whole size counts as done, whatever progress was
            // reported on the way.
            post([more](Run& r) { r.total += more; });
            std::vector<NecAnswer> answers = shared->run(jobs);
            *finished += more;
            const std::size_t now = *finished;
            post([now](Run& r) { r.done = std::max(r.done, now); });
            return answers;
        };
        Result result = fn(run);
        // Back on the window's thread; the window outlives this task (it waits for its pool).
        QMetaObject::invokeMethod(
            self.data(),
            [this, part, cancel, done, result] {
                // Lowered for stopped tasks as well, to balance the increment in launch(). A
                // follow-on launched inside done() raises it again before showProgress() looks, so
                // a chain of passes does not reset the bar.
                --m_running;
                if (m_runs[part].cancel == cancel && !cancel->load())
                    done(result);
                showProgress();
            },
            Qt::QueuedConnection);
    });
}
