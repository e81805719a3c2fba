/*
 * Turns a request into one line of five fields split by single spaces, and reads such a line back.
 * Both directions share the verb table and the startup id test, and "-" fills the last field when
 * there is no id. Encoding swaps an unusable id for "-" and still sends the request, while
 * decoding refuses the whole message.
 */
#include "text/requestmessage.h"

#include <QList>

namespace {

constexpr char kMagic[] = "PINVELO-REQUEST";
constexpr char kVersion[] = "1";
constexpr int kMaxStartupId = 200;

struct VerbRow {
    RemoteCommand command;
    const char *verb;
};

// A command without a row here, such as None, makes encode return an empty array.
constexpr VerbRow kVerbs[] = {
    {RemoteCommand::NewNote, "new-note"},
    {RemoteCommand::Show, "show"},
    {RemoteCommand::Quit, "quit"},
};

const char *verbOf(RemoteCommand command)
{
    for (const VerbRow &row : kVerbs)
        if (row.command == command)
            return row.verb;
    return nullptr;
}

std::optional<RemoteCommand> commandOf(const QByteArray &verb)
{
    for (const VerbRow &row : kVerbs)
        if (verb == row.verb)
            return row.command;
    return std::nullopt;
}

std::optional<unsigned long> timeOf(const QByteArray &field)
{
    // Digits only, as they are written: toULong would take a sign, spaces
    // or leading zeros.
    if (field.isEmpty() || field.size() > 10 || (field.size() > 1 && field.startsWith('0')))
        return std::nullopt;
    for (char c : field)
        if (c < '0' || c > '9')
            return std::nullopt;
    bool ok = false;
    // Ten digits can still be too large: "4294967295" is accepted, "4294967296" is stopped by the
    // range test below.
    const qulonglong value = field.toULongLong(&ok);
    if (!ok || value > 0xffffffffULL)
        return std::nullopt;
    return static_cast<unsigned long>(value);
}

} // namespace

namespace RequestMessage {

bool isUsableStartupId(const QByteArray &id)
{
    // A lone "-" would read back as no id, and a space inside would split the field in two.
    if (id.isEmpty() || id.size() > kMaxStartupId || id == "-")
        return false;
    for (char c : id)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

QByteArray encode(const RemoteRequest &request)
{
    const char *verb = verbOf(request.command);
    if (!verb)
        return QByteArray();
    const QByteArray id = isUsableStartupId(request.startupId) ? request.startupId : QByteArray("-");
    return QByteArray(kMagic) + ' ' + kVersion + ' ' + verb + ' ' + QByteArray::number(qulonglong(request.userTime))
        + ' ' + id + '\n';
}

std::optional<RemoteRequest> decode(const QByteArray &message)
{
    // The only LF must be the last byte, so a line cut short or two lines run together are
    // refused.
    if (message.size() > kMaxBytes || !message.endsWith('\n') || message.count('\n') != 1)
        return std::nullopt;
    // split keeps empty parts: a doubled space gives a sixth field, and the count test fails.
    const QList<QByteArray> fields = message.chopped(1).split(' ');
    if (fields.size() != 5 || fields[0] != kMagic || fields[1] != kVersion)
        return std::nullopt;
    const std::optional<RemoteCommand> command = commandOf(fields[2]);
    const std::optional<unsigned long> time = timeOf(fields[3]);
    if (!command || !time)
        return std::nullopt;
    if (fields[4] != "-" && !isUsableStartupId(fields[4]))
        return std::nullopt;
    RemoteRequest request;
    request.command = *command;
    request.userTime = *time;
    if (fields[4] != "-")
        request.startupId = fields[4];
    return request;
}

QByteArray doneReply()
{
    return QByteArrayLiteral("DONE\n");
}

bool isDoneReply(const QByteArray &reply)
{
    return reply == doneReply();
}

} // namespace RequestMessage
