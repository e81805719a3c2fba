// The commands that act on several windows: new note, the window menu,
// quit all and destroy all.
#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/iniaccess.h"
#include "window/tagline.h"
#include "store/fichefiles.h"
#include "store/ficherestore.h"
#include "store/rescue.h"
#include "window/feuille1.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// The other note windows: loaded, neither this one nor the About window.
QList<Feuille1 *> otherNotes(AppState &app, const Feuille1 *self)
{
    QList<Feuille1 *> list;
    for (LoadedWindow *w : app.windows.snapshot()) {
        auto *note = dynamic_cast<Feuille1 *>(w);
        if (note && note != self)
            list.append(note);
    }
    return list;
}

// Tells the user that these notes could be neither stored nor rescued, so
// their windows stay open.
QString unrescuedMessage(const QList<Feuille1 *> &notes, const QString &crLf)
{
    QStringList names;
    for (const Feuille1 *note : notes)
        names.append(QStringLiteral("« ") + note->caption() + QStringLiteral(" »"));
    if (notes.size() == 1)
        return QStringLiteral("Le texte de la fiche ") + names.first()
            + QStringLiteral(" n'a pu être enregistré ni mis à l'abri dans un fichier de secours.") + crLf
            + QStringLiteral("Sa fenêtre reste ouverte : copiez son texte ailleurs avant de quitter.");
    return QStringLiteral("Le texte des fiches ") + names.join(QStringLiteral(", "))
        + QStringLiteral(" n'a pu être enregistré ni mis à l'abri dans un fichier de secours.") + crLf
        + QStringLiteral("Leurs fenêtres restent ouvertes : copiez leur texte ailleurs avant de quitter.");
}

} // namespace

void Feuille1::newFiche()
{
    m_app.ficheSlots.clear();
    // Through the program's own way of making note windows, as the restore does.
    auto *w = m_app.createFiche ? dynamic_cast<Feuille1 *>(m_app.createFiche()) : createLoaded(m_app);
    if (!w)
        return;
    m_app.ficheSlots.append(QPointer<QWidget>(w));
    w->setTopTwips(topTwips() + 200);
    w->setLeftTwips(leftTwips() + 200);
    w->setCaption(m_app.baseName() + QLatin1Char(' ') + QString::number(m_app.windowCounter));
    m_app.windowCounter += 1;
    w->layoutFiche();
    w->show();
    w->focusText();
}

bool Feuille1::windowCommandAllowed(Command command, CommandPath path)
{
    const bool key = path == CommandPath::Key;
    const QList<Feuille1 *> others = otherNotes(m_app, this);
    int minimized = 0;
    for (Feuille1 *w : others)
        if (w->isMinimized())
            ++minimized;
    switch (command) {
    case Command::MinimizeOthers:
        return minimized < others.size();
    case Command::RestoreMinimized:
        // The key counts this window too; the menu's item cannot be chosen
        // from a minimized window anyway.
        return minimized > 0 || (key && isMinimized());
    case Command::CloseOthers:
        return m_app.windows.count() > 1;
    case Command::ReloadClosed: {
        // The reload tests this itself: for the key, one listing of the
        // folder is enough.
        if (key)
            return true;
        const int files = countFicheFiles(m_app);
        return files > 0 && countOpenFiches(m_app) < files;
    }
    default:
        return true;
    }
}

void Feuille1::runWindowCommand(Command command)
{
    switch (command) {
    case Command::MinimizeOthers:
        for (Feuille1 *w : otherNotes(m_app, this))
            if (!w->isMinimized())
                w->setWindowState((w->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        focusText();
        break;
    case Command::RestoreMinimized: {
        bool restored = false;
        for (Feuille1 *w : otherNotes(m_app, nullptr)) {
            if (w->isMinimized()) {
                w->setWindowState(Qt::WindowNoState);
                restored = true;
            }
        }
        // The window manager activates each window it shows again, once this
        // handler is done, and so does a restored note kept always visible.
        // Asked for after theirs, this window's activation comes last: the
        // keys typed next stay in the note the command ran in.
        if (restored)
            activateWindow();
        focusText();
        break;
    }
    case Command::CloseOthers:
        closeOthersTogether(nullptr);
        break;
    case Command::ReloadClosed:
        reloadClosedFiches(m_app, *this);
        break;
    case Command::AlwaysVisible:
        setAlwaysVisibleChecked(!alwaysVisibleChecked());
        if (alwaysVisibleChecked())
            setTopMost();
        else
            clearTopMost();
        break;
    default:
        break;
    }
}

void Feuille1::closeOthersTogether(const std::function<void(Feuille1 *)> &beforeClose)
{
    // Their sections go into one write of the settings file.
    const IniWriteBatch batch(m_app);
    // Each close takes a window out of the collection: work from a copy.
    const QList<LoadedWindow *> snapshot = m_app.windows.snapshot();
    for (LoadedWindow *w : snapshot) {
        if (!w || w == this || !m_app.windows.contains(w))
            continue;
        if (beforeClose && !w->isAboutWindow()) {
            if (auto *note = dynamic_cast<Feuille1 *>(w))
                beforeClose(note);
        }
        w->asWidget()->close();
    }
}

void Feuille1::quitAll()
{
    quitStoringEverything(false);
}

void Feuille1::quitAllUnattended()
{
    quitStoringEverything(true);
}

void Feuille1::quitStoringEverything(bool unattended)
{
    AppState &app = m_app;
    if (unattended)
        app.platform.stopWaitingForAnswers();
    closeOthersTogether(nullptr);
    const bool othersStayed = app.windows.count() > 1;
    // Outside the batch: the last window's close ends the program at once.
    close();
    if (!othersStayed && m_tag == QLatin1String("OK"))
        return; // its close ended the program
    // Every window still loaded is a note whose text could not be stored:
    // its close kept it open. Quitting must not wait for a disk that may
    // never take the text, nor lose it: it goes to a rescue file.
    QList<Feuille1 *> unrescued;
    for (Feuille1 *note : otherNotes(app, nullptr)) {
        if (rescueNoteText(app, *note).isEmpty())
            unrescued.append(note);
    }
    app.platform.setDefaultPointer();
    if (!unrescued.isEmpty() && !unattended) {
        // The user is here: the window holding the text is the last copy
        // of it, and it stays.
        app.platform.messageBox(unrescuedMessage(unrescued, app.crLf), MsgBox::StyleExclamation, app.baseName());
        return;
    }
    app.platform.endProgram();
}

void Feuille1::destroyAllFiches()
{
    const int answer = m_app.platform.messageBox(
        QStringLiteral("Vous voulez vraiment") + m_app.crLf + QStringLiteral("détruire toutes les fiches ?"),
        MsgBox::StyleYesNo | MsgBox::StyleExclamation | MsgBox::StyleDefaultButton2, m_app.baseName());
    if (answer == MsgBox::No)
        return;
    closeOthersTogether([](Feuille1 *note) { note->Texte1->setPlainText(QString()); });
    Texte1->setPlainText(QString());
    close();
}
