// The SWR picture as plain data, below both the model that fills it (antenna/swrreport.h) and the
// picture that lays it out (chart/swrpicture.h): per band its edges, the SWR samples (MHz, SWR), the
// captions and the take-off pattern. Standard C++.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct SwrBand {
    std::string label;                             // "40 m"
    double lowMHz = 0, highMHz = 0;                // the band's edges
    std::vector<std::pair<double, double>> points;  // (MHz, SWR), ascending; none where not modelled
    std::string caption;                           // "worst SWR 9.1 at 7.200 MHz: tuner", or why none
    // The power gain (dBi) by degree of elevation from 0 to 90, the strongest over the azimuths; empty
    // for none (free space, not modelled). Drawn 30 dB deep from the strongest.
    std::vector<double> elevationGain;
    int takeoffDeg = -1;         // the strongest's elevation, marked by a ray; -1 for none
    std::string patternCaption;  // "take-off 28 deg, 7.3 dBi"
    std::vector<std::pair<double, double>> measured;  // an analyser's (MHz, SWR) inside the band, drawn over
    std::vector<std::pair<double, double>> atRadio;   // (MHz, SWR) the radio sees through the feed line; none without
};

struct SwrPicture {
    std::string title;   // the wire as it hangs
    std::string legend;  // what the curves are: the transformer, the band plan, NEC-2
    std::vector<SwrBand> bands;
};
