// The page's link fragment, as its C++ checks it (from=, to=, len=, cp=, vf=, min=, unit=, h=, g=): the
// fields are the input's lines. A view set is one the page can draw; every answer for it is JSON or
// text of one piece, whatever the fields held.
#include "fuzz.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstring>
#include <string>
#include <vector>

extern "C" {
int lw_velocity_factor_ok(const char* text);
int lw_min_width_ok(const char* text);
int lw_range_ok(const char* fromText, const char* toText, int feet);
const char* lw_convert(const char* text, int toFeet);
int lw_view(int region, unsigned mask, const char* vfText, int all, int feet, const char* fromText, const char* toText,
            int cssWidth, int transformer);
const char* lw_check(const char* lengthText);
const char* lw_counterpoise(const char* lengthText);
const char* lw_gaps(const char* minWidthText);
const char* lw_ticks();
int lw_wire(int transformer, const char* heightText, int atGround, const char* groundName, const char* counterpoiseText,
            int feet);
const char* lw_model(const char* lengthText);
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
    if (!lw_view(region, 0x7ffu, f[0].c_str(), all, feet, f[1].c_str(), f[2].c_str(), 200, (flags & 0x40) ? 49 : 9))
        return 0;
    FUZZ_REQUIRE(lw_range_ok(f[1].c_str(), f[2].c_str(), feet), "a view set from a range refused");
    const std::string check = lw_check(f[3].c_str());
    FUZZ_REQUIRE(check.rfind("{\"ok\":", 0) == 0, "%s", check.c_str());
    requireJson(check);
    const std::string ticks = lw_ticks();
    FUZZ_REQUIRE(ticks.rfind("{\"major\":", 0) == 0, "%s", ticks.c_str());
    requireJson(ticks);
    lw_counterpoise(f[4].c_str());
    // The wire as it hangs: accepted or not, My wire's model is one JSON answer (decks to run,
    // a refusal, or a length the model does not take), never a crash.
    if (lw_wire((flags & 0x40) ? 49 : 9, f[6].c_str(), (flags >> 7) & 1, f[7].c_str(), f[4].c_str(), feet)) {
        const std::string model = lw_model(f[3].c_str());
        FUZZ_REQUIRE(model.rfind("{\"pending\":[", 0) == 0 || model.rfind("{\"error\":", 0) == 0 ||
                         model.rfind("{\"problem\":", 0) == 0 || model.rfind("{\"bands\":", 0) == 0,
                     "%s", model.c_str());
        requireJson(model);
    }
    if (lw_min_width_ok(f[5].c_str())) {
        const std::string gaps = lw_gaps(f[5].c_str());
        requireJson(gaps);
    }
    return 0;
}
