// longwire-cli model's answer for one length as JSON and as CSV.
#include "modelformats.h"

#include "measured.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>

QJsonValue jsonNumber(double v) { return std::isfinite(v) ? QJsonValue(v) : QJsonValue(); }

namespace {

// The line the sweep reads as taken through: its length at the velocity factor it is given in
// (the line given's where the sweep refuses it, else coax's usual 0.66), and its matched loss one
// way at 10 MHz; null where none shows.
QJsonValue lineReadJson(const Options& o, const LengthFit& fit)
{
    if (!fit.lineFound)
        return QJsonValue();
    const double vf = o.feedLine ? o.feedLine->velocityFactor : AssumedVelocityFactor;
    return QJsonObject{{QStringLiteral("length"), toUnit(o, fit.lineFound->lengthAt(vf))},
                       {QStringLiteral("velocityFactor"), vf},
                       {QStringLiteral("lossDbAt10MHz"), fit.lineFound->lossDbAt10MHz()}};
}

}  // namespace

QByteArray modelJson(const Options& o, double length, const std::vector<BandResult>& views, const Sweep* sweep,
                     const LengthFit& fit, const QString& fitWords)
{
    QJsonArray bands;
    for (std::size_t b = 0; b < o.bands.size(); ++b) {
        const BandResult& v = views[b];
        QJsonObject band{{QStringLiteral("band"), QString::fromStdString(o.bands[b].name)}};
        if (!v.modelled()) {
            band[QStringLiteral("outside")] = QString::fromStdString(v.outside);
            bands.append(band);
            continue;
        }
        QJsonArray points;
        for (const FeedImpedance& z : v.samples)
            points.append(QJsonObject{{QStringLiteral("MHz"), z.frequencyMHz},
                                      {QStringLiteral("R"), z.resistance},
                                      {QStringLiteral("X"), z.reactance},
                                      {QStringLiteral("absZ"), magnitude(z)},
                                      {QStringLiteral("swr"), jsonNumber(swrThrough(z, o.transformer))}});
        band[QStringLiteral("segments")] = v.deck.segments;
        band[QStringLiteral("ground")] = QLatin1String(groundModelText(v.deck.ground));
        band[QStringLiteral("points")] = points;
        band[QStringLiteral("worstSwr")] = jsonNumber(v.worst.swr);
        band[QStringLiteral("worstMHz")] = v.worstAt.frequencyMHz;
        band[QStringLiteral("maxAbsZ")] = v.worst.absZ;
        band[QStringLiteral("efficiency")] = v.efficiency ? QJsonValue(*v.efficiency) : QJsonValue();
        band[QStringLiteral("takeoffDeg")] = v.takeoff ? QJsonValue(v.takeoff->elevationDeg) : QJsonValue();
        band[QStringLiteral("gainDbi")] = v.takeoff ? QJsonValue(v.takeoff->gainDbi) : QJsonValue();
        band[QStringLiteral("verdict")] = QLatin1String(verdictOf(v.worst.swr));
        if (o.feedLine) {
            const AtRadio radio = worstAtRadio(v.samples, o.transformer, *o.feedLine);
            band[QStringLiteral("swrAtRadio")] = jsonNumber(radio.swr);
            band[QStringLiteral("swrAtRadioMHz")] = radio.mhz;
            band[QStringLiteral("lineLossDb")] = jsonNumber(radio.lossDb);
        }
        if (!v.deck.approximation.empty())
            band[QStringLiteral("approximate")] = QString::fromStdString(v.deck.approximation);
        bands.append(band);
    }
    QJsonObject model = stationJson(o);
    model[QStringLiteral("unit")] = unitName(o);
    model[QStringLiteral("length")] = toUnit(o, length);
    model[QStringLiteral("thresholds")] =
        QJsonObject{{QStringLiteral("easyBelow"), EasySwr}, {QStringLiteral("tunerUpTo"), TunerSwr}};
    QJsonObject all{{QStringLiteral("schema"), JsonSchema},
                    {QStringLiteral("inputs"), inputsJson(o)},
                    {QStringLiteral("model"), model},
                    {QStringLiteral("bands"), bands}};
    if (sweep) {
        QJsonArray points;
        for (std::size_t i = 0; i < sweep->mhz.size(); ++i)
            points.append(QJsonObject{{QStringLiteral("MHz"), sweep->mhz[i]},
                                      {QStringLiteral("swr"), jsonNumber(swrOfGamma(sweep->gamma[i]))}});
        QJsonArray flags;
        for (const FitFlag& f : fit.flags)
            flags.append(QJsonObject{{QStringLiteral("key"), QString::fromStdString(f.key)},
                                     {QStringLiteral("text"), QString::fromStdString(f.text)}});
        all[QStringLiteral("measured")] = QJsonObject{
            {QStringLiteral("file"), o.measuredFile},
            {QStringLiteral("points"), points},
            {QStringLiteral("fitted"), int(fit.points)},
            {QStringLiteral("fitLength"), fit.metres ? QJsonValue(toUnit(o, *fit.metres)) : QJsonValue()},
            {QStringLiteral("target"),
             fit.target ? QJsonValue(toUnit(o, fit.keep ? *fit.metres : fit.target->length)) : QJsonValue()},
            {QStringLiteral("trim"), fit.target && fit.metres
                                         ? QJsonValue(fit.keep ? 0.0 : toUnit(o, fit.target->length - *fit.metres))
                                         : QJsonValue()},
            {QStringLiteral("flags"), flags},
            {QStringLiteral("rms"), fit.metres ? QJsonValue(fit.rms) : QJsonValue()},
            {QStringLiteral("rmsAsGiven"), fit.metres ? QJsonValue(fit.rmsGiven) : QJsonValue()},
            {QStringLiteral("searchedFrom"), toUnit(o, fit.searchedFrom)},
            {QStringLiteral("searchedTo"), toUnit(o, fit.searchedTo)},
            {QStringLiteral("lineRead"), lineReadJson(o, fit)},
            {QStringLiteral("words"), fitWords}};
    }
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}

QString modelCsv(const Options& o, double length, const std::vector<BandResult>& views, const QString& measuredLine)
{
    QString text;
    QTextStream out(&text);
    out << "# " << QString::fromStdString(wireDescription(o.wire, length, o.transformer, o.feet)) << '\n';
    for (std::size_t b = 0; b < o.bands.size(); ++b)
        if (!views[b].modelled())
            out << "# " << QString::fromStdString(bandLabel(o.bands[b])) << ": "
                << QString::fromStdString(views[b].outside) << '\n';
    if (!measuredLine.isEmpty())
        out << "# " << measuredLine << '\n';
    out << "band,MHz,R_ohm,X_ohm,absZ_ohm,swr,verdict,efficiency,takeoff_deg,gain_dbi,ground"
        << (o.feedLine ? ",swr_at_radio,line_loss_db" : "") << '\n';
    for (std::size_t b = 0; b < o.bands.size(); ++b) {
        const BandResult& v = views[b];
        for (const FeedImpedance& z : v.samples) {
            const double swr = swrThrough(z, o.transformer);
            out << QString::fromStdString(o.bands[b].name) << ',' << num(z.frequencyMHz, 4) << ','
                << num(z.resistance, 2) << ',' << num(z.reactance, 2) << ',' << num(magnitude(z), 2) << ','
                << num(swr, 2) << ',' << verdictOf(v.worst.swr) << ','
                << (v.efficiency ? num(*v.efficiency, 3) : QString()) << ','
                << (v.takeoff ? QString::number(v.takeoff->elevationDeg) : QString()) << ','
                << (v.takeoff ? num(v.takeoff->gainDbi, 2) : QString()) << ',' << groundModelText(v.deck.ground);
            if (o.feedLine) {
                // |gamma| at the transformer from its SWR; an infinite SWR reflects everything.
                const double gamma = std::isfinite(swr) ? (swr - 1) / (swr + 1) : 1.0;
                out << ',' << num(swrAtRadio(z, o.transformer, *o.feedLine), 2) << ','
                    << num(lineLossDb(gamma, *o.feedLine, z.frequencyMHz), 3);
            }
            out << '\n';
        }
    }
    return text;
}
