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

    // How the window is loaded: alone here, as its owner would (made, then
    // its Load handling); the window tests load it through the note
    // collection, which keeps it among its windows and decides when the
    // program ends.
    virtual feuille2 *loadAbout()
    {
        auto *about = new feuille2(*this->app);
        about->load();
        return about;
    }

    feuille2 *openAbout()
    {
        feuille2 *about = loadAbout();
        m_abouts.emplace_back(about);
        return about;
    }

    // Alone, the About windows shown; among notes, those the collection
    // holds.
    virtual int aboutWindowsLoaded() const
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<feuille2 *>(w) && w->isVisible())
                ++n;
        return n;
    }

    // Lets a window closed with "delete on close" go away.
    static void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::vector<QPointer<feuille2>> m_abouts;
};
