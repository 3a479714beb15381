// Suggest: the lengths to cut for the ticked bands over the garden, as longwire-cli suggest
// answers them (lw_suggest), with its progress and every word of its answer from the C++.
"use strict";

const LongwireSuggestPanel = (function () {
  // keyOf(): what the inputs Suggest answers for are now; a search for other inputs is stopped.
  function create(app, keyOf) {
    const $ = app.$;
    const suggestTable = $("suggest-table"),
      suggestStatus = $("suggestStatus");
    const suggestButton = $("suggest"),
      suggestProgress = $("suggestProgress");
    let owner = app.aborted();
    let key = null; // what the search running or shown was for
    let searching = false;

    // The button is Cancel while a search runs.
    function running(yes) {
      searching = yes;
      suggestButton.textContent = yes ? app.words("Cancel") : app.words("Suggest");
      suggestButton.setAttribute(
        "aria-label",
        yes ? app.words("Cancel the search") : app.words("Suggest lengths to cut"),
      );
      suggestProgress.hidden = !yes;
    }
    // The search running, if one is, stops: its decks dropped at once, the answers only it asked
    // for forgotten (a search run to its end keeps its own).
    function abandon() {
      owner.abort();
      if (app.lm) app.lm._lw_suggest_cancelled();
    }
    function stop(why) {
      abandon();
      key = null;
      running(false);
      suggestTable.hidden = true;
      suggestStatus.textContent = why;
    }
    // The inputs are now those of k: a search for others stops (its decks dropped at once) and,
    // with why, says so.
    function inputsAre(k, why) {
      if (key === null || k === key) return;
      if (why) stop(why);
      else abandon();
    }

    async function onSuggest() {
      if (searching) {
        stop(app.words("Suggest cancelled."));
        return;
      }
      abandon();
      const mine = (owner = new AbortController());
      key = keyOf();
      suggestTable.hidden = true;
      const state = app.state;
      if (!app.wireOk(state)) {
        suggestStatus.textContent = app.words("The wire as it hangs: a value is not one the model takes.");
        return;
      }
      if (app.engine.failed()) {
        suggestStatus.textContent = app.engine.failed();
        return;
      }
      const garden = app.gardenOf(state),
        from = garden.from,
        to = garden.to;
      const begun = performance.now();
      const progressOf = function (p) {
        return JSON.parse(
          app.ask(
            "lw_suggest_progress",
            "string",
            ["string", "string", "string", "number", "number", "number", "number", "number", "number"],
            [
              from,
              to,
              p.stage,
              p.coarse,
              p.coarseDone,
              p.plan,
              p.fineAsked,
              p.fineDone,
              (performance.now() - begun) / 1000,
            ],
          ),
        );
      };
      // The search's count, as every edition keeps it: each round's lengths (a round's answer names
      // its stage and how many it models), those whose every deck is answered, in one total.
      const progress = {
        stage: "",
        coarse: 0,
        coarseDone: 0,
        plan: 0,
        fineAsked: 0,
        fineDone: 0,
        roundLengths: 0,
        roundDone: 0,
        outstanding: new Map(),
      };
      suggestStatus.textContent = progressOf(progress).text;
      running(true);
      suggestProgress.removeAttribute("value"); // until the first stage says how many lengths it has
      suggestProgress.max = 1000;
      let shown = 0; // the bar only ever moves forward
      const show = function () {
        const now = progressOf(progress);
        shown = Math.max(shown, Math.round(now.share * 1000));
        suggestProgress.value = shown;
        suggestStatus.textContent = now.text;
      };
      const lengthDone = function () {
        ++progress.roundDone;
        if (progress.stage === "coarse") ++progress.coarseDone;
        else ++progress.fineDone;
      };
      const watch = {
        round: function (answer) {
          // the round before ends: what it still lacked was answered before this one was asked
          if (progress.stage === "coarse") progress.coarseDone = progress.coarse;
          else if (progress.stage === "fine") progress.fineDone += progress.roundLengths - progress.roundDone;
          progress.outstanding = new Map();
          answer.lengthOf.forEach(function (l) {
            progress.outstanding.set(l, (progress.outstanding.get(l) || 0) + 1);
          });
          progress.stage = answer.stage || progress.stage;
          progress.plan = answer.plan || progress.plan;
          progress.roundLengths = answer.lengths || 0;
          progress.roundDone = 0;
          if (progress.stage === "coarse") progress.coarse = progress.roundLengths;
          else progress.fineAsked += progress.roundLengths;
          // the round's lengths already answered (every deck of theirs known) count as done
          const known = Math.max(0, progress.roundLengths - progress.outstanding.size);
          for (let i = 0; i < known; ++i) lengthDone();
          show();
        },
        deck: function (answer, i) {
          const l = answer.lengthOf[i],
            left = progress.outstanding.get(l) - 1;
          progress.outstanding.set(l, left);
          if (left === 0) {
            lengthDone();
            show();
          }
        },
      };
      app.searching(1);
      let answer;
      try {
        answer = await app.solve(
          function () {
            return app.ask("lw_suggest", "string", ["string", "string"], [from, to]);
          },
          mine.signal,
          1,
          watch,
        );
      } finally {
        app.searching(-1);
      }
      if (!answer || mine.signal.aborted) return;
      running(false);
      if (answer.problem || answer.error) {
        suggestStatus.textContent = answer.problem
          ? app.words("Suggest: {1}", answer.problem)
          : app.words("Suggest: {1}.", answer.error);
        return;
      }
      performance.measure("longwire-suggest", { start: begun });
      suggestStatus.textContent = answer.lines.join("\n");
      const pick = function (length) {
        app.commit({ len: length });
        // the answer is up at My wire: bring it into view (on a phone it is screens away)
        $("wireBox").scrollIntoView({ block: "start", behavior: "instant" });
      };
      LongwireModelView.fillSuggestTable(suggestTable, answer, state.unit, pick, app.words);
    }

    suggestButton.addEventListener("click", onSuggest);
    return { inputsAre: inputsAre };
  }

  return { create: create };
})();
