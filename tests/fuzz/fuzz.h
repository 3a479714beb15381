// What every harness shares: a finding is an abort with the property it broke, so that libFuzzer
// keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// Stops the run at the first broken property, after printing the condition's source text and a
// formatted detail on standard error. The detail's arguments are evaluated only when the condition
// is false, so they may read values that exist only then. The do/while wrapper makes a use one
// statement, even under an unbraced if.
#define FUZZ_REQUIRE(condition, ...)                                                                                   \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "property broken: %s: ", #condition);                                                 \
            std::fprintf(stderr, __VA_ARGS__);                                                                         \
            std::fputc('\n', stderr);                                                                                  \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

// The explicit size keeps zero bytes inside the input, which would otherwise end the text early.
inline std::string textOf(const unsigned char* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}
