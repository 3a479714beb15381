// The page's bindings built natively for fuzzing: nothing of emscripten is needed but its keep-alive mark.
#pragma once
#define EMSCRIPTEN_KEEPALIVE
