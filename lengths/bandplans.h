// The band plans a user can choose: the window's own table, and the band edges of the three IARU
// regions. Edges are decimal text in kHz, turned into MHz in the sweep's extended type exactly as
// the table's are. Standard C++ only.
#pragma once

#include "lengths.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class BandPlan { Table, Region1, Region2, Region3 };

inline namespace LONGWIRE_EXTENDED_NS {

struct PlanBand {
    std::string name;                // "80": the band in metres, as --bands names it
    std::string lowKHz, highKHz;     // the edges as the plan writes them, e.g. "5351.5"
    Extended startf, stopf;          // MHz, the nearest extended values to the edges
    bool tickedAtStart;              // as the window opens

    std::string caption() const { return name + "m: " + lowKHz + "-" + highKHz + "kHz"; }
    // The same edges without the unit, for a check box too narrow for the whole caption.
    std::string shortCaption() const { return name + "m: " + lowKHz + "-" + highKHz; }
};

// Eleven rows in the table's order (160 m first, 6 m last). The table's rows are exactly
// BandTable's: the same captions, values and initial ticks.
const std::vector<PlanBand>& bandPlan(BandPlan plan);

}  // namespace LONGWIRE_EXTENDED_NS

// "1", "2" or "3"; nullopt for anything else.
std::optional<BandPlan> regionPlan(std::string_view region);

// How the outputs name a plan: "the window's table (IARU Region 1)", "IARU Region 2".
std::string planName(BandPlan plan);

// A decimal number of MHz as kHz, by moving the point: "1.81" gives "1810", "5.3515" "5351.5".
std::string megahertzToKilohertzText(std::string_view mhz);

// The plan and unit a ham most likely uses, from the languages their browser or desktop prefers,
// best first ("en-US", "pt-BR", "de"): the first tag with a country in the Americas gives Region 2,
// in Asia and the Pacific Region 3 (a language spoken only there, such as "ja", does too), any
// other the window's table (Region 1's); feet for the United States. tag: the tag it followed,
// empty when none was given.
struct PlanGuess {
    BandPlan plan = BandPlan::Table;
    bool feet = false;
    std::string tag;
};
PlanGuess planOfLanguages(const std::vector<std::string>& tags);

// What the page says of it: "IARU Region 2 and feet, from your browser's language (en-US); change
// them beside the bands".
std::string planGuessText(const PlanGuess& guess);
