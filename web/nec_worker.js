// A worker that runs NEC-2 decks: Debian's nec2c compiled to WebAssembly (createNec2c, put before
// this script when the page is built). The page sends the engine once, as base64, then decks; each
// deck runs in a fresh instance of the compiled module, because nec2c keeps its state in globals,
// and the answer is nec2c's output text, read by the same C++ reader as longwire-cli's.
//   in:  {engine: base64 of the gzip-compressed WebAssembly}   out: {ready: true} or {failed: text}
//   in:  {id, deck}                    out: {id, output, ms} or {id, problem, ms}
"use strict";

let engine = null;

function bytesOf(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// The WebAssembly, from the base64 of its gzip-compressed bytes.
function unpacked(base64) {
  const stream = new Blob([bytesOf(base64)]).stream().pipeThrough(new DecompressionStream("gzip"));
  return new Response(stream).arrayBuffer();
}

async function run(deck) {
  let errors = "";
  let status = 0;
  const nec = await createNec2c({
    noInitialRun: true,
    print: function () {},
    printErr: function (line) {
      errors += line + "\n";
    },
    // nec2c ends with exit(): keep its status and go on reading its files
    quit: function (code, thrown) {
      status = code;
      throw thrown;
    },
    instantiateWasm: function (imports, done) {
      WebAssembly.instantiate(engine, imports).then(function (instance) {
        done(instance, engine);
      });
      return {};
    },
  });
  nec.FS.writeFile("/deck.nec", deck);
  try {
    status = nec.callMain(["-i", "/deck.nec", "-o", "/deck.out"]);
  } catch (e) {
    if (!(e && e.name === "ExitStatus")) return { problem: "nec2c crashed: " + e };
    status = e.status;
  }
  let output;
  try {
    output = nec.FS.readFile("/deck.out", { encoding: "utf8" });
  } catch {
    return { problem: "nec2c left no output" + (errors ? ": " + errors.trim().split("\n").pop() : "") };
  }
  // its reason is in the output; the reader finds it
  if (status) output += "\nERROR: nec2c ended with status " + status + "\n";
  return { output: output };
}

onmessage = function (event) {
  const m = event.data;
  if (m.engine !== undefined) {
    unpacked(m.engine)
      .then(function (bytes) {
        return WebAssembly.compile(bytes);
      })
      .then(
        function (module) {
          engine = module;
          postMessage({ ready: true });
        },
        function (e) {
          postMessage({ failed: String(e) });
        },
      );
    return;
  }
  const begun = performance.now();
  run(m.deck).then(
    function (answer) {
      answer.id = m.id;
      answer.ms = performance.now() - begun;
      postMessage(answer);
    },
    function (e) {
      postMessage({ id: m.id, problem: "nec2c crashed: " + e });
    },
  );
};
