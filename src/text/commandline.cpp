/*
 * Turns the argument list into one CommandLine in a single left-to-right pass, then checks how the
 * options combine. Each argument is tried as a toolkit option, which is skipped, then as "/D",
 * then against the program's own table; what matches none is refused at once, so a later --help
 * cannot rescue an earlier unknown option. The help and version texts are built apart from the
 * parsing.
 */
#include "text/commandline.h"

#include <iterator>

namespace {

struct OptionRow {
    const char *name;
    CommandLine::Action action;
    RemoteCommand request;
};

// Rows that print carry RemoteCommand::None, which the parser never copies. "/D" has no row: it is
// matched on its own, without regard to case, while these names must match exactly.
constexpr OptionRow kOptions[] = {
    {"--new-note", CommandLine::Action::Start, RemoteCommand::NewNote},
    {"--show", CommandLine::Action::Start, RemoteCommand::Show},
    {"--quit", CommandLine::Action::Start, RemoteCommand::Quit},
    {"--help", CommandLine::Action::PrintHelp, RemoteCommand::None},
    {"--version", CommandLine::Action::PrintVersion, RemoteCommand::None},
};

// The toolkit's options that the program must let through (the toolkit
// reads them, with one dash or two); the first ones take a value.
constexpr const char *kToolkitOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "display", "session", "style", "stylesheet",
    "qwindowgeometry", "qwindowtitle", "qwindowicon", "geometry", "title", "name", "icon",
};
constexpr const char *kToolkitFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

// An empty result means "no toolkit option": an argument without a dash, but also "-" or "--"
// alone.
QString toolkitName(const QString &argument)
{
    // Two dashes are tested first, since such an argument also starts with one: "--style" would
    // otherwise give "-style" and match no name.
    if (argument.startsWith(QLatin1String("--")))
        return argument.mid(2);
    if (argument.startsWith(QLatin1Char('-')))
        return argument.mid(1);
    return QString();
}

template <std::size_t N>
bool listed(const char *const (&names)[N], const QString &name)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

const OptionRow *optionNamed(const QString &argument)
{
    for (const OptionRow &row : kOptions)
        if (argument == QLatin1String(row.name))
            return &row;
    return nullptr;
}

// Starts from a fresh CommandLine, so a request or "/D" read before the mistake is not passed on.
CommandLine refused(const QString &sentence)
{
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.error = sentence;
    return line;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    QStringList own; // ours, in order, for the rules on combining them
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const QString toolkit = toolkitName(argument);
        if (!toolkit.isEmpty() && listed(kToolkitOptionsWithValue, toolkit)) {
            // Skipped unread, even if it looks like an option: after "-title", "--quit" is a
            // title. When the value is missing, the index passes the end and the loop stops.
            ++i; // its value
            continue;
        }
        if (!toolkit.isEmpty() && listed(kToolkitFlags, toolkit))
            continue;
        if (argument.compare(QLatin1String("/D"), Qt::CaseInsensitive) == 0) {
            if (line.startSwitch)
                return refused(QStringLiteral("« /D » n'est attendu qu'une fois."));
            line.startSwitch = true;
            own.append(argument);
            continue;
        }
        const OptionRow *row = optionNamed(argument);
        if (!row) {
            if (argument.startsWith(QLatin1Char('-')))
                return refused(QStringLiteral("Option inconnue : « %1 » (voir --help).").arg(argument));
            return refused(QStringLiteral("Argument inattendu : « %1 » (voir --help).").arg(argument));
        }
        own.append(argument);
        if (row->action == CommandLine::Action::PrintHelp || row->action == CommandLine::Action::PrintVersion) {
            // The scan goes on after --help, so a wrong argument further along is still refused.
            if (line.action == CommandLine::Action::Start)
                line.action = row->action; // the first of the two wins
            continue;
        }
        // Repeating the same request is accepted; two different ones clash, even beside --help.
        if (line.request != RemoteCommand::None && line.request != row->request)
            return refused(QStringLiteral("Une seule de --new-note, --show et --quit à la fois."));
        line.request = row->request;
    }
    // Help and version come before the "/D" rule below: "/D --help" prints the help.
    if (line.action != CommandLine::Action::Start)
        return line;
    // The list also holds "/D" itself, so one entry means it stands alone.
    if (line.startSwitch && own.size() > 1)
        return refused(QStringLiteral("« /D » ne se combine avec aucune autre option."));
    return line;
}

// The option list is plain text, not built from kOptions: a new row there needs its line here too.
QString commandLineHelp(const QString &programName)
{
    return QStringLiteral("Usage : %1 [/D | --new-note | --show | --quit | --help | --version]\n"
                          "\n"
                          "Sans option, ouvre les fiches du dossier du programme.\n"
                          "  /D          ne démarre que s'il y a des fiches à montrer\n"
                          "  --new-note  crée une nouvelle fiche et lui donne le clavier\n"
                          "  --show      montre toutes les fiches (aussi celles mises en icône)\n"
                          "  --quit      enregistre toutes les fiches et arrête le programme\n"
                          "  --help      affiche cette aide\n"
                          "  --version   affiche la version\n"
                          "\n"
                          "--new-note, --show et --quit s'adressent à la copie qui tourne déjà\n"
                          "sur le même dossier de fiches ; sans elle, --new-note et --show\n"
                          "démarrent le programme, et --quit ne fait rien.\n"
                          "Code de sortie : 0 fait, 1 la copie en cours n'a pas répondu,\n"
                          "2 option inconnue.\n")
        .arg(programName);
}

QString commandLineVersion(const QString &programName, const QString &version)
{
    return programName + QLatin1Char(' ') + version + QLatin1Char('\n');
}
