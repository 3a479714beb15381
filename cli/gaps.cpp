// longwire-cli gaps: the free lengths, as text, CSV or JSON.
#include "options.h"

#include <QJsonArray>
#include <QJsonDocument>

int runGaps(const Options& asked, QString& out)
{
    const double maxMetres = asked.maxLength ? toMetres(asked, *asked.maxLength) : 100.0;
    const Options o = counting(asked, maxMetres);
    const double metresPerUnit = o.feet ? MetresPerFoot : 1.0;
    const std::vector<Gap> gaps = freeGaps(o.bands, o.velocityFactor, o.multiples, toMetres(o, o.minLength), maxMetres,
                                           o.minWidth, metresPerUnit);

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
        QJsonObject result{{QStringLiteral("inputs"), inputs}, {QStringLiteral("gaps"), list}};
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
        out += QString::fromStdString(gapsReport(gaps, query));
    }
    if (o.counterpoise)
        out += counterpoiseLines(o, o.format == QLatin1String("csv"));
    return 0;
}
