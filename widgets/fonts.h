#pragma once

#include <thread>

// Makes the window's font, Tahoma, available to Qt. Linux desktops rarely have it under that name,
// and the usual substitute is wider, so the band captions would no longer fit their boxes. Debian's
// fonts-wine ships a Tahoma with the same metrics in a folder fontconfig does not index; it is
// registered with the application from there. Call after the application object exists and before
// the window is created. Returns whether a font named Tahoma is available afterwards.
bool ensureTahoma();

// Loads the system's font configuration on a thread of its own from construction on. Parsing its
// files takes about as long as everything else the program does before its first paint, and it
// needs no display, so it runs while the application connects to one. wait() joins the thread; so
// does the destructor. Fontconfig's own start is thread-safe: should Qt ask for it meanwhile, one
// of the two loads wins and nothing is lost. Where there is no fontconfig, this does nothing.
class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload() { wait(); }
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    void wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};
