// The program's one window: the length chart, the band check boxes and the Exit button.
#pragma once

#include "ui_u_frmMain.h"

#include <QWidget>
#include <array>

#include "lengths.h"

class QCheckBox;

class TfrmMain : public QWidget, public Ui::TfrmMain {
    Q_OBJECT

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

    // Where the window goes on a screen's available area: centred, but never with its top-left
    // corner off the screen.
    static QPoint placement(const QRect& available, const QSize& window);

    // The check box of row i of BandTable.
    QCheckBox* bandCheckBox(std::size_t row) const { return m_bandBoxes.at(row); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitSubstituteFont();

    std::array<QCheckBox*, BandCount> m_bandBoxes{};
};
