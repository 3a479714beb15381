// The words and tables said of the stretches and gaps: explanations, gap tables, CSV and legends, the
// same in the window, the command line and the web page. Standard C++.
#pragma once

#include "stretches.h"

#include <string>
#include <vector>

// Aligned columns, two spaces apart, as every text table of the program is printed: a column of
// numbers (or "-" where there is none, ">999", "89 %") right-aligned, one of words left-aligned, and
// with textFirst the first column left-aligned. Widths count characters, not bytes.
// Whether a cell is a number as the tables align it: "-", or a number with an optional sign or ">"
// before it and an optional " %" after it ("-1992.0", ">999", "75 %").
bool numericCell(const std::string& cell);
std::string textTable(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows,
                      bool textFirst = false);

// The gaps as a text table, as `longwire-cli gaps` prints it: start, end and width in the unit
// (lengths are divided by metresPerUnit: 1 for metres, 0.3048 for feet), three decimals.
std::string gapsTable(const std::vector<Gap>& gaps, const std::string& unitName, double metresPerUnit);

// One line per cause, or one line for a free length, with two decimals as the readout shows them
// (more where two would put the length outside its stretch):
// "39.90 m: avoid (80 m band, 1 half-wave at 3.759 MHz)",
// "38.50 m: free (gap 37.50 to 39.47 m, 1.97 m wide)", or for a length that only more half-waves
// than those counted land on,
// "88.04 m: clear of the 15 half-waves drawn, but 17 half-waves on 10 m (85.86–91.07 m)".
// The frequency is 150 VF k / the length as shown, so that a reader's division agrees with it.
// Lengths are in unitName: "m", or "ft" (0.3048 m).
// Through a 49:1 (through49) the wire is meant to be a half-wave, and red is no fault: a red length
// is "on a half-wave (10 m band, 4 half-waves at 29.268 MHz)", a free one "off every half-wave (gap
// ...)"; nothing is called one to avoid.
std::string explanationText(const Explanation& e, const std::vector<BandLimits>& bands,
                            const std::string& unitName = "m", bool through49 = false);

// explain's verdict on a length, the first words of its answer, with as many decimals as tell the
// length (asked, in the unit) from every edge it is compared with, at least three:
// "20.500 m is to be avoided (half-waves 1 to 15 counted)", "38.500 m is free (half-waves 1 to 15
// counted)", "88.000 m is clear of half-waves 1 to 15, but not free", "120.000 m is free".
// counted says which half-waves were counted. Every edition begins its answer with it.
struct Headline {
    std::string sentence;
    int decimals = 3;
};
Headline explainHeadline(const Explanation& e, double asked, const std::string& counted, const std::string& unitName);

// explain's answer under the rule's head, as `longwire-cli explain` prints it: the verdict's line,
// the stretches it names as a table (those that hold the length, or those of more half-waves than
// counted that land on it), then the lines after the table: where the gap lies and the red
// nearest it on each side, or what to count. Lengths in unitName with the headline's decimals.
struct ExplainReport {
    std::string lead;                // "20.500 m is to be avoided (half-waves 1 to 15 counted): it lies in"
    std::vector<RedInterval> table;  // the stretches shown under the lead, none for a free length
    std::vector<std::string> lines;  // "  nearest red below: 20.270 m, band 40 m, multiple 1", ...
    int decimals = 3;
};
ExplainReport explainReport(const Explanation& e, double asked, const std::vector<BandLimits>& bands,
                            const std::string& counted, const std::string& unitName);

// For a free length, the red nearest it on each side ("nearest red: 1.00 m below (at 37.50 m),
// 0.97 m above (at 39.47 m)"); for a red one, the nearest free lengths. Red counts the stretches of
// 1 to `multiples` half-waves and those of more that hold the length; up to reach metres. Through a
// 49:1, where red is what the wire wants, the same edges of a free length are its nearest
// half-waves ("nearest half-wave: ...").
std::string nearestEdgesText(const Explanation& e, const std::vector<BandLimits>& bands, int multiples, double reach,
                             const std::string& unitName, bool through49 = false);

// "50", "32.808": up to three decimals, no trailing zeros.
std::string shortText(double v);

// "half-waves 1 to 15 counted", or with all, "every half-wave up to 100 m counted"
std::string halfWavesCounted(int multiples, bool all = false, const std::string& upTo = std::string());

struct GapsQuery {
    std::string unitName;  // "m" or "ft"
    double metresPerUnit;     // 1 or 0.3048
    double maxLength;      // in the unit
    double minWidth;       // in the unit; 0 for every gap
    int multiples;
    bool allMultiples = false;  // every half-wave up to maxLength was counted
    double minLength = 0;       // in the unit: the gaps were looked for from here
};

// The line saying what was looked at: "free gaps up to 100 m, at least 2 m wide, half-waves 1 to 15
// counted", or with no gap "no free gap of 2 m or more up to 100 m (half-waves 1 to 15 counted)". The
// command line prints it over its table, the page captions its table with it. Through a 49:1 the same
// stretches are what to avoid, and it says so: "lengths off every half-wave up to 100 m, half-waves 1
// to 15 counted: through a 49:1 the wire wants a half-wave, so these are the lengths to avoid".
std::string gapsCaption(bool none, const GapsQuery& query, bool through49 = false);

// How many stretches the list holds: "22 free gaps", or through a 49:1 "22 lengths off every
// half-wave".
std::string gapsCount(std::size_t n, bool through49 = false);

// What `longwire-cli gaps` prints: a line saying what was looked at, then the gap table; or one line
// saying that no gap qualifies.
std::string gapsReport(const std::vector<Gap>& gaps, const GapsQuery& query);

// The gaps as CSV, as `longwire-cli gaps --format csv` writes it: a comment saying what was counted,
// a header, then start, end and width with six decimals in the unit, and the note of higher
// multiples ("" when none).
std::string gapsCsv(const std::vector<Gap>& gaps, const std::string& counted, const std::string& unitName,
                    double metresPerUnit);

// One line saying what a chart shows: "bands 80 m, 40 m of the window's table (IARU Region 1);
// velocity factor 1; half-waves 1 to 15 counted; lengths in m".
std::string chartLegend(const std::vector<BandLimits>& bands, double velocityFactor, const std::string& counted,
                        const std::string& unitName, const std::string& plan);

// One line per stretch: "the 5.00 m counterpoise is within 1 % of 1 half-wave on 10 m (5.05–5.36 m):
// expect all of 10 m to be hard to match, whatever the wire's length"; or one line saying it is clear.
std::string counterpoiseText(double metres, const std::vector<RedInterval>& stretches,
                             const std::vector<BandLimits>& bands, const std::string& unitName = "m");

// What the rule is for, said beside its answers: "the rule of thumb, for a random wire fed through a
// 9:1 transformer or a tuner".
std::string ruleAssumption();

// For each band whose quarter-wave is longer than some of the lengths fromMetres to toMetres:
// "shorter than a quarter-wave on 80 m: hard to match there at any length" (all of them), or
// "... on 80 m below 19.74 m: ..." (the shorter ones).
std::vector<std::string> quarterWaveNotes(const std::vector<BandLimits>& bands, const Extended& velocityFactor,
                                          double fromMetres, double toMetres, const std::string& unitName);

// "the 5.00 m counterpoise is within 1 % of 1 half-wave on 10 m (5.05–5.36 m)": where a counterpoise
// lies against one of its stretches.
std::string counterpoiseOn(double metres, const RedInterval& r, const std::vector<BandLimits>& bands,
                           const std::string& unitName);

// What the rule says through a 49:1, where it does not apply.
std::string ruleNotThrough49();

// The sentence beside the chart saying what red is for: the rule's assumption, or through a 49:1
// (through49) that the rule does not apply.
std::string ruleCaption(bool through49);

// Through a 49:1, where the rule's answers go instead: gaps' one line, pointing to suggest; explain's
// head over the model's answer; the command that models the length (as given, in the unit of the
// question) and the line saying to install nec2c for it.
std::string gapsThrough49();
std::string explainThrough49Head();
std::string modelThrough49Command(const std::string& length);
std::string modelThrough49Missing(const std::string& length);

// The first line of the rule's text answers: what the rule is for, and the band plan.
std::string ruleHead(const std::string& plan);
