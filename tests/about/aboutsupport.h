#pragma once

#include "about/feuille2.h"
#include "shell/appstate.h"

#include <QApplication>
#include <QPointer>

#include <vector>

// The About window on top of a fixture that holds a program state (`app`):
// the About tests alone, and those of the About window among note windows.
// Every About window opened here is destroyed at the end of the test.
template <class Fixture>
class AboutFixture : public Fixture {
protected:
    void TearDown() override
    {
        for (auto &w : m_abouts)
            delete w.data();
        m_abouts.clear();
        Fixture::TearDown();
    }

    // How the window is loaded: alone here; the window tests load it through
    // the note collection, which decides when the program ends.
    virtual feuille2 *loadAbout() { return feuille2::loadAbout(*this->app); }

    feuille2 *openAbout()
    {
        feuille2 *about = loadAbout();
        m_abouts.emplace_back(about);
        return about;
    }

    int aboutWindowsLoaded() const
    {
        int n = 0;
        for (LoadedWindow *w : this->app->windows.snapshot())
            if (w && w->isAboutWindow())
                ++n;
        return n;
    }

    // Lets a window closed with "delete on close" go away.
    static void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::vector<QPointer<feuille2>> m_abouts;
};
