/*
 * Runs a test body in a forked child whose file system refuses writes, and hands the body's
 * verdict back as an exit code. Both entry points give one helper a setup step and the body: the
 * child detaches its mounts, adds its own, runs the body and exits, while the parent waits and
 * decodes the status. The mounts end with the child, so nobody unmounts them. The read-only case
 * can fall back on changing the real permission bits, which the parent puts back once the child
 * has ended.
 */
#include "mountsandbox.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace MountSandbox {
namespace {

// Exit codes the child keeps for itself; bodies answer below them.
constexpr int kSetupFailed = 125;

bool writeSmallFile(const char *path, const char *text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t len = ssize_t(std::strlen(text));
    const bool ok = ::write(fd, text, size_t(len)) == len;
    ::close(fd);
    return ok;
}

// In the child: a mount namespace of its own, with nothing propagating back.
// Root just unshares; an ordinary user gets the right to mount through a
// user namespace that maps it onto itself, where the kernel allows that.
bool enterPrivateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::geteuid() == 0)
            return false;
        // Both ids are read before the new user namespace exists: inside it, until the maps are
        // written, these calls would answer the overflow ids.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        char map[64];
        std::snprintf(map, sizeof map, "%u %u 1\n", unsigned(uid), unsigned(uid));
        if (!writeSmallFile("/proc/self/uid_map", map))
            return false;
        // The kernel refuses an unprivileged gid_map until setgroups is denied. This result is not
        // checked, because the gid_map write below fails if the denial was needed and did not
        // work.
        writeSmallFile("/proc/self/setgroups", "deny\n");
        std::snprintf(map, sizeof map, "%u %u 1\n", unsigned(gid), unsigned(gid));
        if (!writeSmallFile("/proc/self/gid_map", map))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A remount must repeat the flags that a user namespace may not drop.
unsigned long lockedFlags(const char *path)
{
    struct statvfs vfs;
    if (::statvfs(path, &vfs) != 0)
        return 0;
    unsigned long flags = 0;
    if (vfs.f_flag & ST_NOSUID)
        flags |= MS_NOSUID;
    if (vfs.f_flag & ST_NODEV)
        flags |= MS_NODEV;
    if (vfs.f_flag & ST_NOEXEC)
        flags |= MS_NOEXEC;
    if (vfs.f_flag & ST_NOATIME)
        flags |= MS_NOATIME;
    if (vfs.f_flag & ST_NODIRATIME)
        flags |= MS_NODIRATIME;
    if (vfs.f_flag & ST_RELATIME)
        flags |= MS_RELATIME;
    return flags;
}

// Turns a wait status into one number: the exit code as it is, or 128 plus the signal, so a child
// killed by signal 9 gives 137.
int waitChild(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return NotPossible;
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : NotPossible;
}

// Forks; the child runs setup, then the body, and leaves without running
// any of the parent's exit handlers.
int runInChild(const std::function<bool()> &setup, const std::function<int()> &body)
{
    // Empties the stdio buffers first, or text still waiting in them would be copied into the
    // child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return NotPossible;
    if (pid == 0) {
        if (!setup())
            ::_exit(kSetupFailed);
        const int code = body();
        // _exit does not write out stdio buffers, hence this flush. A code outside 0 to 124 is
        // turned into 124, so a body returning 200 cannot be taken for a failed setup.
        std::fflush(nullptr);
        ::_exit(code >= 0 && code < kSetupFailed ? code : kSetupFailed - 1);
    }
    return waitChild(pid);
}

} // namespace

int runInReadOnlyBind(const QString &path, const std::function<int()> &body, QString *why)
{
    const QByteArray native = QFile::encodeName(path);
    const int code = runInChild(
        [&] {
            if (!enterPrivateMounts())
                return false;
            // The bind makes the path a mount of its own; only then can the remount below make it
            // read-only without touching the file system around it.
            if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0)
                return false;
            return ::mount(nullptr, native.constData(), nullptr,
                           MS_BIND | MS_REMOUNT | MS_RDONLY | lockedFlags(native.constData()), nullptr)
                == 0;
        },
        body);
    if (code != kSetupFailed)
        return code;

    if (::geteuid() == 0) {
        if (why)
            *why = QStringLiteral("cannot make a private read-only mount here, and root writes through permission bits");
        return NotPossible;
    }
    // An ordinary user is stopped by the permission bits themselves.
    struct stat st;
    if (::stat(native.constData(), &st) != 0) {
        if (why)
            *why = QStringLiteral("cannot read the permissions of ") + path;
        return NotPossible;
    }
    // Clears the three write bits, so 0644 becomes 0444. This happens in the parent, on the real
    // file, and the mode kept in st is what restores it.
    if (::chmod(native.constData(), st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) != 0) {
        if (why)
            *why = QStringLiteral("cannot take the write permission away from ") + path;
        return NotPossible;
    }
    const int fallback = runInChild([] { return true; }, body);
    ::chmod(native.constData(), st.st_mode & 07777);
    return fallback == kSetupFailed ? NotPossible : fallback;
}

int runInTinyTmpfs(const QString &dir, qint64 bytes, const std::function<int()> &body, QString *why)
{
    const QByteArray native = QFile::encodeName(dir);
    // A count of 65536 becomes "size=65536"; tmpfs rounds the size up to whole pages.
    const QByteArray options = "size=" + QByteArray::number(bytes);
    const int code = runInChild(
        [&] {
            return enterPrivateMounts()
                && ::mount("tmpfs", native.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
        },
        body);
    if (code == kSetupFailed) {
        if (why)
            *why = QStringLiteral("cannot mount a private tmpfs here");
        return NotPossible;
    }
    return code;
}

} // namespace MountSandbox
