// Colour values as the window's settings give them: 0x00BBGGRR, red in the low byte, so 255 is
// pure red. Values with the top bit set name a desktop colour, resolved against the palette at
// paint time so that the controls follow the desktop's theme.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0x0000FF;

inline constexpr TColor clSystemColor = 0x80000000;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;

// The palette role a desktop colour stands for, or NoRole for a fixed colour or an unknown one.
QPalette::ColorRole paletteRoleOf(TColor color);

// A fixed colour as it stands; a desktop colour from the palette (unknown ones as black).
QColor toQColor(TColor color, const QPalette& palette);
