#pragma once

#include "about/feuille2.h"
#include "testsupport.h"
#include "window/app/notecollection.h"
#include "window/commands/notecommands.h"
#include "window/note/feuille1.h"

#include <QApplication>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

// A note collection whose windows stay objects after their close (the test
// reads them), each handed to the test as it is made.
class TrackingCollection : public NoteCollection {
public:
    TrackingCollection(AppState &app, std::function<Feuille1 *(Feuille1 *)> track)
        : NoteCollection(app), m_track(std::move(track))
    {
    }

protected:
    Feuille1 *constructNote() override { return m_track(NoteCollection::constructNote()); }

private:
    std::function<Feuille1 *(Feuille1 *)> m_track;
};

// Real note windows on the offscreen platform, in a fresh program state.
// Windows made here are destroyed at the end of the test.
class WindowFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        notes = trackingCollection(*app);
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
            else if (auto *about = qobject_cast<feuille2 *>(top.data()); about && notes->windows().contains(about))
                delete about;
        }
        for (auto &w : m_windows)
            delete w.data();
        m_windows.clear();
        QApplication::processEvents();
        notes.reset();
        AppFixture::TearDown();
    }

    void startFrom(const ProgramPlace &place) override
    {
        notes.reset();
        AppFixture::startFrom(place);
        notes = trackingCollection(*app);
    }

    // A collection for the given program state whose windows this test
    // tracks.
    std::unique_ptr<NoteCollection> trackingCollection(AppState &state)
    {
        return std::make_unique<TrackingCollection>(state, [this](Feuille1 *w) { return track(w); });
    }

    // A note window of the collection: the first runs the program's
    // start-up sequence and is the start-up window, each later one is made
    // as a command makes a new note window.
    Feuille1 *loadNote() { return notes->windows().count() == 0 ? notes->start() : notes->createNote(); }

    // A note window as the collection makes one (its keys on), shown.
    Feuille1 *loadedWindow()
    {
        auto *w = loadNote();
        w->show();
        QApplication::processEvents();
        return w;
    }

    // Where the program looks for its help file.
    QString helpFile() const { return path(QStringLiteral("pinvelo.HLP")); }

    // The note windows loaded, the About window left out.
    int noteWindowCount() const
    {
        int n = 0;
        for (QWidget *w : notes->windows().snapshot())
            n += qobject_cast<feuille2 *>(w) ? 0 : 1;
        return n;
    }

    // A note window as the class makes it, adopted by the collection as the
    // program adopts the windows it makes, with none of the set-up a new
    // note gets (no caption, no key preview, no text from a file).
    Feuille1 *bareWindow()
    {
        auto *w = track(new Feuille1(*app));
        notes->adopt(*w);
        return w;
    }

    // A note window with its commands and menus but made outside any
    // collection: it has no other note to act on.
    Feuille1 *strayWindow()
    {
        auto *w = track(new Feuille1(*app));
        NoteCommands::attachTo(*app, *w, nullptr);
        return w;
    }

    Feuille1 *track(Feuille1 *w)
    {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        m_windows.emplace_back(w);
        return w;
    }

    std::unique_ptr<NoteCollection> notes;
    std::vector<QPointer<Feuille1>> m_windows;
};
