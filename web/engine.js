// NEC-2 in workers: Debian's nec2c, compiled to WebAssembly, runs in workers so that the page stays
// free while it works. The C++ writes every deck and reads every answer; here decks are only
// queued and carried. A deck is run once however many requests want it, and each request carries
// an AbortSignal: a deck no live request wants any more is dropped, from the queue before it runs,
// or stopped where it runs (its worker ended and a fresh one started); the C++ hears it is not
// to be answered (forget), so that it keeps nothing for it.
"use strict";

const LongwireEngine = (function () {
  const DECK_SECONDS = 60; // a run past this is stopped by ending its worker

  // options: workerSource() and engineText() (the worker's script, as text, bytes or a promise of
  // either, and the base64 wasm, read when the engine starts), answer(deck, output, problem) for each
  // deck that ran (the page hands it to the C++), forget(deck) for each deck dropped unanswered,
  // workers (how many, default from the machine's cores).
  function create(options) {
    const engine = {
      started: false,
      failed: "",
      workers: [],
      queue: [],
      entries: new Map(),
      url: null,
      serial: 0,
      log: [],
    }; // each deck run and its time in the worker, for the benchmark

    function start() {
      if (engine.started) return;
      engine.started = true;
      Promise.resolve()
        .then(options.workerSource)
        .then(
          function (source) {
            engine.url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
            const count = options.workers || Math.max(1, Math.min(navigator.hardwareConcurrency || 2, 8));
            for (let i = 0; i < count; ++i) addWorker();
          },
          function (e) {
            fail("its script would not unpack (" + e + ")");
          },
        );
    }

    function addWorker() {
      const slot = { worker: null, ready: false, entry: null, timer: null };
      try {
        slot.worker = new Worker(engine.url);
      } catch (e) {
        fail("this browser would not start a worker (" + e + ")");
        return;
      }
      slot.worker.onmessage = function (event) {
        if (slot.dead) return;
        const m = event.data;
        if (m.ready) {
          slot.ready = true;
          pump();
          return;
        }
        if (m.failed !== undefined) {
          fail(m.failed);
          return;
        }
        const entry = slot.entry;
        clearTimeout(slot.timer);
        slot.entry = null;
        if (entry && engine.log.length < 5000) engine.log.push({ deck: entry.deck, ms: m.ms });
        if (entry) finish(entry, m.output || "", m.problem || "");
        pump();
      };
      slot.worker.onerror = function (event) {
        event.preventDefault();
        if (slot.dead) return;
        const entry = slot.entry;
        replaceWorker(slot);
        if (entry) finish(entry, "", "nec2c crashed: " + (event.message || "an error in its worker"));
        else if (!slot.ready) fail(event.message || "its worker did not start");
      };
      slot.worker.postMessage({ engine: options.engineText() });
      engine.workers.push(slot);
    }

    function replaceWorker(slot) {
      clearTimeout(slot.timer);
      slot.dead = true; // whatever it still says is not heard
      slot.worker.terminate();
      engine.workers.splice(engine.workers.indexOf(slot), 1);
      addWorker();
    }

    function fail(why) {
      if (engine.failed) return;
      engine.failed = "NEC-2 could not start in this browser: " + why;
      engine.workers.forEach(function (slot) {
        slot.worker.terminate();
      });
      engine.workers = [];
      engine.queue.splice(0).forEach(function (entry) {
        finish(entry, "", engine.failed);
      });
    }

    // Runs a deck for a request (signal: its AbortSignal) at a priority (lower first); resolves to
    // {output, problem} once it ran, failed or was dropped ({problem: "cancelled"}).
    function run(deck, signal, priority) {
      start(); // the workers start with the first deck
      let entry = engine.entries.get(deck);
      if (!entry) {
        entry = { deck: deck, signals: [], priority: priority, serial: engine.serial++ };
        entry.done = new Promise(function (resolve) {
          entry.resolve = resolve;
        });
        engine.entries.set(deck, entry);
        if (engine.failed) finish(entry, "", engine.failed);
        else engine.queue.push(entry);
      }
      entry.signals.push(signal);
      entry.priority = Math.min(entry.priority, priority);
      if (!signal.aborted)
        signal.addEventListener(
          "abort",
          function () {
            dropIfUnwanted(entry);
          },
          { once: true },
        );
      pump();
      return entry.done;
    }

    function unwanted(entry) {
      return entry.signals.every(function (s) {
        return s.aborted;
      });
    }

    // A deck whose every request has aborted: out of the queue, or stopped in its worker.
    function dropIfUnwanted(entry) {
      if (!unwanted(entry) || engine.entries.get(entry.deck) !== entry) return;
      const queued = engine.queue.indexOf(entry);
      if (queued >= 0) engine.queue.splice(queued, 1);
      const slot = engine.workers.find(function (w) {
        return w.entry === entry;
      });
      if (slot) replaceWorker(slot);
      drop(entry);
      pump();
    }

    function drop(entry) {
      entry.skipped = true;
      engine.entries.delete(entry.deck);
      if (options.forget) options.forget(entry.deck);
      entry.resolve({ output: "", problem: "cancelled" });
    }

    function finish(entry, output, problem) {
      engine.entries.delete(entry.deck);
      if (!entry.skipped) options.answer(entry.deck, output, problem);
      entry.resolve({ output: output, problem: problem });
    }

    // The next wanted deck to a free worker, by priority, then in the order asked.
    function pump() {
      for (const slot of engine.workers) {
        if (!slot.ready || slot.entry) continue;
        let entry = null;
        while (!entry && engine.queue.length) {
          let best = 0;
          for (let i = 1; i < engine.queue.length; ++i) {
            const e = engine.queue[i],
              b = engine.queue[best];
            if (e.priority < b.priority || (e.priority === b.priority && e.serial < b.serial)) best = i;
          }
          const next = engine.queue.splice(best, 1)[0];
          if (unwanted(next)) drop(next);
          else entry = next;
        }
        if (!entry) return;
        slot.entry = entry;
        slot.timer = setTimeout(function () {
          replaceWorker(slot);
          finish(entry, "", "nec2c did not finish within " + DECK_SECONDS + " s");
          pump();
        }, DECK_SECONDS * 1000);
        slot.worker.postMessage({ id: entry.serial, deck: entry.deck });
      }
    }

    // Asks the C++ (ask returns its JSON) until it lacks no deck, running what it lacks; null once
    // the signal is aborted. watch, if given, hears of each round's answer (watch.round) and of each
    // deck run (watch.deck).
    async function solve(ask, signal, priority, watch) {
      for (let round = 0; round < 400; ++round) {
        if (signal.aborted) return null;
        const answer = JSON.parse(ask());
        if (!answer.pending) return answer;
        if (watch) watch.round(answer);
        await Promise.all(
          answer.pending.map(function (deck, i) {
            return run(deck, signal, priority).then(function () {
              if (watch && !signal.aborted) watch.deck(answer, i);
            });
          }),
        );
      }
      return { problem: "the model asked for decks without end" };
    }

    return {
      start: start,
      run: run,
      solve: solve,
      failed: function () {
        return engine.failed;
      },
      workers: function () {
        return engine.workers.length;
      },
      readyWorkers: function () {
        return engine.workers.filter(function (w) {
          return w.ready;
        }).length;
      },
      log: function () {
        return engine.log;
      },
    };
  }

  return { create: create, DECK_SECONDS: DECK_SECONDS };
})();
if (typeof module !== "undefined") module.exports = LongwireEngine;
