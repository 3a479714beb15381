// The words room: the language chosen from what a desktop or a browser says, the catalogues as
// msgfmt compiled them (every sentence with the placeholders of its key), sentences put together
// in a translation's own order, and numbers written with the language's decimal sign.
#include "words.h"

#include <QTest>

#include <set>

namespace {

// Every "{1}" ... "{9}" in the text, as often as it stands there.
std::multiset<std::string> placeholders(const std::string& text)
{
    std::multiset<std::string> found;
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}')
            found.insert(text.substr(i, 3));
    return found;
}

}  // namespace

class TestWords : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { setLanguage("en"); }
    void languageOfWhatTheSystemSays_data();
    void languageOfWhatTheSystemSays();
    void environmentAsGnuToolsReadIt();
    void everyCatalogueKeepsItsPlaceholders();
    void sentencesInTheLanguagesOrder();
    void decimalSignOfTheLanguage();
};

void TestWords::languageOfWhatTheSystemSays_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("language");
    for (const auto& [said, language] :
         std::initializer_list<std::pair<const char*, const char*>>{{"de_DE.UTF-8", "de"},
                                                                    {"de_AT", "de"},
                                                                    {"ja_JP.UTF-8", "ja"},
                                                                    {"ja", "ja"},
                                                                    {"es_MX.utf8", "es"},
                                                                    {"pt-BR", "pt_BR"},
                                                                    {"pt_PT", "pt_BR"},
                                                                    {"PT-br", "pt_BR"},
                                                                    {"de_DE@euro", "de"},
                                                                    {"C", "en"},
                                                                    {"POSIX", "en"},
                                                                    {"C.UTF-8", "en"},
                                                                    {"fr_FR.UTF-8", "en"},
                                                                    {"", "en"},
                                                                    {"en_GB", "en"}})
        QTest::newRow(said) << QString::fromLatin1(said) << QString::fromLatin1(language);
}

void TestWords::languageOfWhatTheSystemSays()
{
    QFETCH(QString, said);
    QFETCH(QString, language);
    QCOMPARE(QString::fromStdString(languageOf(said.toStdString())), language);
}

void TestWords::environmentAsGnuToolsReadIt()
{
    const QByteArray all = qgetenv("LC_ALL"), messages = qgetenv("LC_MESSAGES"), lang = qgetenv("LANG");
    // the first set of LC_ALL, LC_MESSAGES and LANG counts, an empty one as not set
    const struct {
        const char *all, *messages, *lang, *language;
    } cases[] = {{"ja_JP.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "ja"},
                 {"", "de_DE.UTF-8", "es_ES.UTF-8", "de"},
                 {"", "", "es_ES.UTF-8", "es"},
                 {"C", "", "pt_BR.UTF-8", "en"},
                 {"", "", "", "en"}};
    for (const auto& c : cases) {
        qputenv("LC_ALL", c.all);
        qputenv("LC_MESSAGES", c.messages);
        qputenv("LANG", c.lang);
        QCOMPARE(QString::fromStdString(languageFromEnvironment()), QString::fromLatin1(c.language));
    }
    qputenv("LC_ALL", all);
    qputenv("LC_MESSAGES", messages);
    qputenv("LANG", lang);
}

void TestWords::everyCatalogueKeepsItsPlaceholders()
{
    for (const std::string& code : languages()) {
        if (code == "en")
            continue;
        const auto entries = catalogueOf(code);
        QVERIFY2(entries.size() > 100, code.c_str());
        QVERIFY(setLanguage(code));
        for (const auto& [key, sentence] : entries) {
            const std::string english = key.substr(key.find('\004') == std::string::npos ? 0 : key.find('\004') + 1);
            std::string what = code;
            what += ": ";
            what += english;
            QVERIFY2(placeholders(english) == placeholders(sentence), what.c_str());
            QVERIFY2(!sentence.empty(), what.c_str());
            // every key is found as the editions look it up
            const std::size_t cut = key.find('\004');
            const char* found =
                cut == std::string::npos ? ::tr(key.c_str()) : trc(key.substr(0, cut).c_str(), english.c_str());
            QCOMPARE(std::string(found), sentence);
        }
    }
}

void TestWords::sentencesInTheLanguagesOrder()
{
    // English stands as written; a sentence no catalogue has falls back to it, never to a blank
    QCOMPARE(say("{1} ({2})", {"a", "b"}), std::string("a (b)"));
    QVERIFY(setLanguage("de"));
    QCOMPARE(std::string(::tr("no sentence of any catalogue")), std::string("no sentence of any catalogue"));
    QCOMPARE(std::string(trc("verdict", "tuner")), std::string("mit Tuner"));
    QCOMPARE(std::string(trc("stage", "fine")), std::string("fein"));
    // Japanese puts the frequency before the SWR and the range after the band
    QVERIFY(setLanguage("ja"));
    QCOMPARE(say("worst SWR {1} at {2} MHz: {3}", {"2.5", "7.100", trc("verdict", "easy")}),
             std::string("最悪SWR 2.5 (7.100 MHz): 良好"));
    QCOMPARE(say("{1} of {2} lengths", {"3", "12"}), std::string("12 本中 3 本"));
    // a language with no catalogue is English, and says it is not one of ours
    QVERIFY(!setLanguage("fr"));
    QCOMPARE(language(), std::string("en"));
    {
        const InLanguage machine("pt_BR");
        QCOMPARE(std::string(trc("verdict", "hard")), std::string("difícil"));
    }
    QCOMPARE(language(), std::string("en"));
}

void TestWords::decimalSignOfTheLanguage()
{
    const struct {
        const char *language, *text, *signed_;
    } cases[] = {
        {"en", "20.5 m, 0.005 S/m", "20.5 m, 0.005 S/m"},
        {"ja", "20.5 m", "20.5 m"},
        {"de", "20.5 m, 0.005 S/m", "20,5 m, 0,005 S/m"},
        {"es", "-2080.8", "-2080,8"},
        {"pt_BR", "14.350 MHz", "14,350 MHz"},
        // only a point between digits is a decimal point: a sentence's full stop, a file's name stay
        {"de", "RG58:12m. sweep.s1p 9:1 .5 5.", "RG58:12m. sweep.s1p 9:1 .5 5."},
    };
    for (const auto& c : cases) {
        setLanguage(c.language);
        QCOMPARE(decimalSigned(c.text), std::string(c.signed_));
    }
    setLanguage("de");
    QCOMPARE(say("{1} {2} wire, {3}", {"20.500", "m", "10.5 m up"}).substr(0, 12), std::string("20,500 m Dra"));
}

QTEST_APPLESS_MAIN(TestWords)
#include "tst_words.moc"
