// longwire-cli's answers for machines and for aligned text: the inputs and the station as JSON, a
// counterpoise's red stretches, columns.
#include "formats.h"

#include "stretches.h"

#include <QJsonArray>

QJsonObject stationJson(const Options& o)
{
    const WireModel& w = o.wire;
    const char* groundModel = w.ground.kind == Ground::FreeSpace ? "free space"
                              : w.ground.kind == Ground::Perfect ? "perfect"
                                                                 : "real";
    QJsonObject ground{{QStringLiteral("model"), QLatin1String(groundModel)}};
    if (w.ground.kind == Ground::Real) {
        ground[QStringLiteral("permittivity")] = w.ground.permittivity;
        ground[QStringLiteral("conductivitySPerM")] = w.ground.conductivity;
    }
    QJsonValue line;
    if (o.feedLine)
        line = QJsonObject{{QStringLiteral("length"), toUnit(o, o.feedLine->lengthMetres)},
                           {QStringLiteral("lossDbPer100mAt10MHz"), o.feedLine->lossDbPer100m},
                           {QStringLiteral("velocityFactor"), o.feedLine->velocityFactor},
                           {QStringLiteral("name"), o.feedLine->name.empty()
                                                        ? QJsonValue()
                                                        : QJsonValue(QString::fromStdString(o.feedLine->name))}};
    return QJsonObject{
        {QStringLiteral("height"), toUnit(o, w.height)},
        {QStringLiteral("feed"), w.feed == WireModel::End ? QStringLiteral("end") : QStringLiteral("ground")},
        {QStringLiteral("downLead"), toUnit(o, w.downLead)},
        {QStringLiteral("counterpoise"), toUnit(o, w.counterpoise)},
        {QStringLiteral("counterpoiseHeight"), toUnit(o, w.counterpoiseHeight.value_or(w.feedHeight()))},
        {QStringLiteral("wireDiameterMm"), w.wireDiameter * 1000},
        {QStringLiteral("ground"), ground},
        {QStringLiteral("transformer"), QStringLiteral("%1:1").arg(o.transformer)},
        {QStringLiteral("feedline"), line}};
}

QJsonObject inputsJson(const Options& o)
{
    QJsonArray bands;
    for (const BandLimits& b : o.bands)
        bands.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(b.name)},
                                 {QStringLiteral("lowMHz"), toDouble(b.startf)},
                                 {QStringLiteral("highMHz"), toDouble(b.stopf)}});
    return QJsonObject{
        {QStringLiteral("plan"), o.plan},
        {QStringLiteral("bands"), bands},
        {QStringLiteral("unit"), unitName(o)},
        {QStringLiteral("velocityFactor"), toDouble(o.velocityFactor)},
        {QStringLiteral("multiples"), o.allMultiples ? QJsonValue(QStringLiteral("all")) : QJsonValue(o.multiples)},
        {QStringLiteral("halfWavesCounted"), QJsonArray{1, o.multiples}}};
}

// Aligned columns: numbers right-aligned, and with textFirst the first column left-aligned.
QString table(const QStringList& header, const QList<QStringList>& rows, bool textFirst)
{
    const auto strings = [](const QStringList& cells) {
        std::vector<std::string> out;
        for (const QString& c : cells)
            out.push_back(c.toStdString());
        return out;
    };
    std::vector<std::vector<std::string>> body;
    for (const QStringList& r : rows)
        body.push_back(strings(r));
    return QString::fromStdString(textTable(strings(header), body, textFirst));
}

QJsonValue counterpoiseJson(const Options& o)
{
    QJsonArray list;
    for (const RedInterval& r : counterpoiseStretches(*o.counterpoise, o.bands, o.velocityFactor))
        list.append(QJsonObject{{QStringLiteral("band"), QString::fromStdString(o.bands[r.band].name)},
                                {QStringLiteral("multiple"), r.multiple},
                                {QStringLiteral("start"), toUnit(o, r.lo)},
                                {QStringLiteral("end"), toUnit(o, r.hi)}});
    return QJsonObject{{QStringLiteral("length"), toUnit(o, *o.counterpoise)},
                       {QStringLiteral("marginPercent"), CounterpoiseMargin * 100},
                       {QStringLiteral("redStretches"), list}};
}

QString counterpoiseLines(const Options& o, bool csv)
{
    const std::string text =
        counterpoiseText(*o.counterpoise, counterpoiseStretches(*o.counterpoise, o.bands, o.velocityFactor), o.bands,
                         unitName(o).toStdString());
    QString lines = QString::fromStdString(text);
    if (csv)
        lines = QStringLiteral("# ") + lines.trimmed().replace(QLatin1Char('\n'), QStringLiteral("\n# ")) +
                QLatin1Char('\n');
    return lines;
}
