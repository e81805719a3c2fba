#include "window/app/folderwatch.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/filehelpers.h"
#include "store/fichechanges.h"
#include "store/fichefiles.h"
#include "store/notefile.h"
#include "window/app/notecollection.h"
#include "window/note/feuille1.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

constexpr int kQuietMs = 150;// a burst is over after this much silence
constexpr int kLongestWaitMs = 1000; // a burst that goes on is looked at anyway

// The folder's path as the watcher takes it (no trailing "/").
QString folderOf(const AppState &app)
{
    QString dir = app.place.folder();
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

} // namespace

FolderWatch::FolderWatch(NoteCollection &notes) : m_notes(notes)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &FolderWatch::lookNow);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::changeReported);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FolderWatch::changeReported);
}

void FolderWatch::start()
{
    const AppState &app = m_notes.app();
    m_watcher.addPath(folderOf(app));
    watchNoteFiles();
}

void FolderWatch::changeReported()
{
    if (!m_firstUnhandled.isValid())
        m_firstUnhandled.start();
    // Each report restarts the quiet moment, until the longest wait is up.
    if (m_firstUnhandled.elapsed() < kLongestWaitMs || !m_quiet.isActive())
        m_quiet.start();
}

// The folder reports entries made, removed and renamed; a file rewritten in
// place only reports to a watch on the file itself. A file replaced by a
// rename is a new file to watch.
//
// The system watches only a file the program may read, and the watcher
// says so on the error output for each one it is refused; a desktop
// program prints nothing in normal use, and an unreadable note is a case
// the notes handle already. Such a file is left to the folder's watch: a
// change of its rights is reported there, and the next look watches it.
void FolderWatch::watchNoteFiles()
{
    const AppState &app = m_notes.app();
    const QStringList watched = m_watcher.files();
    QStringList wanted;
    for (const QString &name : listMatching(app.place.folder(), NoteFile::mask())) {
        const QString path = app.place.folder() + name;
        if (QFileInfo(path).isReadable())
            wanted.append(path);
    }
    QStringList gone;
    for (const QString &path : watched)
        if (!wanted.contains(path))
            gone.append(path);
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString &path : wanted)
        if (!watched.contains(path))
            added.append(path);
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

void FolderWatch::lookNow()
{
    AppState &app = m_notes.app();
    // Not in the middle of something: a box waiting for an answer runs the
    // events of its own, and a store or a restore may be half done there.
    if (m_looking || QApplication::activeModalWidget() || app.platform.busyPointerShown()) {
        m_quiet.start();
        return;
    }
    m_looking = true;
    m_firstUnhandled.invalidate();
    m_quiet.stop();
    // A rename onto a watched name ends that name's watch: watch again
    // before looking, so a change made during the look is reported.
    watchNoteFiles();

    QList<QPointer<Feuille1>> toClose;
    for (Feuille1 *note : m_notes.notes()) {
        // A note with edits of its own keeps them: its store keeps both.
        if (note->isDirty())
            continue;
        const FicheFileLook look = lookAtShownFile(app, *note);
        if (look.state == FicheFileLook::State::Same)
            continue;
        if (look.state == FicheFileLook::State::Changed) {
            note->showTextFromElsewhere(look.text);
            takeShownFile(app, *note, look);
        } else {
            forgetFicheFile(app, shownFilePath(app, *note));
            toClose.append(note);
        }
    }

    const QStringList appeared = appearedFicheFiles(app, m_notes);
    m_looking = false;

    for (const QPointer<Feuille1> &note : toClose) {
        if (note)
            m_notes.closeWithoutStoring(*note);
    }
    if (!appeared.isEmpty())
        m_notes.openAppeared(appeared);
}
