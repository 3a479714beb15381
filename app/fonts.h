#pragma once

// Makes the window's font, Tahoma, available to Qt. Linux desktops rarely have it under that name,
// and the usual substitute is wider, so the band captions would no longer fit their boxes. Debian's
// fonts-wine ships a Tahoma with the same metrics in a folder fontconfig does not index; it is
// registered with the application from there. Call after the application object exists and before
// the window is created. Returns whether a font named Tahoma is available afterwards.
bool ensureTahoma();
