// The question a ham asks of the model, whatever edition asked it: the wire as it hangs, the bands
// and their plan, the unit, the transformer, the counterpoises to try and the garden's range of
// lengths. One reader per edition makes it (the native option reader, the page's fragment); the
// model, Suggest, the strip and the fit take it whole, so that no edition can drop a field of it.
// Standard C++.
#pragma once

#include "feedline.h"
#include "model.h"
#include "suggest.h"

#include <optional>
#include <string>
#include <vector>

struct WireRequest {
    WireModel wire;           // as it hangs; its counterpoise is the first of counterpoises
    double lengthMetres = 0;  // the wire's length; 0: none given
    std::vector<BandLimits> bands;
    std::string plan;     // "the window's table (IARU Region 1)", "your bands", ...
    bool feet = false;    // lengths in and out in feet
    int transformer = 9;  // n of n:1
    std::vector<double> counterpoises{WireModel().counterpoise};  // metres, each tried by Suggest
    double fromMetres = SuggestRequest().fromMetres, toMetres = SuggestRequest().toMetres;  // the garden
    int top = SuggestRequest().top;
    std::optional<FeedLine> feedLine;  // between the radio and the transformer; none: the radio at the transformer
};

// Suggest's question for the request: the garden searched, every counterpoise tried.
SuggestRequest suggestRequestOf(const WireRequest& request);

// Suggest's answer as longwire-cli suggest prints it as text: the head, the table, what its columns
// mean, the bands no length matches and the notes; with velocityNote the line saying the velocity
// factor plays no part.
std::string suggestReport(const SuggestRequest& question, const SuggestResult& answer, const std::string& plan,
                          bool feet, bool velocityNote = false);

// Suggest's answer as the window and the page show it above their table, a line each: the head, what
// the columns mean, the bands no length matches, the notes, and how to take a row.
std::vector<std::string> suggestLines(const SuggestRequest& question, const SuggestResult& answer,
                                      const std::string& plan, bool feet);

// Suggest's long work as one account, the same in every edition. Its stages are known ahead: the
// coarse search, whose lengths are known before it runs, then the fine search, whose lengths the
// coarse search foresees (onPlan) and whose rounds tell theirs (onStage). Every length costs the
// same (a deck per band), so lengths are what is counted.
struct SuggestTally {
    std::string stage;           // "" until the coarse search counted its lengths; "coarse", "fine"
    std::size_t coarse = 0;      // the coarse search's lengths
    std::size_t coarseDone = 0;  // of them modelled
    std::size_t finePlan = 0;    // the fine search's lengths as foreseen; 0 until the coarse search is done
    std::size_t fineAsked = 0;   // the lengths its rounds asked for so far
    std::size_t fineDone = 0;    // of them modelled
    std::size_t roundLengths = 0, roundDone = 0;  // the round under way

    // What SuggestRequest's callbacks say, as they say it.
    void stageBegins(const std::string& name, std::size_t lengths);
    void planned(std::size_t lengths) { finePlan = lengths; }
    // The round's runs so far, of its runs in all (a deck per band and length): its lengths modelled.
    void runsDone(std::size_t done, std::size_t total);
};
// The fine search models about this share of the lengths the coarse search foresees for it (its
// windows end sooner than the coarse neighbours suggest; measured over ten searches).
inline constexpr double FinePlanShare = 0.75;

// How far Suggest is: the share done (0 to 1; the editions show it only ever growing), the lengths
// done of all as best known, and the words: "NEC-2 is modelling the coarse search from 15 to 25 m:
// 12 of 21 lengths, then the fine search around the best… (about 10 s left for the coarse search)",
// "NEC-2 is modelling the fine search from 15 to 25 m: 8 of about 18 lengths… (about 5 s left)".
// The time left is from the pace measured so far, once a tenth of the stage it speaks of is done:
// the coarse search's own while it runs (what the fine search holds is not known until it ends),
// then the whole search's.
struct SuggestProgress {
    double share = 0;
    std::size_t done = 0, total = 0;  // lengths
    std::string text;
    // the same, short, as a terminal's bar says it beside the stage's name: "30 of about 36 lengths;
    // 51 of about 57 in all, about 5 s left"
    std::string counts;
    std::optional<double> secondsLeft;
};
SuggestProgress suggestProgress(const SuggestRequest& question, bool feet, const SuggestTally& tally,
                                double elapsedSeconds);

// The words before the coarse search has counted its lengths: the range it tries.
std::string suggestProgressText(const SuggestRequest& question, bool feet);

// "about 40 s left" for so many seconds (to 5 s, then to the minute).
// A stage of the search ("coarse", "fine") as people read it in the language chosen.
const char* stageWord(const std::string& stage);
std::string timeLeftText(double seconds);
