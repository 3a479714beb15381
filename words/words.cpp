/*
 * Looks English sentences up in gettext catalogues read in place, and fills their numbered
 * placeholders with the arguments given. setLanguage finds a catalogue's bytes, preferring those
 * added at run time to the embedded ones, and publishes the choice through one atomic pointer. tr,
 * trc and decimalSign load that pointer anew on each call, and say and sayc build on them. Choices
 * and added catalogues are kept until the program ends, so pointers into them stay valid after the
 * language changes.
 */
#include "words.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

// The catalogues as msgfmt compiled them (GNU .mo files), embedded by the build: catalogues.cpp.
struct CompiledCatalogue {
    const char* code;
    const unsigned char* mo;
    std::size_t size;
};
extern const CompiledCatalogue compiledCatalogues[];
extern const std::size_t compiledCatalogueCount;

namespace {

constexpr char AsIsMark = '\x01';  // never in a sentence: what asIs marks

// One .mo file read in place: its keys sorted as msgfmt sorts them, each with its sentence.
class Catalogue {
public:
    Catalogue() = default;
    Catalogue(const unsigned char* mo, std::size_t size) : mo_(mo), size_(size)
    {
        // The header is seven 32-bit words, 28 bytes. On any early return count_ stays 0, so find
        // gives nullptr for every key.
        if (size < 28)
            return;
        const std::uint32_t magic = word(0, false);
        if (magic == 0x950412deu)
            swapped_ = false;
        else if (word(0, true) == 0x950412deu)
            swapped_ = true;
        else
            return;
        // These reads depend on swapped_, so the byte order has to be settled first.
        count_ = word(8);
        keys_ = word(12);
        sentences_ = word(16);
        // Each table takes 8 bytes an entry: 3 keys starting at 28 need 28 + 24 = 52 bytes. The
        // 8ull keeps a huge count from wrapping in 32 bits.
        if (std::size_t(keys_) + 8ull * count_ > size || std::size_t(sentences_) + 8ull * count_ > size)
            count_ = 0;
    }

    // The sentence for key, or nullptr.
    const char* find(std::string_view key) const
    {
        // Binary search over the half-open range lo ... hi. It relies on compare ordering chars as
        // unsigned bytes, the order the keys are sorted in.
        std::uint32_t lo = 0, hi = count_;
        while (lo < hi) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            const int c = key.compare(text(keys_, mid));
            if (c == 0) {
                const std::string_view s = text(sentences_, mid);
                // An empty sentence counts as untranslated, so the caller falls back to English.
                return s.empty() ? nullptr : s.data();
            }
            if (c < 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        return nullptr;
    }

    std::uint32_t size() const { return count_; }
    std::string_view key(std::uint32_t i) const { return text(keys_, i); }
    std::string_view sentence(std::uint32_t i) const { return text(sentences_, i); }

private:
    std::uint32_t word(std::size_t at) const { return word(at, swapped_); }
    // Assembles the value byte by byte, so the machine's own byte order and alignment don't
    // matter. With swapped, the bytes 00 00 00 1C give 28.
    std::uint32_t word(std::size_t at, bool swapped) const
    {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w |= std::uint32_t(mo_[at + std::size_t(swapped ? 3 - i : i)]) << (8 * i);
        return w;
    }
    std::string_view text(std::uint32_t table, std::uint32_t i) const
    {
        const std::uint32_t length = word(table + 8ull * i), at = word(table + 8ull * i + 4);
        // The >= leaves room for one byte after the string: the NUL that msgfmt writes there,
        // which users of the bare pointer read up to.
        if (std::size_t(at) + length >= size_)
            return {};
        return {reinterpret_cast<const char*>(mo_) + at, length};
    }

    const unsigned char* mo_ = nullptr;
    std::size_t size_ = 0;
    bool swapped_ = false;
    std::uint32_t count_ = 0, keys_ = 0, sentences_ = 0;
};

// The language chosen and its catalogue, as one value that never changes once made: the runner's
// threads may phrase a failure while the language is chosen again (the tests switch it), so a
// choice is swapped in whole, and the ones before it are kept (a handful in a program's life).
struct Chosen {
    std::string code = "en";
    Catalogue catalogue;
    const unsigned char* mo = nullptr;  // the compiled catalogue it reads
};
std::atomic<const Chosen*>& current()
{
    static const Chosen english;
    static std::atomic<const Chosen*> c{&english};
    return c;
}
// The acquire pairs with the release in choose: whoever sees the new pointer also sees a finished
// Chosen.
const Chosen& chosen() { return *current().load(std::memory_order_acquire); }
void choose(Chosen next)
{
    static std::mutex kept;
    static std::vector<std::unique_ptr<const Chosen>> all;
    const std::lock_guard<std::mutex> lock(kept);
    // The lock covers writers only; readers never touch this vector. Its growth moves the
    // unique_ptrs, not the Chosen objects readers may hold.
    all.push_back(std::make_unique<const Chosen>(std::move(next)));
    current().store(all.back().get(), std::memory_order_release);
}

// Catalogues handed over at run time, by language, the newest last: they live as long as the
// program, since a choice made before a newer one came may still be reading its own.
struct Added {
    std::string code;
    std::vector<unsigned char> mo;
    // Points into code and mo of this same object, so neither may change afterwards and the object
    // must stay where it is.
    CompiledCatalogue entry;
};
std::vector<std::unique_ptr<Added>>& added()
{
    static std::vector<std::unique_ptr<Added>> all;
    return all;
}

const CompiledCatalogue* compiled(std::string_view code)
{
    // Searched from the back, so the newest addition for a language wins over older ones and over
    // the embedded catalogue.
    const auto& all = added();
    for (auto a = all.rbegin(); a != all.rend(); ++a)
        if (code == (*a)->code)
            return &(*a)->entry;
    for (std::size_t i = 0; i < compiledCatalogueCount; ++i)
        if (compiledCatalogues[i].code && code == compiledCatalogues[i].code)
            return &compiledCatalogues[i];
    return nullptr;
}

template <class Args> std::string put(const char* sentence, const Args& args)
{
    std::string out;
    for (const char* p = sentence; *p; ++p) {
        // The tests stop at the terminating NUL, so p[2] is never read past the end. One digit
        // only: {10}, or a number beyond the arguments, is copied as it stands.
        if (*p == '{' && p[1] >= '1' && p[1] <= '9' && p[2] == '}') {
            const std::size_t n = std::size_t(p[1] - '1');
            if (n < args.size()) {
                const std::string_view arg = *(args.begin() + n);
                out += !arg.empty() && arg.front() == AsIsMark ? std::string(arg.substr(1))
                                                               : decimalSigned(std::string(arg));
                // Two here and one from the loop step over the three characters of {n}. Inserted
                // text is not scanned again, so braces in an argument stay.
                p += 2;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

}  // namespace

const std::vector<std::string>& languages()
{
    static const std::vector<std::string> all{"en", "de", "ja", "es", "pt_BR"};
    return all;
}

std::string languageOf(std::string_view name)
{
    std::string s;
    for (const char c : name) {
        if (c == '.' || c == '@')
            break;
        s += c == '-' ? '_' : c;
    }
    // Only the part before the region counts: "de_AT.UTF-8" gives "de", and "C" becomes "c", which
    // matches nothing and ends as "en".
    std::string lang = s.substr(0, s.find('_'));
    for (char& c : lang)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lang == "pt")  // Portugal's Portuguese reads Brazil's better than English
        return "pt_BR";
    for (const std::string& l : languages())
        if (l == lang)
            return l;
    return "en";
}

std::string languageFromEnvironment()
{
    // The first non-empty variable decides, even if it names no known language: LC_ALL=C gives
    // English whatever LANG says.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return languageOf(value);
    }
    return "en";
}

bool setLanguage(std::string_view code)
{
    const CompiledCatalogue* found = compiled(code);
    const std::string next = found ? std::string(code) : std::string("en");
    // Compared along with the code below, so that a newer catalogue for the language already
    // chosen still counts as a change.
    const unsigned char* mo = found ? found->mo : nullptr;
    // the same choice again (the page names its language with every call) keeps the value it has
    if (next != chosen().code || mo != chosen().mo) {
        Chosen c;
        c.code = next;
        c.catalogue = found ? Catalogue(found->mo, found->size) : Catalogue();
        c.mo = mo;
        choose(std::move(c));
    }
    return found || code == "en";
}

const std::string& language() { return chosen().code; }

const char* tr(const char* english)
{
    // Without a translation the argument itself is returned, so a lasting result needs a lasting
    // argument, such as a literal.
    const char* found = chosen().catalogue.find(english);
    return found ? found : english;
}

const char* trc(const char* context, const char* english)
{
    // gettext joins context and sentence with the byte 4 in the key; the fallback returns the
    // sentence without its context.
    const std::string key = std::string(context) + '\004' + english;
    const char* found = chosen().catalogue.find(key);
    return found ? found : english;
}

std::string say(const char* english, std::initializer_list<std::string_view> args) { return put(tr(english), args); }

std::string say(const char* english, const std::vector<std::string>& args) { return put(tr(english), args); }

std::string sayc(const char* context, const char* english, std::initializer_list<std::string_view> args)
{
    return put(trc(context, english), args);
}

// put strips the mark, so the result is meant only as an argument of say or sayc.
std::string asIs(std::string_view text) { return AsIsMark + std::string(text); }

char32_t codePointAt(std::string_view text, std::size_t at, std::size_t* bytes)
{
    const unsigned char c = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length; a stray continuation byte counts as one. at must be below
    // text.size().
    const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // The mask keeps the lead byte's payload, 0x0F for three bytes: E3 81 82 gives 3, 1 and 2 in
    // six-bit steps, U+3042.
    char32_t code = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n && at + k < text.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    *bytes = std::min(n, text.size() - at);
    return code;
}

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::size_t displayColumns(std::string_view text)
{
    std::size_t columns = 0;
    // codePointAt sets n in the body before i += n uses it.
    for (std::size_t i = 0, n = 0; i < text.size(); i += n)
        columns += isWide(codePointAt(text, i, &n)) ? 2 : 1;
    return columns;
}

char decimalSign()
{
    const std::string& c = chosen().code;
    return c == "de" || c == "es" || c == "pt_BR" ? ',' : '.';
}

std::string decimalSigned(std::string text)
{
    const char sign = decimalSign();
    if (sign == '.')
        return text;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The bounds guarantee a neighbour on both sides. "1.2.3" becomes "1,2,3" in German, which is
    // why versions and file names go through asIs.
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && digit(text[i - 1]) && digit(text[i + 1]))
            text[i] = sign;
    return text;
}

// before is copied ahead of the switch. The switch holds for the whole program, not just this
// thread.
InLanguage::InLanguage(std::string_view code) : before(language()) { setLanguage(code); }
InLanguage::~InLanguage() { setLanguage(before); }

void addCatalogue(std::string_view code, std::vector<unsigned char> mo)
{
    auto a = std::make_unique<Added>();
    a->code = std::string(code);
    a->mo = std::move(mo);
    // Taken only once code and mo are in their final place; moving the unique_ptr afterwards
    // leaves both where they are.
    a->entry = CompiledCatalogue{a->code.c_str(), a->mo.data(), a->mo.size()};
    added().push_back(std::move(a));
    if (language() == code)  // the language chosen reads the new one
        setLanguage(std::string(code));
}

std::vector<std::pair<std::string, std::string>> catalogueOf(std::string_view code)
{
    std::vector<std::pair<std::string, std::string>> out;
    const CompiledCatalogue* found = compiled(code);
    if (!found)
        return out;
    // Reads the catalogue directly, leaving the chosen language alone. Untranslated keys are
    // listed too, with an empty sentence.
    const Catalogue c(found->mo, found->size);
    for (std::uint32_t i = 0; i < c.size(); ++i)
        if (!c.key(i).empty())  // the header
            out.emplace_back(std::string(c.key(i)), std::string(c.sentence(i)));
    return out;
}
