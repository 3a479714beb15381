// One question, every native edition, any locale: each request of tests/data/requests.json (which
// the page's test asks as well) through longwire-cli and through the model window, its fields
// filled and its buttons pressed. Run by CTest under C, German, Japanese and Turkish locales: the
// window's text, longwire-cli's there and longwire-cli's in C with the same --lang are the same, in
// the language the locale names, for the model table and for Suggest's answer.
#include "language.h"
#include "necrun.h"
#include "options.h"
#include "palette.h"
#include "u_frmModel.h"
#include "words.h"

#include <QFile>
#include <QGuiApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

namespace {

struct Request {
    QString name, length;
    QStringList options;
    bool suggest = false;  // Suggest is asked too
    QString from, to;      // the garden it searches; empty: the default one
};

QList<Request> requests()
{
    QFile f(QStringLiteral(LONGWIRE_TEST_DATA "/requests.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<Request> out;
    for (const QJsonValue v : QJsonDocument::fromJson(f.readAll())[QStringLiteral("requests")].toArray()) {
        Request r;
        r.name = v[QStringLiteral("name")].toString();
        r.length = v[QStringLiteral("length")].toString();
        for (const QJsonValue o : v[QStringLiteral("options")].toArray())
            r.options << o.toString();
        r.suggest = v.toObject().contains(QStringLiteral("suggest"));
        r.from = v[QStringLiteral("suggest")][QStringLiteral("from")].toString();
        r.to = v[QStringLiteral("suggest")][QStringLiteral("to")].toString();
        out << r;
    }
    return out;
}

// longwire-cli's text, with the answer cache given, in the locale given (empty: this process's).
QString cli(const QStringList& args, const QString& cache, const QString& locale = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    if (!locale.isEmpty()) {
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("LANG"), locale);
    }
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LONGWIRE_CLI), args + QStringList{QStringLiteral("--no-config")});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("longwire-cli did not finish");
    if (p.exitCode() != 0)
        return QStringLiteral("longwire-cli failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The language this process took from its environment, as --lang names it to a process in C.
QStringList inLanguage() { return {QStringLiteral("--lang"), QString::fromStdString(language())}; }

}  // namespace

class TestEditions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void modelTable_data();
    void modelTable();
    void suggestRows_data();
    void suggestRows();

private:
    QTemporaryDir m_windowCache, m_cliCache;
};

void TestEditions::initTestCase()
{
    QVERIFY(m_windowCache.isValid() && m_cliCache.isValid());
    qputenv("XDG_CACHE_HOME", m_windowCache.path().toLocal8Bit());
    QVERIFY2(necFound(), "the tests run the real nec2c: sudo apt install nec2c");
    QVERIFY2(requests().size() >= 10, "tests/data/requests.json");
    // What Qt set from the environment, as a desktop's session gives it, and the language the window
    // takes from it.
    chooseLanguage();
    qInfo("LC_NUMERIC is %s, the language %s", std::setlocale(LC_NUMERIC, nullptr), language().c_str());
}

void TestEditions::modelTable_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QStringList>("options");
    for (const Request& r : requests())
        QTest::newRow(qPrintable(r.name)) << r.length << r.options;
}

void TestEditions::modelTable()
{
    QFETCH(QString, length);
    QFETCH(QStringList, options);
    const Options o = parse(QStringList{QStringLiteral("model"), length, QStringLiteral("--no-config")} + options);
    const std::vector<BandLimits> bands = o.bands;
    TfrmModel w([bands] { return std::vector<BandLimits>(bands); }, o.plan.toStdString());
    w.show();
    w.setWireOptions(length, options);
    QTRY_VERIFY_WITH_TIMEOUT(!w.reportText().isEmpty() || w.lblStatus->text().startsWith(QLatin1String("Model:")),
                             300000);
    const QStringList args = QStringList{QStringLiteral("model"), length} + options;
    const QString here = cli(args, m_cliCache.path());
    QCOMPARE(w.reportText(), here);
    w.btnCopy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), here);
    QCOMPARE(cli(args + inLanguage(), m_windowCache.path(), QStringLiteral("C.UTF-8")), here);
    // The picture draws what the radio sees through the line, band by band, and only through one.
    const auto radioCurves = [&w] {
        int n = 0;
        for (const DrawItem& i : w.picture->drawing().items)
            n += i.kind == DrawItem::Polyline && i.colour == ModelColours.atRadio;
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!w.picture->drawing().items.empty(), 60000);
    QCOMPARE(radioCurves(), o.feedLine ? int(bands.size()) : 0);
}

void TestEditions::suggestRows_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("garden");
    for (const Request& r : requests())
        if (r.suggest)
            QTest::newRow(qPrintable(r.name))
                << r.length << r.options
                << (r.from.isEmpty() ? QStringList() : QStringList{QStringLiteral("--min-length"), r.from}) +
                       (r.to.isEmpty() ? QStringList() : QStringList{QStringLiteral("--max-length"), r.to});
}

void TestEditions::suggestRows()
{
    QFETCH(QString, length);
    QFETCH(QStringList, options);
    QFETCH(QStringList, garden);
    const Options o = parse(QStringList{QStringLiteral("model"), length, QStringLiteral("--no-config")} + options);
    const std::vector<BandLimits> bands = o.bands;
    TfrmModel w([bands] { return std::vector<BandLimits>(bands); }, o.plan.toStdString());
    w.show();
    w.setWireOptions(length, options + garden);  // From and To filled
    w.btnSuggest->click();
    // until its rows show, or it says why none (in the window's language)
    const QString failed = QString::fromStdString(say("Suggest: {1}", {""}));
    QTRY_VERIFY_WITH_TIMEOUT(w.tblSuggest->isVisible() || w.lblSuggest->text().startsWith(failed), 600000);
    QVERIFY2(w.tblSuggest->isVisible(), qPrintable(w.lblSuggest->text()));
    const QStringList args = QStringList{QStringLiteral("suggest")} + options + garden;
    const QString here = cli(args, m_cliCache.path());
    QCOMPARE(w.suggestText(), here);
    // Its rows, best first: length, counterpoise and SWR are the command line's.
    const QStringList lines = here.split(QLatin1Char('\n'));
    // and the words above them its head, as a sentence, and the page's (tests/web/page.test.js)
    QString head = lines[0];
    head[0] = head[0].toUpper();
    head.chop(1);
    const QStringList shown = w.lblSuggest->text().split(QLatin1Char('\n'));
    QCOMPARE(shown.first(), head + QString::fromUtf8(::tr(".")));
    QCOMPARE(shown.last(), QString::fromUtf8(::tr("Pick a row to model that length as your wire.")));
    for (int r = 0; r < std::min(3, w.tblSuggest->rowCount()); ++r) {
        const QStringList cells = lines[2 + r].simplified().split(QLatin1Char(' '));
        for (int c : {0, 3, 4})
            QCOMPARE(w.tblSuggest->item(r, c)->text(), cells[c]);
    }
    QCOMPARE(cli(args + inLanguage(), m_windowCache.path(), QStringLiteral("C.UTF-8")), here);
}

QTEST_MAIN(TestEditions)
#include "tst_editions.moc"
