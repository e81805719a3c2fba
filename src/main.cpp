#include "platform/exposetiming.h"
#include "platform/fontwarmup.h"
#include "platform/launchcontext.h"
#include "platform/qtplatform.h"
#include "platform/x11display.h"
#include "shell/appstate.h"
#include "shell/secondstart.h"
#include "text/commandline.h"
#include "text/requestmessage.h"
#include "window/app/keytiming.h"
#include "window/app/notecollection.h"
#include "window/app/notejournal.h"
#include "window/app/remoterequests.h"
#include "window/app/sharedicons.h"
#include "window/app/shutdownsignals.h"
#include "window/note/caretblink.h"
#include "window/note/feuille1.h"
#include "window/note/notetext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <cstdio>
#include <optional>


namespace {

// Notes are placed on the screen and some are kept above other windows,
// which Wayland does not let an application do; XWayland does.
void preferX11OnWayland()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// The program speaks French, and so must the standard dialogs it opens
// (message-box buttons, the pickers), whatever the user's own locale.
void speakFrench(QApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

// For the benchmarks: the start-up note is ready for typing once its editor
// is made, just after the note is first drawn; a long note is laid out then.
void waitForStartupEditor(const QPointer<Feuille1> &first)
{
    QElapsedTimer waited;
    waited.start();
    while (first && !first->noteText().hasEditor() && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QString programName(int argc, char **argv)
{
    return QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "pinvelo")).fileName();
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// --help, --version and a command line we cannot read end here, before any
// display is needed: the status, or nothing to go on.
std::optional<int> answerAlone(const CommandLine &line, const QString &name)
{
    switch (line.action) {
    case CommandLine::Action::PrintHelp:
        std::fputs(commandLineHelp(name).toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::PrintVersion:
        std::fputs(commandLineVersion(name, QStringLiteral(PINVELO_VERSION)).toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "%s : %s\n", name.toLocal8Bit().constData(), line.error.toLocal8Bit().constData());
        return 2;
    case CommandLine::Action::Start:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The pictures live in the core library, which nothing else pulls them from.
    Q_INIT_RESOURCE(resources);
    preferX11OnWayland();
    const QString name = programName(argc, argv);
    const CommandLine line = parseCommandLine(argumentsOf(argc, argv));
    if (const std::optional<int> status = answerAlone(line, name))
        return *status;
    // The desktop's launch context is read before the toolkit takes it for
    // a first window of its own: a request hands it to the running copy.
    const RemoteRequest request{line.request, LaunchContext::startupIdFromEnvironment(), 0};
    // Without a display there is no window to show a message in: the error
    // output says why, where Qt would abort.
    if (x11DisplayMissing(argc, argv)) {
        std::fputs(noX11DisplayMessage(name).toLocal8Bit().constData(), stderr);
        return 1;
    }
    QApplication application(argc, argv);
    // A copy that shows notes needs the fonts for the first one's layout:
    // they are listed beside the rest of the start-up. A request most often
    // goes to the copy already running, which needs none (below).
    std::optional<FontWarmUp> fonts;
    if (request.command == RemoteCommand::None)
        fonts.emplace();
    // The program ends when its last loaded window closes, by its own rule.
    QApplication::setQuitOnLastWindowClosed(false);
    // A note's menus are in its own window, never in a desktop-wide menu bar:
    // and not asking the desktop for one spares every menu bar a bus query.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    speakFrench(application);
    SharedIconsStyle::install();
    // An idle program runs no timer: the caret stops blinking after a quiet spell.
    installCaretBlinkTimeout(application);

    QtPlatform platform;
    // Where the program lies is known before its first window, and holds
    // for the whole run.
    AppState app(platform, locateProgram(platform));
    const QString channel = requestChannelPath(app.place);
    if (request.command != RemoteCommand::None) {
        if (const std::optional<int> status = handOverRequest(request, platform, channel, name))
            return *status;
    }
    // A request that found no copy to take it: this copy shows the notes.
    if (!fonts)
        fonts.emplace();
    NoteCollection notes(app);

    installShutdownHandling(notes, &application);
    notes.journal().writeOnExit();
    // For the benchmarks: when the window manager has mapped every note.
    const bool timing = qEnvironmentVariableIsSet("PINVELO_TIMING");
    ExposeTiming exposed(stderr, QStringLiteral("pinvelo-timing"));
    if (timing)
        application.installEventFilter(&exposed);
    Feuille1 *first = notes.start();
    // The start-up has laid its first note out, which waited for the font
    // list where it had to: the list's thread is done, and ends here.
    fonts->wait();
    first->show();
    // Notes kept in step with another machine follow its changes.
    notes.watchFolder();
    // A second start's requests are answered from now on; one that had to
    // start this copy is done here, the launch being this copy's own.
    RemoteRequests requests(notes);
    requests.listen(channel);
    if (request.command != RemoteCommand::None)
        requests.performAfterStart(request.command);
    // For the benchmarks: how long a typed character takes to be painted.
    installKeyTimingIfAsked(application);
    // For the benchmarks: how long until every note window is shown.
    if (timing) {
        QApplication::processEvents();
        waitForStartupEditor(first);
        std::fprintf(stderr, "pinvelo-timing: shown %d windows in %lld ms\n", notes.windows().count(),
                     static_cast<long long>(sinceStart.elapsed()));
        QList<QWidget *> shown;
        for (Feuille1 *note : notes.notes())
            shown.append(note);
        exposed.expect(shown);
    }
    return application.exec();
}
