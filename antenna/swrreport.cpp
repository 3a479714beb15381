#include "swrreport.h"
#include "words.h"
#include "measured.h"
#include "feedline.h"
#include "model.h"

SwrPicture swrPictureOf(const WireModel& wire, double lengthMetres, const std::vector<BandLimits>& bands,
                        const std::vector<BandResult>& results, double transformer, bool feet, const std::string& plan,
                        const Sweep* measured, const FeedLine* line)
{
    SwrPicture picture;
    picture.title = wireDescription(wire, lengthMetres, transformer, feet);
    picture.legend = say("{1}; bands of {2}", {swrLegend(transformer, measured != nullptr, line != nullptr), plan});
    for (std::size_t b = 0; b < bands.size() && b < results.size(); ++b) {
        const BandResult& r = results[b];
        SwrBand band;
        band.label = bandLabel(bands[b]);
        band.lowMHz = toDouble(bands[b].startf);
        band.highMHz = toDouble(bands[b].stopf);
        band.caption = swrCaption(r);
        for (const FeedImpedance& z : r.samples) {
            band.points.emplace_back(z.frequencyMHz, swrThrough(z, transformer));
            if (line)
                band.atRadio.emplace_back(z.frequencyMHz, swrAtRadio(z, transformer, *line));
        }
        band.elevationGain = r.elevationGain;
        band.takeoffDeg = r.takeoff ? r.takeoff->elevationDeg : -1;
        band.patternCaption = takeoffText(r);
        if (measured)
            band.measured = measuredSwrIn(*measured, band.lowMHz, band.highMHz);
        picture.bands.push_back(band);
    }
    return picture;
}
