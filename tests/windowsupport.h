#pragma once

#include "testsupport.h"
#include "about/feuille2.h"
#include "window/feuille1.h"

#include <QApplication>
#include <QPointer>

#include <vector>

// Real note windows on the offscreen platform, in a fresh program state.
// Windows made here are destroyed at the end of the test.
class WindowFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app->createFiche = [this]() -> LoadedWindow * { return track(Feuille1::createLoaded(*app)); };
    }
    void TearDown() override
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // Commands make windows of their own (new notes, the About window):
        // they go with this test's program state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QPointer<QWidget>> tops;
        for (QWidget *top : QApplication::topLevelWidgets())
            tops.append(top);
        for (const QPointer<QWidget> &top : tops) {
            if (auto *note = qobject_cast<Feuille1 *>(top.data()); note && &note->app() == app.get())
                delete note;
            else if (auto *about = qobject_cast<feuille2 *>(top.data()); about && app->windows.contains(about))
                delete about;
        }
        for (auto &w : m_windows)
            delete w.data();
        m_windows.clear();
        QApplication::processEvents();
        AppFixture::TearDown();
    }

    // A note window as the class makes it, added to the loaded windows, with
    // no Load handling run.
    Feuille1 *bareWindow()
    {
        auto *w = track(new Feuille1(*app));
        app->windows.add(w);
        return w;
    }

    Feuille1 *track(Feuille1 *w)
    {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        m_windows.emplace_back(w);
        return w;
    }

    std::vector<QPointer<Feuille1>> m_windows;
};
