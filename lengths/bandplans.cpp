#include "words.h"
#include "bandplans.h"

#include <algorithm>
#include <array>
#include <cctype>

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
    case BandPlan::Region1: return regions[0];
    case BandPlan::Region2: return regions[1];
    case BandPlan::Region3: return regions[2];
    case BandPlan::Table: break;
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
    case BandPlan::Table: return tr("the window's table (IARU Region 1)");
    case BandPlan::Region1: return tr("IARU Region 1");
    case BandPlan::Region2: return tr("IARU Region 2");
    case BandPlan::Region3: return tr("IARU Region 3");
    }
    return std::string();
}

namespace {

// ISO 3166 countries (and UN M.49's 419, Latin America) by IARU region, as the regions are drawn.
constexpr std::string_view Americas[] = {
    "419", "AG", "AI", "AR", "AW", "BB", "BL", "BM", "BO", "BQ", "BR", "BS", "BZ", "CA", "CL", "CO", "CR", "CU", "CW",
    "DM",  "DO", "EC", "FK", "GD", "GF", "GL", "GP", "GT", "GY", "HN", "HT", "JM", "KN", "KY", "LC", "MF", "MQ", "MS",
    "MX",  "NI", "PA", "PE", "PM", "PR", "PY", "SR", "SV", "SX", "TC", "TT", "US", "UY", "VC", "VE", "VG", "VI"};
constexpr std::string_view AsiaPacific[] = {
    "AF", "AS", "AU", "BD", "BN", "BT", "CC", "CK", "CN", "CX", "FJ", "FM", "GU", "HK", "ID", "IN", "KH", "JP",
    "KI", "KP", "KR", "LA", "LK", "MH", "MM", "MN", "MO", "MP", "MV", "MY", "NC", "NF", "NP", "NR", "NU", "NZ",
    "PF", "PG", "PH", "PK", "PN", "PW", "SB", "SG", "TH", "TK", "TL", "TO", "TV", "TW", "VN", "VU", "WF", "WS"};
// Languages spoken, as a browser's first language, only in Asia and the Pacific.
constexpr std::string_view AsiaPacificLanguages[] = {"bn", "fil", "hi", "id", "ja", "km", "ko", "lo", "mi", "mn",
                                                     "ms", "my",  "ne", "si", "ta", "te", "th", "tl", "vi", "zh"};

template <std::size_t N> bool among(const std::string_view (&list)[N], std::string_view v)
{
    for (std::string_view x : list)
        if (x == v)
            return true;
    return false;
}

}  // namespace

PlanGuess planOfLanguages(const std::vector<std::string>& tags)
{
    PlanGuess g;
    for (const std::string& tag : tags) {
        // language[-script][-country]...: the language, then the first subtag of 2 letters or 3 digits
        std::vector<std::string> parts;
        std::size_t from = 0;
        for (std::size_t dash; (dash = tag.find_first_of("-_", from)) != std::string::npos; from = dash + 1)
            parts.push_back(tag.substr(from, dash - from));
        parts.push_back(tag.substr(from));
        std::string language = parts[0];
        for (char& c : language)
            c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (language.size() < 2 || language.size() > 3)
            continue;
        std::string country;
        for (std::size_t i = 1; i < parts.size() && country.empty(); ++i) {
            std::string p = parts[i];
            for (char& c : p)
                c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            const bool letters = p.size() == 2 && std::isalpha(static_cast<unsigned char>(p[0])) &&
                                 std::isalpha(static_cast<unsigned char>(p[1]));
            const bool digits = p.size() == 3 && std::all_of(p.begin(), p.end(), [](char c) {
                                    return std::isdigit(static_cast<unsigned char>(c)) != 0;
                                });
            if (letters || digits)
                country = p;
        }
        g.tag = tag;
        if (among(Americas, country))
            g.plan = BandPlan::Region2;
        else if (among(AsiaPacific, country) || (country.empty() && among(AsiaPacificLanguages, language)))
            g.plan = BandPlan::Region3;
        g.feet = country == "US";
        return g;
    }
    return g;
}

std::string planGuessText(const PlanGuess& guess)
{
    const std::string plan = planName(guess.plan);
    if (guess.tag.empty())
        return guess.feet ? say("{1} and feet, from your browser's language; change them beside the bands", {plan})
                          : say("{1}, from your browser's language; change it beside the bands", {plan});
    return guess.feet ? say("{1} and feet, from your browser's language ({2}); change them beside the bands",
                            {plan, guess.tag})
                      : say("{1}, from your browser's language ({2}); change it beside the bands", {plan, guess.tag});
}
