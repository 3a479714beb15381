// Words for people in their language: the catalogues compiled in at build time (gettext's PO
// files, one per language, the English sentence as the key), the language chosen, and numbers
// written with that language's decimal sign. Machine text (decks, JSON, CSV, the cache, links)
// never comes through here. Standard C++ only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The languages with a catalogue, and English, whose keys stand as they are written.
const std::vector<std::string>& languages();

// The language of a locale name or a browser's language tag ("de_DE.UTF-8", "pt-BR", "ja", "C"):
// one of languages(), "en" where none is ours. Portuguese alone is taken as Brazil's.
std::string languageOf(std::string_view localeOrTag);

// The language as GNU tools choose it: LC_ALL, else LC_MESSAGES, else LANG.
std::string languageFromEnvironment();

// The language every word from here on is in; false (and English) where code names none of ours.
bool setLanguage(std::string_view code);
const std::string& language();

// A sentence in the language chosen, or as it stands where its catalogue has none. context tells
// apart one English word of two meanings. The pointer lives as long as the program.
const char* tr(const char* english);
const char* trc(const char* context, const char* english);
// Marks a string for the catalogue where it is only named, to be looked up later (a table's cells).
constexpr const char* N_(const char* english) { return english; }

// A sentence with placeholders {1}, {2}, ... in the language chosen, the arguments put in their
// places (a translation may order them otherwise); each argument's numbers take the decimal sign.
std::string say(const char* english, std::initializer_list<std::string_view> args);
std::string say(const char* english, const std::vector<std::string>& args);
std::string sayc(const char* context, const char* english, std::initializer_list<std::string_view> args);

// The columns text takes on a terminal or in a line of a picture: one a character, two for the
// wide ones of East Asian scripts (kana, kanji, hangul, full-width forms).
std::size_t displayColumns(std::string_view text);
// Whether the character whose code point is c is such a wide one: a line may break after it.
bool isWide(char32_t c);
// The code point at text[at], and the bytes it takes (UTF-8).
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t* bytes);

// An argument of say put in as it is, its decimal points kept: a file's name, a message of another
// program.
std::string asIs(std::string_view text);

// The language's decimal sign, and text whose decimal points between digits take it ("20.5 m").
char decimalSign();
std::string decimalSigned(std::string text);

// The same in a language chosen for a while: machine text is always written in English.
class InLanguage {
public:
    explicit InLanguage(std::string_view code);
    ~InLanguage();
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;

private:
    std::string before;
};

// A compiled catalogue (a GNU .mo file's bytes) handed over at run time: the page carries its
// catalogues compressed beside its WebAssembly, not inside it. It serves from the next lookup on.
void addCatalogue(std::string_view code, std::vector<unsigned char> mo);

// For the catalogue checks: a language's every key (context\004key where it has one) and its sentence.
std::vector<std::pair<std::string, std::string>> catalogueOf(std::string_view code);
