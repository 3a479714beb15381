// The page's engine on its own (web/engine.js): its queue, sharing and cancelling, with a worker
// that answers each deck at once, or holds it until told, in place of nec2c's.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const E = require("../../web/engine.js");

// Workers made by the engine, in order; each records the decks it was given.
let made = [];
class FakeWorker {
  constructor() {
    this.decks = [];
    this.held = [];
    made.push(this);
  }
  postMessage(m) {
    if (m.engine !== undefined) {
      setImmediate(() => this.onmessage({ data: { ready: true } }));
      return;
    }
    this.decks.push(m.deck);
    const reply = () => this.onmessage({ data: { id: m.id, output: "out " + m.deck, ms: 1 } });
    if (m.deck.startsWith("hold")) this.held.push(reply);
    else setImmediate(reply);
  }
  terminate() {
    this.terminated = true;
  }
}
globalThis.Worker = FakeWorker;

function engineWith(workers) {
  made = [];
  const answered = [],
    forgotten = [];
  const engine = E.create({
    workerSource: () => "",
    engineText: () => "",
    workers,
    answer: (deck, output, problem) => answered.push([deck, output, problem]),
    forget: (deck) => forgotten.push(deck),
  });
  engine.start();
  return { engine, answered, forgotten };
}
// the workers are made once their script is unpacked (a promise), then each says it is ready
const ready = () => new Promise((resolve) => setImmediate(() => setImmediate(resolve)));

test("a deck two requests want runs once, and both hear its output", async () => {
  const { engine, answered } = engineWith(1);
  await ready();
  const a = new AbortController(),
    b = new AbortController();
  const [x, y] = await Promise.all([engine.run("deck 1", a.signal, 0), engine.run("deck 1", b.signal, 0)]);
  assert.equal(x.output, "out deck 1");
  assert.deepEqual(y, x);
  assert.deepEqual(made[0].decks, ["deck 1"]);
  assert.deepEqual(answered, [["deck 1", "out deck 1", ""]]);
});

test("a deck every request has aborted is dropped before it runs; a shared one still runs", async () => {
  const { engine, answered, forgotten } = engineWith(1);
  await ready();
  const busy = engine.run("hold", new AbortController().signal, 0); // keeps the one worker busy
  const gone = new AbortController(),
    shared = new AbortController(),
    stays = new AbortController();
  const dropped = engine.run("deck a", gone.signal, 0);
  const kept = Promise.all([engine.run("deck b", shared.signal, 0), engine.run("deck b", stays.signal, 0)]);
  gone.abort();
  shared.abort();
  made[0].held.shift()();
  assert.deepEqual(await dropped, { output: "", problem: "cancelled" });
  assert.equal((await kept)[1].output, "out deck b");
  await busy;
  assert.deepEqual(made[0].decks, ["hold", "deck b"]);
  assert.deepEqual(
    answered.map((a) => a[0]),
    ["hold", "deck b"],
  ); // a dropped deck is not answered, only forgotten
  assert.deepEqual(forgotten, ["deck a"]);
});

test("a deck running when every request for it aborts is stopped: its worker ended, a fresh one in its place", async () => {
  const { engine, answered, forgotten } = engineWith(1);
  await ready();
  const mine = new AbortController();
  const running = engine.run("hold 1", mine.signal, 0);
  await new Promise((r) => setImmediate(r));
  assert.deepEqual(made[0].decks, ["hold 1"]);
  mine.abort();
  assert.deepEqual(await running, { output: "", problem: "cancelled" });
  assert.equal(made[0].terminated, true);
  assert.deepEqual(forgotten, ["hold 1"]);
  // what the ended worker would still have said is not heard; the fresh worker takes the next deck
  made[0].held.shift()();
  await ready();
  assert.equal(engine.workers(), 1);
  const next = await engine.run("deck 2", new AbortController().signal, 0);
  assert.equal(next.output, "out deck 2");
  assert.deepEqual(made[1].decks, ["deck 2"]);
  assert.deepEqual(
    answered.map((a) => a[0]),
    ["deck 2"],
  );
});

test("the lower priority runs first, then the order asked", async () => {
  const { engine } = engineWith(1);
  await ready();
  const signal = new AbortController().signal;
  const busy = engine.run("hold", signal, 0);
  const runs = [
    engine.run("strip 1", signal, 2),
    engine.run("suggest", signal, 1),
    engine.run("strip 2", signal, 2),
    engine.run("table", signal, 0),
  ];
  made[0].held.shift()();
  await Promise.all(runs.concat(busy));
  assert.deepEqual(made[0].decks, ["hold", "table", "suggest", "strip 1", "strip 2"]);
});

test("solve asks again until nothing is lacking, and stops once aborted", async () => {
  const { engine } = engineWith(2);
  await ready();
  let asked = 0;
  const ask = () => JSON.stringify(++asked < 3 ? { pending: ["round " + asked] } : { answer: asked });
  assert.deepEqual(await engine.solve(ask, new AbortController().signal, 0), { answer: 3 });
  const stop = new AbortController();
  stop.abort();
  assert.equal(await engine.solve(ask, stop.signal, 0), null);
});
