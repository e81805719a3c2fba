#include "shell/secondstart.h"

#include "platform/platform.h"
#include "platform/requestchannel.h"
#include "shell/programplace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

#include <unistd.h>

namespace {

// How long a second start waits for the running copy: to take the request
// (a copy that holds the folder may still be opening its notes), then to
// say it is done.
constexpr int kStartingCopyMs = 10000;
constexpr int kAnswerMs = 5000;

RequestChannel::Outcome sendWhileStarting(const QString &path, const QByteArray &message, Platform &platform,
                                          QByteArray *reply)
{
    RequestChannel::Outcome outcome = RequestChannel::send(path, message, kAnswerMs, reply);
    if (outcome != RequestChannel::Outcome::NoCopy || !platform.anotherCopyRunning())
        return outcome;
    QElapsedTimer waited;
    waited.start();
    while (outcome == RequestChannel::Outcome::NoCopy && waited.elapsed() < kStartingCopyMs) {
        QThread::msleep(100);
        outcome = RequestChannel::send(path, message, kAnswerMs, reply);
    }
    return outcome;
}

} // namespace

QString requestChannelPath(const ProgramPlace &place)
{
    const QString folder = RequestChannel::privateFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(),
                                                         ::geteuid());
    return RequestChannel::socketPath(folder, place.folder());
}

std::optional<int> handOverRequest(const RemoteRequest &request, Platform &platform, const QString &path,
                                   const QString &name)
{
    QByteArray reply;
    const RequestChannel::Outcome outcome = sendWhileStarting(path, RequestMessage::encode(request), platform, &reply);
    const QByteArray program = name.toLocal8Bit();
    if (outcome == RequestChannel::Outcome::NoCopy) {
        if (request.command != RemoteCommand::Quit)
            return std::nullopt;
        std::fprintf(stderr, "%s : aucune copie du programme ne tourne sur ce dossier de fiches, rien à arrêter.\n",
                     program.constData());
        return 0;
    }
    // A copy asked to quit ends without a word: its connection closes.
    const bool done = outcome == RequestChannel::Outcome::Answered
        && (RequestMessage::isDoneReply(reply) || (request.command == RemoteCommand::Quit && reply.isEmpty()));
    if (done)
        return 0;
    std::fprintf(stderr, "%s : la copie du programme en cours n'a pas répondu à la demande.\n", program.constData());
    return 1;
}

