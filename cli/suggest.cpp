// longwire-cli suggest: the lengths to cut, best first, by the model, for the ticked bands, the
// transformer, the garden and the wire as it hangs; as text, CSV or JSON.
#include "commands.h"

#include "suggest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace {

QJsonValue jsonSwr(double swr) { return std::isfinite(swr) ? QJsonValue(swr) : QJsonValue(); }

QString unworkableLine(const Options& o, const SuggestRequest& q, const Unworkable& u)
{
    return QString::fromStdString(unworkableText(q, u, metresPerUnitOf(o.feet), unitName(o).toStdString()));
}

// {"schema", "inputs", "suggestions": [...], "unworkable": [...], "notes": [...]}
void writeJson(QTextStream& out, const Options& o, const SuggestRequest& q, const SuggestResult& r)
{
    const QString u = unitName(o);
    QJsonArray suggestions;
    for (const Suggestion& s : r.suggestions) {
        QJsonArray bands;
        for (std::size_t b = 0; b < o.bands.size(); ++b) {
            const BandResult& br = s.bands[b];
            QJsonObject band{{QStringLiteral("band"), QString::fromStdString(o.bands[b].name)}};
            if (br.modelled()) {
                band[QStringLiteral("worstSwr")] = jsonSwr(br.worst.swr);
                band[QStringLiteral("verdict")] = QLatin1String(verdictOf(br.worst.swr));
                band[QStringLiteral("efficiency")] = br.efficiency ? QJsonValue(*br.efficiency) : QJsonValue();
            } else {
                band[QStringLiteral("outside")] = QString::fromStdString(br.outside);
            }
            bands.append(band);
        }
        QJsonObject row{{QStringLiteral("length"), toUnit(o, s.length)},
                        {QStringLiteral("from"), toUnit(o, s.from)},
                        {QStringLiteral("to"), toUnit(o, s.to)},
                        {QStringLiteral("counterpoise"), toUnit(o, s.counterpoise)},
                        {QStringLiteral("worstSwr"), jsonSwr(s.worstSwr)},
                        {QStringLiteral("toleratedSwr"), jsonSwr(s.toleratedSwr)},
                        {QStringLiteral("bands"), bands}};
        if (s.atRadio) {
            const bool any = s.atRadio->swr > 0;
            row[QStringLiteral("swrAtRadio")] = any ? jsonSwr(s.atRadio->swr) : QJsonValue();
            row[QStringLiteral("swrAtRadioMHz")] = any ? QJsonValue(s.atRadio->mhz) : QJsonValue();
            row[QStringLiteral("lineLossDb")] = any ? jsonSwr(s.atRadio->lossDb) : QJsonValue();
            row[QStringLiteral("lossFlatters")] = lossFlatters(s);
        }
        suggestions.append(row);
    }
    QJsonArray unworkable;
    for (const Unworkable& w : r.unworkable)
        unworkable.append(QJsonObject{{QStringLiteral("band"), QString::fromStdString(o.bands[w.band].name)},
                                      {QStringLiteral("bestSwr"), jsonSwr(w.bestSwr)},
                                      {QStringLiteral("text"), unworkableLine(o, q, w)}});
    QJsonArray notes;
    for (const std::string& n : suggestNotes(q, r, u.toStdString()))
        notes.append(QString::fromStdString(n));
    QJsonObject inputs = inputsJson(o);
    const QJsonObject station = stationJson(o);
    for (auto i = station.begin(); i != station.end(); ++i)
        inputs[i.key()] = i.value();
    inputs[QStringLiteral("counterpoises")] = [&] {
        QJsonArray tried;
        for (double c : q.counterpoises)
            tried.append(toUnit(o, c));
        return tried;
    }();
    inputs.remove(QStringLiteral("counterpoise"));  // the one tried is each row's
    inputs[QStringLiteral("minLength")] = toUnit(o, q.fromMetres);
    inputs[QStringLiteral("maxLength")] = toUnit(o, q.toMetres);
    inputs[QStringLiteral("tolerance")] = toUnit(o, q.tolerance);
    out << QJsonDocument(QJsonObject{{QStringLiteral("schema"), JsonSchema},
                                     {QStringLiteral("inputs"), inputs},
                                     {QStringLiteral("suggestions"), suggestions},
                                     {QStringLiteral("unworkable"), unworkable},
                                     {QStringLiteral("notes"), notes}})
               .toJson(QJsonDocument::Indented);
}

// The head and the unworkable bands and notes as # lines, then a row per answer.
void writeCsv(QTextStream& out, const Options& o, const SuggestRequest& q, const SuggestResult& r)
{
    const QString u = unitName(o);
    const QString head = QString::fromStdString(suggestHead(q, r, planText(o).toStdString(), o.feet));
    out << "# " << head << '\n';
    for (const Unworkable& w : r.unworkable)
        out << "# " << unworkableLine(o, q, w) << '\n';
    for (const std::string& n : suggestNotes(q, r, u.toStdString()))
        out << "# " << QString::fromStdString(n) << '\n';
    QStringList csvHeader{QStringLiteral("length_%1").arg(u), QStringLiteral("from_%1").arg(u),
                          QStringLiteral("to_%1").arg(u), QStringLiteral("counterpoise_%1").arg(u),
                          QStringLiteral("worst_swr")};
    if (q.feedLine)
        csvHeader << QStringLiteral("swr_at_radio") << QStringLiteral("line_loss_db")
                  << QStringLiteral("loss_flatters");
    for (const BandLimits& b : o.bands)
        csvHeader << QStringLiteral("swr_%1").arg(QString::fromStdString(b.name))
                  << QStringLiteral("verdict_%1").arg(QString::fromStdString(b.name));
    out << csvHeader.join(QLatin1Char(',')) << '\n';
    for (const Suggestion& s : r.suggestions) {
        QStringList row{num(toUnit(o, s.length), 3), num(toUnit(o, s.from), 3), num(toUnit(o, s.to), 3),
                        num(toUnit(o, s.counterpoise), 3), num(s.toleratedSwr, 2)};
        if (s.atRadio) {
            const bool any = s.atRadio->swr > 0;
            row << (any ? num(s.atRadio->swr, 2) : QString()) << (any ? num(s.atRadio->lossDb, 3) : QString())
                << (lossFlatters(s) ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        for (const BandResult& b : s.bands)
            row << (b.modelled() ? num(b.worst.swr, 2) : QString())
                << (b.modelled() ? QLatin1String(verdictOf(b.worst.swr)) : QLatin1String(NotModelled));
        out << row.join(QLatin1Char(',')) << '\n';
    }
}

}  // namespace

int runSuggest(const Options& o, QString& text)
{
    SuggestRequest q = suggestRequestOf(requestOf(o));
    // One bar over the whole search, as every edition counts it: the stage named beside one total
    // of lengths that never starts over, and the time left from the pace so far.
    struct Account {
        SuggestTally tally;
        double shown = 0;
        std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
    };
    auto account = std::make_shared<Account>();
    q.onStage = [account](const char* name, std::size_t lengths) { account->tally.stageBegins(name, lengths); };
    q.onPlan = [account](std::size_t lengths) { account->tally.planned(lengths); };
    const SuggestRequest asked = q;
    const bool feet = o.feet;
    const auto barOf = [account, asked, feet](std::size_t done, std::size_t total) {
        account->tally.runsDone(done, total);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - account->begun).count();
        const SuggestProgress p = suggestProgress(asked, feet, account->tally, elapsed);
        account->shown = std::max(account->shown, p.share);
        const std::string& stage = account->tally.stage;
        return BarLine{account->shown, stage.empty() ? std::string("suggest") : stage, p.counts};
    };
    const SuggestResult r = suggest(q, necRunOf(o, true, barOf));
    if (account->shown > 0 && ::isatty(STDERR_FILENO))
        std::fputc('\n', stderr);  // the bar's line ends with the search
    if (r.refused)
        throw Failure{ExitUsage, QStringLiteral("suggest: %1").arg(QString::fromStdString(r.problem))};
    if (!r.problem.empty())
        throw Failure{ExitOutput, QStringLiteral("suggest: %1").arg(QString::fromStdString(r.problem))};

    QTextStream out(&text);
    if (o.format == QLatin1String("json"))
        writeJson(out, o, q, r);
    else if (o.format == QLatin1String("csv"))
        writeCsv(out, o, q, r);
    else
        out << QString::fromStdString(suggestReport(q, r, planText(o).toStdString(), o.feet, o.velocityFactor != 1));
    return 0;
}
