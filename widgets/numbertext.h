// Numbers as the chart's labels and the readout show them.
#pragma once

#include <QString>

// QString::number(value, format, precision): never the user's locale, so the separator is always
// ".". A value that rounds to zero is shown without a sign, never as "-0" or "-0.00".
inline QString numberText(double value, char format, int precision)
{
    QString text = QString::number(value, format, precision);
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0)
        text = QString::number(0.0, format, precision);
    return text;
}
