// What the SWR picture shows of one wire's model, filled from the model: per band its edges, the SWR
// samples (MHz, SWR), the captions and the take-off pattern, every word chosen here; chart/ lays it
// out (swrpicture.h) from the plain data (swrdata.h) without knowing the model's types.
#pragma once

#include "stretches.h"
#include "swrdata.h"

#include <string>
#include <utility>
#include <vector>

struct BandResult;
struct FeedLine;
struct Sweep;
struct WireModel;

// The picture of one wire's model, every word from the model's own: the wire as it hangs (title),
// each band's samples, caption and pattern, the legend with the plan; with a sweep, its points over
// each band; with a feed line, what the radio sees through it, sample by sample.
SwrPicture swrPictureOf(const WireModel& wire, double lengthMetres, const std::vector<BandLimits>& bands,
                        const std::vector<BandResult>& results, double transformer, bool feet, const std::string& plan,
                        const Sweep* measured = nullptr, const FeedLine* line = nullptr);
