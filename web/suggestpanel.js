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

    // The button is Cancel while a search runs.
    function running(yes) {
      suggestButton.textContent = yes ? "Cancel" : "Suggest";
      suggestButton.setAttribute("aria-label", yes ? "Cancel the search" : "Suggest lengths to cut");
      suggestProgress.hidden = !yes;
    }
    function stop(why) {
      owner.abort();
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
      else owner.abort();
    }

    async function onSuggest() {
      if (suggestButton.textContent === "Cancel") {
        stop("Suggest cancelled.");
        return;
      }
      owner.abort();
      const mine = (owner = new AbortController());
      key = keyOf();
      suggestTable.hidden = true;
      const state = app.state;
      if (!app.wireOk(state)) {
        suggestStatus.textContent = "The wire as it hangs: a value is not one the model takes.";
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
            ["string", "string", "string", "number", "number", "number", "number"],
            [from, to, p.stage, p.modelled, p.lengths, p.fineRound, (performance.now() - begun) / 1000],
          ),
        );
      };
      // How far it is: the lengths of the stage whose every deck is answered, the fine search's round.
      const progress = { stage: "", lengths: 0, modelled: 0, fineRound: 0, outstanding: new Map() };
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
      const watch = {
        round: function (answer) {
          progress.outstanding = new Map();
          answer.lengthOf.forEach(function (l) {
            progress.outstanding.set(l, (progress.outstanding.get(l) || 0) + 1);
          });
          if (answer.stage === "fine") ++progress.fineRound;
          progress.stage = answer.stage || progress.stage;
          progress.lengths = answer.lengths || progress.lengths;
          progress.modelled = Math.max(0, progress.lengths - progress.outstanding.size);
          show();
        },
        deck: function (answer, i) {
          const l = answer.lengthOf[i],
            left = progress.outstanding.get(l) - 1;
          progress.outstanding.set(l, left);
          if (left === 0) {
            ++progress.modelled;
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
        suggestStatus.textContent = "Suggest: " + (answer.problem || answer.error + ".");
        return;
      }
      performance.measure("longwire-suggest", { start: begun });
      suggestStatus.textContent = answer.lines.join("\n");
      LongwireModelView.fillSuggestTable(suggestTable, answer, state.unit, function (length) {
        app.commit({ len: length });
        // the answer is up at My wire: bring it into view (on a phone it is screens away)
        $("wireBox").scrollIntoView({ block: "start", behavior: "instant" });
      });
    }

    suggestButton.addEventListener("click", onSuggest);
    return { inputsAre: inputsAre };
  }

  return { create: create };
})();
