// The program's one window: the length chart, the band check boxes and the Exit button.
#pragma once

#include "ui_u_frmMain.h"

#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bandplans.h"
#include "reports.h"
#include "lengths.h"

class QCheckBox;
class TfrmModel;

class TfrmMain : public QWidget, public Ui::TfrmMain {
    Q_OBJECT

public:
    // The chart's tooltip ends with the way to the antenna model, found no other way than its menu.
    static inline const QString ModelHint = QStringLiteral("Ctrl+M or a right click: model a wire with NEC-2");

signals:
    // A band box was ticked or unticked: the model window follows.
    void bandsChanged();

public:
    explicit TfrmMain(QWidget* parent = nullptr);

    // The recalculation: rebuilds the chart from nothing out of the ticked bands, in table order.
    // Serves the window's first show and every band check box.
    void btnCalcClick(QObject* Sender);
    // Ends the program.
    void btnExitClick(QObject* Sender);
    // Shows the length under the pointer in the readout, or 0 off the plotting area.
    void rcMouseMoveInChart(QObject* Sender, bool InChart, TShiftState Shift, double rMousePosX,
                            double rMousePosY);
    // Sweeps one band into the chart.
    void BeregnLengder(Extended startf, Extended stopf);

    // The band edges the check boxes stand for: the window's table (as it opens) or an IARU
    // region's. Sets the captions; the next recalculation uses the new edges.
    void setBandPlan(BandPlan plan);
    // The ticked bands of the plan in use, in table order.
    std::vector<BandLimits> tickedBands() const;
    // What the tooltip says of a length: why it is red, or the free gap it lies in.
    QString explanationOf(double metres) const;
    // The gap table of the ticked bands, as `longwire-cli gaps` prints it.
    QString freeLengthsText() const;

    // The chart's context menu, at a position of the chart (right click or the menu key).
    void rcContextPopup(const QPoint& pos);
    // "Copy free lengths": the gap table on the clipboard.
    void actCopyFreeLengthsExecute();
    // "Model a wire…" (Ctrl+M): the window "Antenna model", for the ticked bands.
    void actModelWireExecute();
    // The model window, made on first use; with bands, for those and not the ticks.
    TfrmModel* modelWindow(std::optional<std::vector<BandLimits>> bands = std::nullopt);
    // "Save chart as…": a file dialog, then saveChartAs.
    void actSaveChartAsExecute();
    // Saves the chart to the file (PNG unless it ends in .svg or the SVG filter was chosen, which
    // then adds the suffix); a failure is said in a message box and leaves no file.
    void saveChartAs(QString path, bool svgChosen = false);
    // The chart as SVG, in vectors, as `longwire-cli plot FILE.svg` writes the same chart.
    std::string chartSvgText() const;
    // What the saved chart shows: "bands 80 m, 40 m of the window's table (IARU Region 1); ...".
    QString chartLegendText() const;

    // Where the window goes on a screen's available area: centred, but never with its top-left
    // corner off the screen.
    static QPoint placement(const QRect& available, const QSize& window);

    // The check box of row i of BandTable.
    QCheckBox* bandCheckBox(std::size_t row) const { return m_bandBoxes.at(row); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitSubstituteFont();

    // The chart's tooltip for a pointer at a position of the chart: shown, moved or hidden.
    void rcShowHint(const QPoint& pos, const QPoint& globalPos);

    std::array<QCheckBox*, BandCount> m_bandBoxes{};
    TfrmModel* m_model = nullptr;
    BandPlan m_plan = BandPlan::Table;
};
