#include "store/fichetrash.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/filehelpers.h"

bool discardFicheFile(AppState &app, const QString &path)
{
    if (!mayDeleteFile(path))
        return false;
    // A trash that cannot take it (none on that file system, a full disk)
    // leaves the file where it was: it is then removed, as before there was
    // a trash to go to.
    return app.platform.moveToTrash(resolveFileName(path)) || deleteFile(path);
}
