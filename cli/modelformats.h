// longwire-cli model's answer for one length in the formats made for machines: JSON (the inputs, the
// wire as modelled, each band's samples and verdict, and with a sweep its points and the fit) and
// CSV (a row per sample, the head and the bands not modelled as # lines).
#pragma once

#include "measured.h"
#include "formats.h"
#include "options.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <vector>

// A number for JSON: null where it is not finite.
QJsonValue jsonNumber(double v);

QByteArray modelJson(const Options& o, double length, const std::vector<BandResult>& views, const Sweep* sweep,
                     const LengthFit& fit, const QString& fitWords);
// measuredLine: the sweep's line, or empty without one.
QString modelCsv(const Options& o, double length, const std::vector<BandResult>& views, const QString& measuredLine);
