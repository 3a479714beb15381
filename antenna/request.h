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

// What Suggest says while it runs: before a stage has counted its lengths (stage empty), the range it
// tries; then the stage ("coarse" or "fine") and how many of its lengths are modelled; and the time
// left as timeLeftText gives it, where given: "... 3 of 24 lengths… (about 40 s left)".
std::string suggestProgressText(const SuggestRequest& question, bool feet, const std::string& stage = {},
                                std::size_t modelled = 0, std::size_t lengths = 0, const std::string& left = {});

// How far Suggest is, from 0 to 1, only ever forward: the coarse search the first half, each round
// of the fine search (fineRound from 1) half of what is left, as its lengths are modelled. The
// number of fine rounds is not known in advance, so the share nears 1 without reaching it.
double suggestProgressShare(const std::string& stage, std::size_t fineRound, std::size_t modelled, std::size_t lengths);

// "about 40 s left" from the share done in the seconds spent; empty while too little is done to
// tell (under 5 % or 3 s).
std::string timeLeftText(double share, double elapsedSeconds);
