// longwire-cli explain LENGTH: why a length is red, or the gap it lies in, as text, CSV or JSON.
#include "commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>

namespace {

// Through a 49:1 the wire is meant to be near a half-wave: the rule's red is what such a wire
// wants, so the rule says nothing here; the model answers, where nec2c is there.
int explainThrough49(const Options& o, QString& text)
{
    QTextStream out(&text);
    const QString says = QString::fromStdString(ruleNotThrough49());
    if (o.format == QLatin1String("json")) {
        out << QJsonDocument(QJsonObject{{QStringLiteral("schema"), JsonSchema},
                                         {QStringLiteral("inputs"), inputsJson(o)},
                                         {QStringLiteral("rule"), says},
                                         {QStringLiteral("model"),
                                          QString::fromStdString(modelThrough49Command(o.argument.toStdString()))}})
                   .toJson(QJsonDocument::Indented);
        return 0;
    }
    if (o.format == QLatin1String("csv")) {
        out << "# " << says << '\n';
        return runModel(o, text);
    }
    out << QString::fromStdString(explainThrough49Head()) << '\n';
    try {
        return runModel(o, text);
    } catch (const Failure& f) {
        if (!f.message.contains(QLatin1String("not installed")))
            throw;
        out << QString::fromStdString(modelThrough49Missing(o.argument.toStdString())) << '\n';
        return 0;
    }
}

// What explain found, with what each format needs of it.
struct Found {
    const Options& o;
    double asked;  // the length, as given in the unit
    double reach;  // how far half-waves are counted
    Explanation e;
    std::vector<RedInterval> holding;  // the counted stretches that hold the length
    QString verdict;  // red: a counted stretch holds it; higher: only stretches of more half-waves do; free: none
    std::vector<std::string> quarterNotes;

    QString unit() const { return unitName(o); }
    QString bandName(const RedInterval& r) const { return QString::fromStdString(o.bands[r.band].name); }
    // "80 m" for a band of the table, "7.0-7.3 MHz" for one of the user's.
    QString label(const RedInterval& r) const { return QString::fromStdString(bandLabel(o.bands[r.band])); }
};

void writeJson(QTextStream& out, const Found& f)
{
    const Options& o = f.o;
    const Explanation& e = f.e;
    const auto intervalJson = [&](const RedInterval& r) {
        return QJsonObject{{QStringLiteral("band"), f.bandName(r)},
                           {QStringLiteral("multiple"), r.multiple},
                           {QStringLiteral("start"), toUnit(o, r.lo)},
                           {QStringLiteral("end"), toUnit(o, r.hi)}};
    };
    QJsonArray notes;
    for (const std::string& n : f.quarterNotes)
        notes.append(QString::fromStdString(n));
    QJsonObject result{{QStringLiteral("schema"), JsonSchema},
                       {QStringLiteral("inputs"), inputsJson(o)},
                       {QStringLiteral("rule"), QString::fromStdString(ruleAssumption())},
                       {QStringLiteral("notes"), notes},
                       {QStringLiteral("length"), f.asked},
                       {QStringLiteral("free"), e.free()},
                       {QStringLiteral("verdict"), f.verdict}};
    if (f.holding.empty()) {
        QJsonObject gap{{QStringLiteral("start"), toUnit(o, e.gap.lo)}};
        gap[QStringLiteral("end")] = e.above ? QJsonValue(toUnit(o, e.gap.hi)) : QJsonValue();
        result[QStringLiteral("gap")] = gap;
        result[QStringLiteral("below")] = e.below ? QJsonValue(intervalJson(*e.below)) : QJsonValue();
        result[QStringLiteral("above")] = e.above ? QJsonValue(intervalJson(*e.above)) : QJsonValue();
        QJsonArray higher;
        for (const RedInterval& r : e.higher)
            higher.append(intervalJson(r));
        result[QStringLiteral("higher")] = higher;
    } else {
        QJsonArray list;
        for (const RedInterval& r : f.holding)
            list.append(intervalJson(r));
        result[QStringLiteral("red")] = list;
    }
    if (o.counterpoise)
        result[QStringLiteral("counterpoise")] = counterpoiseJson(o);
    out << QJsonDocument(result).toJson(QJsonDocument::Indented);
}

void writeCsv(QTextStream& out, const Found& f)
{
    const Options& o = f.o;
    const Explanation& e = f.e;
    const QString u = f.unit();
    out << "verdict,band,multiple,start_" << u << ",end_" << u << '\n';
    const auto row = [&](const char* kind, const RedInterval& r) {
        out << kind << ',' << f.bandName(r) << ',' << r.multiple << ',' << num(toUnit(o, r.lo), 6) << ','
            << num(toUnit(o, r.hi), 6) << '\n';
    };
    for (const RedInterval& r : f.holding)
        row("red", r);
    if (!f.holding.empty())
        return;
    for (const RedInterval& r : e.higher)
        row("higher", r);
    if (e.higher.empty())
        out << "free,,," << num(toUnit(o, e.gap.lo), 6) << ',' << (e.above ? num(toUnit(o, e.gap.hi), 6) : QString())
            << '\n';
    if (e.below)
        row("edge_below", *e.below);
    if (e.above)
        row("edge_above", *e.above);
}

void writeText(QTextStream& out, const Found& f)
{
    const Options& o = f.o;
    const QString u = f.unit();
    const ExplainReport r =
        explainReport(f.e, f.asked, o.bands, countedText(o, f.reach).toStdString(), u.toStdString());
    out << QString::fromStdString(ruleHead(planText(o).toStdString())) << QString::fromStdString(r.lead) << '\n';
    if (!r.table.empty()) {
        QList<QStringList> rows;
        for (const RedInterval& s : r.table)
            rows << QStringList{f.label(s), QString::number(s.multiple), num(toUnit(o, s.lo), r.decimals),
                                num(toUnit(o, s.hi), r.decimals)};
        out << table({QStringLiteral("band"), QStringLiteral("multiple"), QStringLiteral("from (%1)").arg(u),
                      QStringLiteral("to (%1)").arg(u)},
                     rows, true);
    }
    for (const std::string& line : r.lines)
        out << QString::fromStdString(line) << '\n';
    for (const std::string& n : f.quarterNotes)
        out << QString::fromStdString(n) << '\n';
}

}  // namespace

int runExplain(const Options& options, QString& text)
{
    const double asked = lengthArgument(options, 0, MaxLengthMetres, true);
    if (options.transformer == 49)
        return explainThrough49(options, text);
    const double metres = toMetres(options, asked);
    // With --multiples all, every half-wave up to the length or the chart's end, whichever is longer.
    const double reach = std::max(metres, 100.0);
    const Options o = counting(options, reach);
    Found f{o, asked, reach, explainLength(metres, o.bands, o.velocityFactor, o.multiples), {}, {}, {}};
    for (const Cause& c : f.e.causes)
        f.holding.push_back(c.stretch);
    f.verdict = !f.holding.empty()    ? QStringLiteral("red")
                : !f.e.higher.empty() ? QStringLiteral("higher")
                                      : QStringLiteral("free");
    f.quarterNotes = quarterWaveNotes(o.bands, o.velocityFactor, metres, metres, unitName(o).toStdString());
    QTextStream out(&text);
    if (o.format == QLatin1String("json"))
        writeJson(out, f);
    else if (o.format == QLatin1String("csv"))
        writeCsv(out, f);
    else
        writeText(out, f);
    return 0;
}
