#include "store/fichechanges.h"

#include "text/textrules.h"

#include "shell/appstate.h"
#include "shell/filehelpers.h"
#include "store/fichefiles.h"
#include "store/ficherestore.h"
#include "store/ficheview.h"
#include "store/notefile.h"


QString shownFilePath(const AppState &app, const FicheView &window)
{
    return window.noteFile().path(app.place.folder());
}

FicheFileLook lookAtShownFile(AppState &app, FicheView &window)
{
    FicheFileLook look;
    const QString path = shownFilePath(app, window);
    const NoteFile file = window.noteFile();
    const FileIdentity remembered = file.identity();
    if (path.isEmpty() || !remembered.known() || !remembered.isOf(path) || file.unreadable())
        return look;
    if (statIdentity(path).sameStat(remembered))
        return look;
    if (!readFicheFileQuietly(path, &look.text, &look.identity)) {
        // Still a file, but unreadable this time (a right taken away for a
        // moment): not gone; the next look tells.
        if (look.identity.kind == FileIdentity::Kind::File)
            return FicheFileLook{};
        look.state = FicheFileLook::State::Gone;
        return look;
    }
    if (!look.identity.hash.isEmpty() && look.identity.hash == remembered.hash) {
        // The same bytes under a new inode or time: nothing to show, but the
        // file is remembered as it is now.
        rememberFicheFile(app, &window, path, look.identity);
        return FicheFileLook{};
    }
    look.state = FicheFileLook::State::Changed;
    return look;
}

void takeShownFile(AppState &app, FicheView &window, const FicheFileLook &look)
{
    rememberFicheFile(app, &window, shownFilePath(app, window), look.identity);
}

QStringList appearedFicheFiles(AppState &app, const FicheFactory &fiches)
{
    if (!enterAppDir(app))
        return {};
    const QStringList shown = shownFicheFiles(fiches);
    QStringList appeared;
    const QStringList names = listMatching(app.place.folder(), NoteFile::mask());
    for (const QString &listed : names) {
        const QString name = TextRules::trimSpaces(listed);
        if (shown.contains(name.toUpper()))
            continue;
        const auto known = app.knownFiles.constFind(name.toUpper());
        if (known != app.knownFiles.constEnd()) {
            if (statIdentity(app.place.folder() + name).sameStat(*known))
                continue;
            // Touched, or put back, with the bytes we left: nothing new.
            const FileIdentity now = fileIdentityOf(app.place.folder() + name);
            if (now.kind == FileIdentity::Kind::File && now.hash == known->hash) {
                rememberFicheFile(app, nullptr, app.place.folder() + name, now);
                continue;
            }
        }
        appeared.append(name);
    }
    return appeared;
}
