// longwire-cli gaps: the free lengths, as text, CSV or JSON.
#include "commands.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

int runGaps(const Options& asked, QString& out)
{
    const double maxMetres = asked.maxLength ? toMetres(asked, *asked.maxLength) : 100.0;
    if (asked.transformer == 49) {
        // Through a 49:1 the wire is meant to be near a half-wave: the rule's gaps are not the answer.
        const QString says = QString::fromStdString(gapsThrough49());
        if (asked.format == QLatin1String("json"))
            out += QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("schema"), JsonSchema},
                                                               {QStringLiteral("inputs"), inputsJson(asked)},
                                                               {QStringLiteral("rule"), says}})
                                         .toJson(QJsonDocument::Indented));
        else
            out += (asked.format == QLatin1String("csv") ? QStringLiteral("# ") : QString()) + says + QLatin1Char('\n');
        return 0;
    }
    const Options o = counting(asked, maxMetres);
    const double metresPerUnit = metresPerUnitOf(o.feet);
    const std::vector<Gap> gaps = freeGaps(o.bands, o.velocityFactor, o.multiples, toMetres(o, o.minLength), maxMetres,
                                           o.minWidth, metresPerUnit);

    const std::vector<std::string> quarterNotes = quarterWaveNotes(
        o.bands, o.velocityFactor, std::max(toMetres(o, o.minLength), 0.01), maxMetres, unitName(o).toStdString());
    if (o.format == QLatin1String("json")) {
        QJsonArray list;
        for (const Gap& g : gaps) {
            QJsonArray higher;
            for (const HigherRun& r : g.higherRuns)
                higher.append(QJsonObject{{QStringLiteral("band"), QString::fromStdString(o.bands[r.band].name)},
                                          {QStringLiteral("fromMultiple"), r.first},
                                          {QStringLiteral("toMultiple"), r.last}});
            list.append(QJsonObject{{QStringLiteral("start"), toUnit(o, g.lo)},
                                    {QStringLiteral("end"), toUnit(o, g.hi)},
                                    {QStringLiteral("width"), toUnit(o, g.hi - g.lo)},
                                    {QStringLiteral("notFreeOf"), higher}});
        }
        QJsonObject inputs = inputsJson(o);
        inputs[QStringLiteral("minWidth")] = o.minWidth;
        inputs[QStringLiteral("maxLength")] = toUnit(o, maxMetres);
        QJsonArray notes;
        for (const std::string& n : quarterNotes)
            notes.append(QString::fromStdString(n));
        QJsonObject result{{QStringLiteral("schema"), JsonSchema},
                           {QStringLiteral("inputs"), inputs},
                           {QStringLiteral("rule"), QString::fromStdString(ruleAssumption())},
                           {QStringLiteral("notes"), notes},
                           {QStringLiteral("gaps"), list}};
        if (o.counterpoise)
            result[QStringLiteral("counterpoise")] = counterpoiseJson(o);
        out += QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
        return 0;
    } else if (o.format == QLatin1String("csv")) {
        out += QString::fromStdString(
            gapsCsv(gaps, countedText(o, maxMetres).toStdString(), unitName(o).toStdString(), metresPerUnit));
    } else {
        GapsQuery query{unitName(o).toStdString(), metresPerUnit, toUnit(o, maxMetres), o.minWidth, o.multiples};
        query.allMultiples = o.allMultiples;
        query.minLength = o.minLength;
        out += QString::fromStdString(ruleHead(planText(o).toStdString()));
        out += QString::fromStdString(gapsReport(gaps, query));
        for (const std::string& n : quarterNotes)
            out += QString::fromStdString(n) + QLatin1Char('\n');
    }
    if (o.counterpoise)
        out += counterpoiseLines(o, o.format == QLatin1String("csv"));
    return 0;
}
