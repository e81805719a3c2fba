#pragma once

#include <QString>

#include <functional>

// Proves refusals for real. Permission bits do not stop root, and CI runs as
// root, so a read-only place is made with a read-only bind mount, and a full
// disk with a tiny tmpfs, each in a private mount namespace of a forked child:
// the rest of the machine never sees them. The body runs in that child and
// its return value (0 to 124) comes back as the child's exit code, so the
// body must not use test assertions; it checks and answers with a code.
namespace MountSandbox {

// The sandbox could not be set up here; the caller should skip.
constexpr int NotPossible = -1;

// Runs body with `path` (a file or a folder) read-only. Without the right to
// mount, and when not root, falls back to taking the write bits away for the
// duration (which does stop an ordinary user). Returns the body's code, a
// value of 128 + signal when the child was killed, or NotPossible (then
// *why, when given, says why).
int runInReadOnlyBind(const QString &path, const std::function<int()> &body, QString *why = nullptr);

// Runs body with a fresh tmpfs of `bytes` bytes mounted on the folder `dir`
// (which must exist; its real content is hidden from the body). Everything
// written there vanishes with the child. Same results as above; there is
// no fallback.
int runInTinyTmpfs(const QString &dir, qint64 bytes, const std::function<int()> &body, QString *why = nullptr);

} // namespace MountSandbox
