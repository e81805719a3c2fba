#pragma once

#include <QString>
#include <QStringList>

// What the program is asked to do by its command line. A request goes to the
// copy already running on the same notes folder when there is one.
enum class RemoteCommand {
    None,
    NewNote, // --new-note: a new note, shown, with the keyboard
    Show,    // --show: every note shown again, the last used with the keyboard
    Quit,    // --quit: every note stored, then the end
};

struct CommandLine {
    enum class Action {
        Start,        // run (or hand `request` to the running copy)
        PrintHelp,    // --help
        PrintVersion, // --version
        Refuse,       // an unknown option or a stray argument: `error` says which
    };
    Action action = Action::Start;
    RemoteCommand request = RemoteCommand::None;
    bool startSwitch = false; // "/D": start only with notes to show
    QString error;            // one sentence, for the error output
};

// Reads the arguments (without the program's name). The toolkit's own
// options (-platform NAME, -display NAME, -session ID...) pass untouched:
// the toolkit takes them itself, and a session manager restarts the program
// with them.
CommandLine parseCommandLine(const QStringList &arguments);

// The text --help and --version print, each ending in a line feed.
QString commandLineHelp(const QString &programName);
QString commandLineVersion(const QString &programName, const QString &version);
