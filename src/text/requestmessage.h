#pragma once

#include "text/commandline.h"

#include <QByteArray>

#include <optional>

// A request handed by a second start to the copy already running, with the
// launching context the desktop gave the second start: its startup id (or
// activation token) and the time of the user's action, so that the window
// the request shows may take the keyboard.
struct RemoteRequest {
    RemoteCommand command = RemoteCommand::None;
    QByteArray startupId;    // empty when the desktop gave none
    unsigned long userTime = 0; // X server time; 0 when unknown
};

namespace RequestMessage {

// No message of ours is longer; a longer one is not ours.
constexpr int kMaxBytes = 512;

// One line: "PINVELO-REQUEST 1 <verb> <time> <startup id or ->\n".
QByteArray encode(const RemoteRequest &request);
// The request a message holds, or nothing for a message that is not one of
// ours, whole and well formed: nothing in it is trusted further.
std::optional<RemoteRequest> decode(const QByteArray &message);

// The running copy's answer once it has done a request.
QByteArray doneReply();
bool isDoneReply(const QByteArray &reply);

// A startup id the desktop may hand us, kept only when it is plain
// printable ASCII without spaces and of a sane length.
bool isUsableStartupId(const QByteArray &id);

} // namespace RequestMessage
