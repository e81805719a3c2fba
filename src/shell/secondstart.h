#pragma once

#include "text/requestmessage.h"

#include <QString>

#include <optional>

class Platform;
class ProgramPlace;

// A second start of the program, asked for a request (--new-note, --show,
// --quit), hands it to the copy already running on the same notes folder.

// The channel of the copy that runs on this notes folder: empty when the
// user has no private folder for it (then no copy is ever reached).
QString requestChannelPath(const ProgramPlace &place);

// Hands the request over and says the status to end with: 0 done, 1 the
// running copy did not answer (one sentence on the error output). Nothing
// when no copy runs and this one must start to do the request itself;
// --quit with no copy running says so and ends with 0. A copy that holds
// the folder but does not listen yet (still opening its notes) is waited
// for a few seconds.
std::optional<int> handOverRequest(const RemoteRequest &request, Platform &platform, const QString &channelPath,
                                   const QString &programName);
