#include "bandplans.h"

#include <array>

namespace {

struct RegionRow {
    const char* name;
    std::array<const char*, 3> low, high;  // kHz, regions 1, 2, 3
};

// The amateur allocations of the three ITU regions, edges in kHz, as the ITU Radio Regulations
// (edition of 2020, after WRC-19), Article 5, Table of Frequency Allocations, give them and the
// IARU regional band plans follow (Region 1 HF and VHF band plans, 2023; Region 2 band plan, 2022;
// Region 3 band plan, 2022). A test holds the table to these edges.
//  160 m  R1 1810-2000 (RR Art. 5: 1810-1850 amateur, 1850-2000 shared; IARU R1 plan 1810-2000);
//         R2 and R3 1800-2000 (RR Art. 5).
//   80 m  R1 3500-3800, R2 3500-4000, R3 3500-3900 (RR Art. 5).
//   60 m  5351.5-5366.5 in all regions (RR 5.133B, WRC-15).
//   40 m  R1 and R3 7000-7200 (RR Art. 5 after WRC-03; 7200-7300 is broadcasting there),
//         R2 7000-7300 (RR Art. 5).
//   30 m  10100-10150 (RR Art. 5, secondary, all regions).
//   20 m  14000-14350; 17 m 18068-18168; 15 m 21000-21450; 12 m 24890-24990; 10 m 28000-29700
//         (RR Art. 5, all regions).
//    6 m  R1 50000-52000 (RR Art. 5 after WRC-19, Final Acts 2019; 52-54 MHz only in the few
//         countries a footnote names, and the IARU R1 VHF plan ends at 52 MHz),
//         R2 and R3 50000-54000 (RR Art. 5).
constexpr std::array<RegionRow, BandCount> RegionRows{{
    {"160", {"1810", "1800", "1800"}, {"2000", "2000", "2000"}},
    {"80", {"3500", "3500", "3500"}, {"3800", "4000", "3900"}},
    {"60", {"5351.5", "5351.5", "5351.5"}, {"5366.5", "5366.5", "5366.5"}},
    {"40", {"7000", "7000", "7000"}, {"7200", "7300", "7200"}},
    {"30", {"10100", "10100", "10100"}, {"10150", "10150", "10150"}},
    {"20", {"14000", "14000", "14000"}, {"14350", "14350", "14350"}},
    {"17", {"18068", "18068", "18068"}, {"18168", "18168", "18168"}},
    {"15", {"21000", "21000", "21000"}, {"21450", "21450", "21450"}},
    {"12", {"24890", "24890", "24890"}, {"24990", "24990", "24990"}},
    {"10", {"28000", "28000", "28000"}, {"29700", "29700", "29700"}},
    {"6", {"50000", "50000", "50000"}, {"52000", "54000", "54000"}},
}};

Extended kilohertzToMegahertz(const std::string& khz)
{
    return *parseDecimal(khz, -3);  // read exactly, then rounded once
}

std::vector<PlanBand> makeTable()
{
    std::vector<PlanBand> rows;
    rows.reserve(BandTable.size());
    for (const BandRow& row : BandTable)
        rows.push_back({row.checkBox + 2, megahertzToKilohertzText(row.startText),
                        megahertzToKilohertzText(row.stopText), row.startf, row.stopf, row.tickedAtStart});
    return rows;
}

std::vector<PlanBand> makeRegion(std::size_t region)
{
    std::vector<PlanBand> rows;
    rows.reserve(RegionRows.size());
    for (std::size_t i = 0; i < RegionRows.size(); ++i) {
        const RegionRow& r = RegionRows[i];
        rows.push_back({r.name, r.low[region], r.high[region], kilohertzToMegahertz(r.low[region]),
                        kilohertzToMegahertz(r.high[region]), BandTable[i].tickedAtStart});
    }
    return rows;
}

}  // namespace

inline namespace LONGWIRE_EXTENDED_NS {

const std::vector<PlanBand>& bandPlan(BandPlan plan)
{
    static const std::vector<PlanBand> table = makeTable();
    static const std::array<std::vector<PlanBand>, 3> regions{makeRegion(0), makeRegion(1), makeRegion(2)};
    switch (plan) {
    case BandPlan::Region1:
        return regions[0];
    case BandPlan::Region2:
        return regions[1];
    case BandPlan::Region3:
        return regions[2];
    case BandPlan::Table:
        break;
    }
    return table;
}

}  // namespace LONGWIRE_EXTENDED_NS

std::optional<BandPlan> regionPlan(std::string_view region)
{
    if (region == "1")
        return BandPlan::Region1;
    if (region == "2")
        return BandPlan::Region2;
    if (region == "3")
        return BandPlan::Region3;
    return std::nullopt;
}

std::string megahertzToKilohertzText(std::string_view mhz)
{
    std::string whole(mhz.substr(0, mhz.find('.')));
    std::string fraction(mhz.find('.') == std::string_view::npos ? std::string_view() : mhz.substr(mhz.find('.') + 1));
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');
    std::string digits = whole + fraction.substr(0, 3);
    std::string rest = fraction.substr(3);
    while (!rest.empty() && rest.back() == '0')
        rest.pop_back();
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    digits = firstNonZero == std::string::npos ? "0" : digits.substr(firstNonZero);
    return rest.empty() ? digits : digits + "." + rest;
}

std::string planName(BandPlan plan)
{
    switch (plan) {
    case BandPlan::Table: return "the window's table (IARU Region 1)";
    case BandPlan::Region1: return "IARU Region 1";
    case BandPlan::Region2: return "IARU Region 2";
    case BandPlan::Region3: return "IARU Region 3";
    }
    return std::string();
}
