// The page's link fragment, as its C++ checks it (from=, to=, len=, cp=, vf=, min=, unit=, h=, g=): the
// fields are the input's lines, sent among the page's inputs as every call takes them. Inputs whose
// view reads are one the page can draw; every answer for them is JSON or text of one piece,
// whatever the fields held.
#include "fuzz.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
int lw_velocity_factor_ok(const char* text);
int lw_min_width_ok(const char* text);
int lw_range_ok(const char* fromText, const char* toText, int feet);
const char* lw_convert(const char* text, int toFeet);
int lw_inputs_ok(const char* inputs);
const char* lw_check(const char* inputs, const char* lengthText);
const char* lw_counterpoise(const char* inputs, const char* lengthText);
const char* lw_gaps(const char* inputs, const char* minWidthText);
const char* lw_scale(const char* inputs, double ascent);
const char* lw_model(const char* inputs, const char* lengthText);
const char* lw_typed(const char* fieldName, const char* text, int feet);
}

namespace {

// An answer the page hands to JSON.parse: one whole JSON value, read by a real parser.
void requireJson(const std::string& text)
{
    QJsonParseError error{};
    QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    FUZZ_REQUIRE(error.error == QJsonParseError::NoError, "not JSON (%s): %s", qPrintable(error.errorString()),
                 text.c_str());
}

// The "text" of lw_typed's answer, or nullopt when it refused (the JSON is the bindings' own: no
// escaped quote ever stands in an accepted length's text).
std::string textOf(const std::string& json)
{
    const std::size_t at = json.find("{\"text\":\"") == 0 ? 9 : std::string::npos;
    FUZZ_REQUIRE(at != std::string::npos, "%s", json.c_str());
    return json.substr(at, json.find('"', at) - at);
}

// A length read as typed: its answer is JSON with every control character escaped; an accepted
// text reads back as itself, and a refusal says why in one line.
void typedReadsBack(const std::string& typed, int feet)
{
    for (const char* field : {"len", "cp", "h", "from", "to", "min"}) {
        const std::string json = lw_typed(field, typed.c_str(), feet);
        requireJson(json);
        for (const char c : json)
            FUZZ_REQUIRE(static_cast<unsigned char>(c) >= 0x20, "a raw control character in %s", json.c_str());
        const bool refused = json.find("\"problem\":\"\"}") == std::string::npos;
        const std::string text = textOf(json);
        if (refused) {
            FUZZ_REQUIRE(text.empty(), "%s", json.c_str());
            continue;
        }
        if (text.empty())
            continue;  // nothing typed
        const std::string again = lw_typed(field, text.c_str(), feet);
        FUZZ_REQUIRE(textOf(again) == text && again.find("\"problem\":\"\"}") != std::string::npos,
                     "%s: \"%s\" read as \"%s\", then %s", field, typed.c_str(), text.c_str(), again.c_str());
    }
}

// A field as the page sends it among its inputs: every byte but letters and digits as %XX.
std::string encoded(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            out += hex;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size < 2 || size > 1000)
        return 0;
    const unsigned flags = data[0];
    std::vector<std::string> f;
    std::string field;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\n') {
            f.push_back(field);
            field.clear();
        } else {
            field += char(data[i]);
        }
    }
    f.push_back(field);
    f.resize(8);  // vf, from, to, len, cp, min, h, g
    const int feet = flags & 1, all = (flags >> 1) & 1, region = int((flags >> 2) & 3);
    typedReadsBack(f[3], feet);
    lw_velocity_factor_ok(f[0].c_str());
    lw_min_width_ok(f[5].c_str());
    lw_convert(f[3].c_str(), feet);
    // Small charts: the fuzzer's time goes to the fields, not to drawing.
    const std::string inputs = "region=" + std::to_string(region) + "&mask=2047&vf=" + encoded(f[0]) +
                               "&all=" + std::to_string(all) + "&unit=" + (feet ? "ft" : "m") + "&from=" +
                               encoded(f[1]) + "&to=" + encoded(f[2]) + "&width=200&tr=" +
                               ((flags & 0x40) ? "49" : "9") + "&h=" + encoded(f[6]) + "&feed=" +
                               ((flags >> 7) & 1 ? "ground" : "end") + "&g=" + encoded(f[7]) + "&cp=" + encoded(f[4]);
    const int ok = lw_inputs_ok(inputs.c_str());
    if (!(ok & 1)) {
        // a view that does not read: the chart's calls answer nothing, and never crash
        FUZZ_REQUIRE(std::string(lw_scale(inputs.c_str(), 0)) == "null", "a scale for inputs that do not read");
        return 0;
    }
    FUZZ_REQUIRE(lw_range_ok(f[1].c_str(), f[2].c_str(), feet), "a view set from a range refused");
    const std::string check = lw_check(inputs.c_str(), f[3].c_str());
    FUZZ_REQUIRE(check.rfind("{\"ok\":", 0) == 0, "%s", check.c_str());
    requireJson(check);
    const std::string scale = lw_scale(inputs.c_str(), 0);
    FUZZ_REQUIRE(scale.rfind("{\"items\":", 0) == 0, "%s", scale.c_str());
    requireJson(scale);
    lw_counterpoise(inputs.c_str(), f[4].c_str());
    // The wire as it hangs: accepted or not, My wire's model is one JSON answer (decks to run,
    // a refusal, or a length the model does not take), never a crash.
    const std::string model = lw_model(inputs.c_str(), f[3].c_str());
    FUZZ_REQUIRE(model.rfind("{\"pending\":[", 0) == 0 || model.rfind("{\"error\":", 0) == 0 ||
                     model.rfind("{\"problem\":", 0) == 0 || model.rfind("{\"bands\":", 0) == 0,
                 "%s", model.c_str());
    FUZZ_REQUIRE((ok & 2) || model.rfind("{\"problem\":", 0) == 0, "a model for a wire that does not read: %s",
                 model.c_str());
    requireJson(model);
    if (lw_min_width_ok(f[5].c_str())) {
        const std::string gaps = lw_gaps(inputs.c_str(), f[5].c_str());
        requireJson(gaps);
    }
    return 0;
}
