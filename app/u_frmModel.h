// The window "Antenna model": the wire as it hangs, NEC-2's table for it, the model along the
// chart's length axis, and Suggest; every answer from the core, nec2c run off the window's thread
// with the command line's cache.
#pragma once

#include "ui_u_frmModel.h"

#include "bandplans.h"
#include "measured.h"
#include "model.h"
#include "request.h"
#include "strip.h"
#include "suggest.h"

#include <QThreadPool>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCloseEvent;
class QShowEvent;
class QKeyEvent;

// The question the window's fields ask, read by the one reader of options, or why not.
struct ModelInputs : WireRequest {
    std::string problem;       // non-empty: what is wrong, said as the command line says it
    std::string rangeProblem;  // non-empty: what is wrong with From or To, which Suggest alone reads
};

class TfrmModel : public QWidget, public Ui::TfrmModel {
    Q_OBJECT

public:
    // bandsOf: the bands to model (the main window's ticks, unless the command line named some)
    // and their plan's words.
    explicit TfrmModel(std::function<std::vector<BandLimits>()> bandsOf, std::string plan, QWidget* parent = nullptr);
    ~TfrmModel() override;

    // The wire's options as longwire-cli model takes them ("--height", "12", ...), into the fields;
    // --min-length and --max-length (suggest's garden) into From and To.
    void setWireOptions(const QString& length, const QStringList& options);
    // The main window's ticks changed: the table and the strip follow.
    void bandsChanged();

    // The inputs as they stand, read by the command line's own reader.
    ModelInputs inputs() const;
    // The model table as longwire-cli model prints it, "" until there is one.
    QString reportText() const { return m_report; }
    // Suggest's answer as longwire-cli suggest prints it for the same request, "" until there is one.
    QString suggestText() const { return m_suggestReport; }
    // Runs of nec2c not yet answered or stopped, over every part of the window.
    int running() const { return m_running; }
    // An analyser's sweep of the wire from a Touchstone file: drawn over the model's SWR, and the
    // model fitted to it (lblMeasured says how to cut); a bad file is said there, and nothing runs.
    void openSweep(const QString& path);

    // Handlers, named after control and event.
    void edInputsChange();
    void btnCopyClick();
    void btnSuggestClick();
    void btnCancelClick();
    void btnSweepClick();
    void btnSaveDefaultsClick();
    // The station kept in the configuration file (Save as my defaults) into the fields.
    void loadMyStation();
    void stripHover(int x);
    void tblSuggestCellClick(int row);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum Part { Table, Strip, Suggest, Fit, Parts };
    // A part's runs since it started: its passes and stages add to one total, which the bar shows
    // summed over the parts until all of them are done.
    struct Run {
        std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
        std::size_t done = 0, total = 0;
        std::string stage;          // Suggest's: "coarse", "fine"
        std::size_t stageFrom = 0;  // the runs counted before Suggest's round began
        // Suggest's account, as every edition keeps it, with its question and when it began
        SuggestTally tally;
        std::optional<SuggestRequest> question;
        bool feet = false;
        QElapsedTimer begun;
        // How far the part is, 0 to 1: Suggest's by its account, the others' by their runs.
        double share() const;
        // Suggest's account brought up to the runs counted, and what it says.
        SuggestProgress progress();
    };

    void start();  // the table and the strip, for the inputs as they stand
    void startTable(const ModelInputs& in);
    void startStrip(const ModelInputs& in);  // the strip's next pass, until it is complete
    void startFit();  // the sweep against the table's wire
    void showPicture();
    int pictureWidth() const;  // the SWR picture's, for its pane
    // The window's size and the split of its panes, as the ham left them (the model window may keep
    // settings; the main window keeps none).
    void restoreLayout();
    void saveLayout();
    void stop(Part part);
    void stopAll();
    // fn runs on the pool with a NecRun that stops with the part; then, on this thread, done(fn's
    // result), unless the part was stopped or started again meanwhile.
    template <class Result>
    void launch(Part part, std::function<Result(const NecRun&)> fn, std::function<void(const Result&)> done);
    void showProgress();
    void showStrip();
    static double stripMetres(int x);

    std::function<std::vector<BandLimits>()> m_bandsOf;
    std::string m_plan;
    bool m_engine = false;
    QThreadPool m_pool;
    QTimer m_typing;
    Run m_runs[Parts];
    int m_running = 0;
    int m_barShown = 0;  // the bar's value, in thousandths: it only moves forward while work runs
    QString m_report;
    // The table's answer and the wire it is for, for the picture and the fit.
    std::vector<BandResult> m_views;
    ModelInputs m_viewsIn;
    std::optional<Sweep> m_sweep;
    QString m_sweepName;
    QString m_measuredLine;  // the fit in words, once there is one
    // The strip: per column of the chart's plotting area, each band's worst SWR as modelled so far
    // (StripUnknown: not yet, 0: not modelled there, StripNoWire: no wire the model takes), laid
    // as the plan lays the columns.
    StripLayout m_stripLayout;
    std::vector<double> m_worst;
    std::vector<bool> m_stripRanked;
    std::vector<BandLimits> m_stripBands;
    std::vector<Suggestion> m_suggestions;
    QString m_suggestReport;
    bool m_searching = false;  // Suggest runs for the inputs as they stood when it was pressed
    QStringList m_extra;  // options the window has no field for (--down-lead), as given
    bool m_stale = true;  // the bands changed while it was not shown: it models them when shown
};
