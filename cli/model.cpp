// longwire-cli model: the wire as it hangs, computed with NEC-2 (nec2c) for each ticked band; or a
// scan of |Z| over a range of lengths.
#include "commands.h"
#include "modelformats.h"

#include "chartexport.h"
#include "chartpicture.h"
#include "chartscale.h"
#include "scanpicture.h"
#include "swrpicture.h"
#include "swrreport.h"
#include "measured.h"
#include "necrun.h"

#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

[[noreturn]] void failModel(const std::string& problem)
{
    throw Failure{ExitOutput, QStringLiteral("model: %1").arg(QString::fromStdString(problem))};
}

// The sweep in --measured's file, or a usage failure that names the file and the fault.
Sweep measuredSweep(const Options& o)
{
    QString why;
    std::optional<Sweep> sweep = readSweepFile(o.measuredFile, &why);
    if (!sweep)
        failUsage(QStringLiteral("--measured: \"%1\": %2").arg(o.measuredFile, why));
    // A sweep that is no wire on these bands is refused before anything runs.
    if (const std::string no = sweepRefusal(*sweep, o.bands); !no.empty())
        failUsage(QStringLiteral("--measured: \"%1\": %2").arg(o.measuredFile, QString::fromStdString(no)));
    return std::move(*sweep);
}

// Every length's bands; fails with the first problem.
// With takeoff, the take-off pattern too (one length: its answer is large).
LengthsResult runLengths(const Options& o, const std::vector<double>& lengths, bool progress, bool takeoff = false)
{
    LengthsResult result = modelLengths(o.wire, o.bands, lengths, o.transformer, necRunOf(o, progress), 1, takeoff);
    if (result.refused)
        throw Failure{ExitUsage, QStringLiteral("model: %1").arg(QString::fromStdString(result.problem))};
    if (!result.problem.empty())
        failModel(result.problem);
    return result;
}

// A picture laid out by chart/, written as SVG or painted to PNG, all or nothing.
void writePicture(const Options& o, const Drawing& drawing);
void plotSwr(const Options& o, double length, const std::vector<BandResult>& views, const Sweep* measured);

int runOneLength(const Options& o, QString& text)
{
    const double asked = lengthArgument(o, MinModelMetres, MaxModelMetres, false);
    const double length = toMetres(o, asked);
    std::optional<Sweep> sweep;
    if (!o.measuredFile.isEmpty())
        sweep = measuredSweep(o);  // a bad file is refused before anything runs
    const std::vector<BandResult> views = runLengths(o, {length}, false, true).bands.front();
    LengthFit fit;
    if (sweep) {
        fit = measureWire(requestOf(o), *sweep, necRunOf(o, true));
        if (fit.refused)
            throw Failure{ExitUsage, QStringLiteral("model: %1").arg(QString::fromStdString(fit.problem))};
        if (!fit.problem.empty() && fit.problem.rfind(OutsideNec2, 0) != 0)
            failModel(fit.problem);
    }
    const QString fitWords = QString::fromStdString(fitText(fit, length, o.bands, o.feet));
    const QString measuredLine =
        sweep ? QString::fromStdString(measuredText(QFileInfo(o.measuredFile).fileName().toStdString(), *sweep, fit,
                                                    length, o.bands, o.feet, o.feedLine ? &*o.feedLine : nullptr))
              : QString();
    if (!o.plotFile.isEmpty())
        plotSwr(o, length, views, sweep ? &*sweep : nullptr);

    QTextStream out(&text);
    if (o.format == QLatin1String("json")) {
        out << modelJson(o, length, views, sweep ? &*sweep : nullptr, fit, fitWords);
        return 0;
    }
    if (o.format == QLatin1String("csv")) {
        out << modelCsv(o, length, views, measuredLine);
        return 0;
    }
    out << QString::fromStdString(modelReport(o.wire, length, o.bands, views, o.transformer, o.feet,
                                              planText(o).toStdString(), o.velocityFactor != 1,
                                              o.feedLine ? &*o.feedLine : nullptr));
    if (sweep)
        out << measuredLine << '\n';
    return 0;
}

// The scan as a chart, laid out by chart/, written as SVG or painted to PNG.
void plotScan(const Options& o, const std::vector<double>& lengths,
              const std::vector<std::vector<double>>& absZ)  // [band][length]
{
    ScanPicture scan;
    scan.lengths = lengths;
    scan.absZ = absZ;
    for (const BandLimits& b : o.bands)
        scan.bandLabels.push_back(bandLabel(b));
    // the rule's stretches, every multiple up to the scan's end
    for (const RedInterval& r :
         redIntervals(o.bands, o.velocityFactor, multiplesUpTo(o.bands, o.velocityFactor, lengths.back())))
        scan.red.emplace_back(r.lo, r.hi);
    scan.metresPerUnit = toMetres(o, 1);
    scan.unit = unitName(o).toStdString();
    scan.subtitle = "a wire " + hangingDescription(o.wire, o.transformer, o.feet);
    writePicture(o, scanDrawing(scan));
}

// The SWR of one length across each band, as a picture.
void plotSwr(const Options& o, double length, const std::vector<BandResult>& views, const Sweep* measured)
{
    writePicture(o, swrDrawing(swrPictureOf(o.wire, length, o.bands, views, o.transformer, o.feet,
                                            planText(o).toStdString(), measured, o.feedLine ? &*o.feedLine : nullptr)));
}

void writePicture(const Options& o, const Drawing& drawing)
{
    QString error;
    if (!writeDrawingFile(o.plotFile, drawing, &error))
        throw Failure{ExitOutput, QStringLiteral("model: cannot write \"%1\": %2").arg(o.plotFile, error)};
}

int runScan(const Options& o, QString& text)
{
    const std::vector<double> lengths = scanLengths(o.scan->first, o.scan->second, o.step);
    const LengthsResult result = runLengths(o, lengths, true);
    QTextStream out(&text);
    const std::size_t nb = o.bands.size();
    // A band NEC-2 cannot model at a length has no number there.
    const auto worstAt = [&](std::size_t li, std::size_t b) {
        const BandResult& r = result.bands[li][b];
        return r.modelled() ? r.worst : BandWorst{NAN, NAN};
    };
    if (!o.plotFile.isEmpty()) {
        std::vector<std::vector<double>> absZ(nb, std::vector<double>(lengths.size()));
        for (std::size_t li = 0; li < lengths.size(); ++li)
            for (std::size_t b = 0; b < nb; ++b)
                absZ[b][li] = worstAt(li, b).absZ;
        plotScan(o, lengths, absZ);
    }
    if (o.format == QLatin1String("json")) {
        QJsonArray rows;
        for (std::size_t li = 0; li < lengths.size(); ++li) {
            QJsonArray bands;
            for (std::size_t b = 0; b < nb; ++b) {
                const auto [z, swr] = worstAt(li, b);
                const BandResult& r = result.bands[li][b];
                QJsonObject band{{QStringLiteral("band"), QString::fromStdString(o.bands[b].name)}};
                if (r.modelled()) {
                    band[QStringLiteral("maxAbsZ")] = z;
                    band[QStringLiteral("worstSwr")] = jsonNumber(swr);
                    band[QStringLiteral("verdict")] = QLatin1String(verdictOf(swr));
                } else {
                    band[QStringLiteral("outside")] = QString::fromStdString(r.outside);
                }
                bands.append(band);
            }
            rows.append(
                QJsonObject{{QStringLiteral("length"), toUnit(o, lengths[li])}, {QStringLiteral("bands"), bands}});
        }
        out << QJsonDocument(QJsonObject{{QStringLiteral("schema"), JsonSchema},
                                         {QStringLiteral("inputs"), inputsJson(o)},
                                         {QStringLiteral("model"), stationJson(o)},
                                         {QStringLiteral("description"),
                                          QString::fromStdString(hangingDescription(o.wire, o.transformer, o.feet))},
                                         {QStringLiteral("scan"), rows}})
                   .toJson(QJsonDocument::Indented);
        return 0;
    }
    const bool csv = o.format == QLatin1String("csv");
    out << "# " << QString::fromStdString(scanHead(o.wire, o.transformer, o.feet, planText(o).toStdString())) << '\n';
    QStringList header{QStringLiteral("length_%1").arg(unitName(o))};
    for (const BandLimits& b : o.bands)
        header << QStringLiteral("absZ_%1").arg(QString::fromStdString(b.name))
               << QStringLiteral("swr_%1").arg(QString::fromStdString(b.name));
    QList<QStringList> rows;
    for (std::size_t li = 0; li < lengths.size(); ++li) {
        QStringList row{num(toUnit(o, lengths[li]), 3)};
        for (std::size_t b = 0; b < nb; ++b) {
            const auto [z, swr] = worstAt(li, b);
            if (std::isnan(z))
                row << QStringLiteral("-") << QStringLiteral("-");
            else
                row << num(z, 0) << (swr < 1000 ? num(swr, 1) : QStringLiteral(">999"));
        }
        rows << row;
    }
    if (csv) {
        out << header.join(QLatin1Char(',')) << '\n';
        for (const QStringList& r : rows)
            out << r.join(QLatin1Char(',')) << '\n';
    } else {
        out << table(header, rows);
    }
    return 0;
}

}  // namespace

int runModel(const Options& o, QString& out) { return o.scan ? runScan(o, out) : runOneLength(o, out); }
