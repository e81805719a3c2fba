// Runs the program's own storing code, without a display, for the write-order
// proof (check_write_order.py), which records its file-system calls.
//
//   pinvelo_write_order run <notes folder>
//       Starts on the folder (made by the checker, with PINVL1.TXT and a
//       read-only PINVL2.TXT) and goes through every way the program puts a
//       text on the disk: journal entries written, a note saved now, a new
//       note closed, a note that cannot be stored rescued at the quit, every
//       note stored at the quit. After each step that makes a text safe it
//       prints "@@SAFE <note> <text as UTF-8 in hex>": from there on, a
//       crash must not lose that text.
//   pinvelo_write_order recover <notes folder>
//       For each line "start" on its input, starts the program on the folder
//       as it is now, as the next start after a crash would (restore, the
//       journal brought back), prints what the user then has as one line of
//       JSON (each note window's text, each rescue file's text), and closes
//       everything without storing. Ends at the end of its input.
//
// The note files and the settings file are in the notes folder, the journal
// and the rescue files in the scripted platform's state folders under it.

#include "platform/scriptedplatform.h"
#include "shell/appstate.h"
#include "store/journal.h"
#include "window/app/notecollection.h"
#include "window/app/notejournal.h"
#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/feuille1.h"
#include "window/note/notedesk.h"
#include "window/table/commandtable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

void fail(const char *why)
{
    std::fprintf(stderr, "pinvelo_write_order: %s\n", why);
    std::exit(2);
}

// One line on the standard output in one write, so that it sits in the
// record between the calls made before and after it.
void mark(const QByteArray &line)
{
    const QByteArray whole = line + '\n';
    std::fwrite(whole.constData(), 1, size_t(whole.size()), stdout);
    std::fflush(stdout);
}

void markSafe(const char *note, const QString &text)
{
    mark(QByteArray("@@SAFE ") + note + ' ' + text.toUtf8().toHex());
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Types into the note as the user does and waits until the journal holds
// it: the journal's own timer and thread, not a call of ours, write it.
void typeAndWaitForJournal(NoteCollection &notes, Feuille1 &note, const QString &text)
{
    controlsOf(note).Texte1->setPlainText(text);
    QElapsedTimer waited;
    waited.start();
    while (notes.journal().writePending()) {
        if (waited.elapsed() > 20000)
            fail("the journal never wrote");
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    notes.journal().waitForWrites();
    settle();
}

Feuille1 *noteOfFile(NoteCollection &notes, const QString &fileName)
{
    for (Feuille1 *note : notes.notes()) {
        if (note->noteFile().hasNumber() && note->noteFile().fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return note;
    }
    return nullptr;
}

int runSteps(const QString &folder)
{
    ScriptedPlatform platform(folder);
    AppState app(platform, locateProgram(platform));
    NoteCollection notes(app);
    Feuille1 *first = notes.start();
    if (!first)
        fail("no start-up window");
    settle();
    Feuille1 *a = noteOfFile(notes, QStringLiteral("PINVL1.TXT"));
    Feuille1 *b = noteOfFile(notes, QStringLiteral("PINVL2.TXT"));
    if (!a || !b)
        fail("the stored notes did not open");
    mark("@@STEP started");

    const QString a1 = QStringLiteral("Note A, premier texte\r\net une suite tapée");
    typeAndWaitForJournal(notes, *a, a1);
    markSafe("A", a1);

    Feuille1 *c = notes.createNote();
    c->show();
    const QString c1 = QStringLiteral("Note C, toute nouvelle");
    typeAndWaitForJournal(notes, *c, c1);
    markSafe("C", c1);

    mark("@@STEP save-now A");
    NoteCommands::of(*a)->run(Command::SaveNow);
    settle();
    markSafe("A", a->ficheText());

    const QString a2 = a1 + QStringLiteral("\r\npuis une autre ligne");
    typeAndWaitForJournal(notes, *a, a2);
    markSafe("A", a2);

    mark("@@STEP close C");
    c->close();
    settle();
    markSafe("C", c1);

    // PINVL2.TXT is read-only: its store at the quit fails, and its text
    // goes to a rescue file.
    const QString b1 = QStringLiteral("Note B, en lecture seule, modifiée");
    typeAndWaitForJournal(notes, *b, b1);
    markSafe("B", b1);

    mark("@@STEP quit");
    NoteCommands::of(*a)->run(Command::QuitAll);
    settle();
    if (!platform.programEnded())
        fail("the quit did not end the program");
    markSafe("A", a2);
    mark("@@STEP ended");
    return 0;
}

QJsonArray rescuedTexts(const ScriptedPlatform &platform)
{
    QJsonArray texts;
    for (const QString &folder : platform.rescueFolders()) {
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
            QFile f(folder + QLatin1Char('/') + name);
            if (f.open(QIODevice::ReadOnly))
                texts.append(QString::fromUtf8(f.readAll().toHex()));
        }
    }
    return texts;
}

void startOnce(const QString &folder)
{
    NoteDesk::startAfresh();
    auto platform = std::make_unique<ScriptedPlatform>(folder);
    auto app = std::make_unique<AppState>(*platform, locateProgram(*platform));
    auto notes = std::make_unique<NoteCollection>(*app);
    notes->start();
    settle();
    QJsonArray windows;
    for (Feuille1 *note : notes->notes())
        windows.append(QString::fromUtf8(note->ficheText().toUtf8().toHex()));
    QJsonObject seen;
    seen.insert(QStringLiteral("windows"), windows);
    seen.insert(QStringLiteral("rescued"), rescuedTexts(*platform));
    QJsonArray told;
    for (const auto &message : platform->messages())
        told.append(message.prompt);
    seen.insert(QStringLiteral("messages"), told);
    std::cout << QJsonDocument(seen).toJson(QJsonDocument::Compact).toStdString() << std::endl;
    // Closed without storing: the state on the disk is the one checked.
    for (Feuille1 *note : notes->notes())
        note->setNoteFile(NoteFile::handled());
    notes.reset();
    settle();
}

int recoverEach(const QString &folder)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "start")
            startOnce(folder);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    Q_INIT_RESOURCE(resources);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 3)
        fail("usage: pinvelo_write_order run|recover <notes folder>");
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).canonicalPath();
    if (folder.isEmpty())
        fail("no such notes folder");
    if (mode == QLatin1String("run"))
        return runSteps(folder);
    if (mode == QLatin1String("recover"))
        return recoverEach(folder);
    fail("unknown mode");
}
