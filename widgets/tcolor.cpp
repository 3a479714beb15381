/*
 * Turns a colour value into a QColor: one with the top bit set goes through paletteRoleOf to the
 * palette passed in, any other is split into its three low bytes.
 */
#include "tcolor.h"

QPalette::ColorRole paletteRoleOf(TColor color)
{
    switch (color) {
    case clBtnFace: return QPalette::Window;  // face of dialogs and buttons: the form's own background
    case clWindowText: return QPalette::WindowText;
    case clWindow: return QPalette::Base;
    case clBtnText: return QPalette::ButtonText;
    case clBtnShadow: return QPalette::Mid;
    case clBtnHighlight: return QPalette::Light;
    default: return QPalette::NoRole;
    }
}

QColor toQColor(TColor color, const QPalette& palette)
{
    if (color & clSystemColor) {
        const QPalette::ColorRole role = paletteRoleOf(color);
        return role == QPalette::NoRole ? QColor(Qt::black) : palette.color(role);
    }
    // 0xC08040 gives red 64, green 128 and blue 192.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
