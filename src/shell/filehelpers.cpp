#include "shell/filehelpers.h"

#include "platform/durablefile.h"

#include "shell/appstate.h"
#include "text/freshpages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder and the last component of a path. An empty folder means the
// current one.
struct SplitPath {
    QString folder;
    QString name;
};

SplitPath splitPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

bool isHiddenName(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

bool hasWildcards(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Both sides are already case-folded. '*' matches any run of characters,
// '?' exactly one; everything else, brackets included, stands for itself.
bool globMatch(const QString &name, const QString &mask)
{
    qsizetype n = 0, m = 0;
    qsizetype starMask = -1, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == QLatin1Char('?') || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starMask = m++;
            starName = n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

// An ordinary file, links followed: what the notes may live in.
bool isRegularFile(const QByteArray &native)
{
    struct stat st;
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Walks the folder's entries in the folder's own order; the callback answers
// false to stop. False when the folder cannot be read.
template <typename Callback>
bool forEachEntry(const QString &folder, Callback &&callback)
{
    const QString dirPath = folder.isEmpty() ? QStringLiteral(".") : folder;
    DIR *dir = ::opendir(nativePath(dirPath).constData());
    if (!dir)
        return false;
    while (const dirent *entry = ::readdir(dir)) {
        if (!callback(*entry, dirPath))
            break;
    }
    ::closedir(dir);
    return true;
}

bool entryIsRegular(const dirent &entry, const QString &dirPath, const QString &name)
{
    switch (entry.d_type) {
    case DT_REG:
        return true;
    case DT_LNK:
    case DT_UNKNOWN:
        return isRegularFile(nativePath(joinPath(dirPath, name)));
    default:
        return false;
    }
}

// Visits the ordinary, non-hidden files whose names match the mask without
// regard to case.
template <typename Callback>
bool forEachMatch(const QString &folder, const QString &mask, Callback &&callback)
{
    const QString foldedMask = mask.toCaseFolded();
    return forEachEntry(folder, [&](const dirent &entry, const QString &dirPath) {
        if (entry.d_name[0] == '.')
            return true;
        const QString name = QFile::decodeName(entry.d_name);
        if (!globMatch(name.toCaseFolded(), foldedMask))
            return true;
        if (!entryIsRegular(entry, dirPath, name))
            return true;
        return callback(name);
    });
}

// No write permission bit for anyone: the read-only mark of a note. Checked
// on the bits themselves, since root writes through them.
bool isReadOnlyMode(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}


} // namespace

bool fileExists(const QString &path)
{
    const SplitPath split = splitPath(path);
    if (split.name.isEmpty() || isHiddenName(split.name))
        return false;
    if (!hasWildcards(split.name) && isRegularFile(nativePath(path)))
        return true;
    bool found = false;
    forEachMatch(split.folder, split.name, [&](const QString &) {
        found = true;
        return false;
    });
    return found;
}

bool nameTaken(const QString &path)
{
    const SplitPath split = splitPath(path);
    if (split.name.isEmpty() || hasWildcards(split.name))
        return false;
    struct stat st;
    return ::lstat(nativePath(resolveFileName(path)).constData(), &st) == 0;
}

QString resolveFileName(const QString &path)
{
    const SplitPath split = splitPath(path);
    if (split.name.isEmpty() || hasWildcards(split.name))
        return path;
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) == 0)
        return path;

    // Several spellings of one name can only come from outside the program;
    // take the smallest so that the same folder always gives the same file.
    const QString folded = split.name.toCaseFolded();
    QString best;
    forEachEntry(split.folder, [&](const dirent &entry, const QString &) {
        const QString name = QFile::decodeName(entry.d_name);
        if (name.size() == split.name.size() && name.toCaseFolded() == folded
            && (best.isEmpty() || name < best))
            best = name;
        return true;
    });
    if (best.isEmpty())
        return path;
    return joinPath(split.folder, best);
}

QStringList listMatching(const QString &folder, const QString &mask)
{
    QStringList names;
    forEachMatch(folder, mask, [&](const QString &name) {
        names.append(name);
        return true;
    });
    return names;
}

bool enterAppDir(const AppState &app)
{
    QString dir = app.place.folder();
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    if (dir.isEmpty())
        return false;
    return QDir::setCurrent(dir);
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QString target = resolveFileName(path);
    if (splitPath(target).name.isEmpty())
        return false;

    // Through a link, the file it points to is replaced, not the link.
    struct stat linkSt;
    if (::lstat(nativePath(target).constData(), &linkSt) == 0 && S_ISLNK(linkSt.st_mode)) {
        const QString real = QFileInfo(target).canonicalFilePath();
        if (real.isEmpty())
            return false;
        target = real;
    }

    return DurableFile::replace(target, bytes) == 0;
}

QString temporaryFileTarget(const QString &name)
{
    return DurableFile::temporaryTarget(name);
}

QStringList removeTemporaryFiles(const QString &folder, const std::function<bool(const QString &target)> &wanted)
{
    QStringList candidates;
    forEachEntry(folder, [&](const dirent &entry, const QString &) {
        const QString name = QFile::decodeName(entry.d_name);
        const QString target = temporaryFileTarget(name);
        if (!target.isEmpty() && wanted(target))
            candidates.append(name);
        return true;
    });
    QStringList removed;
    for (const QString &name : candidates) {
        // Checked without following links: a link of that name is not ours.
        const QByteArray native = nativePath(joinPath(folder, name));
        struct stat st;
        if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(native.constData()) == 0)
            removed.append(name);
    }
    return removed;
}

bool readWholeFile(const QString &path, QByteArray *bytes)
{
    const QString target = resolveFileName(path);
    const int fd = ::open(nativePath(target).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }

    // One byte more than the file holds, so that its end shows without
    // growing the buffer.
    QByteArray data;
    data.resize(qsizetype(st.st_size) + 1);
    populateFreshPages(data.data(), data.size());
    qsizetype filled = 0;
    bool ok = true;
    for (;;) {
        // The file may have grown since fstat; keep reading to its end.
        if (filled == data.size())
            data.resize(data.size() + 65536);
        const ssize_t got = ::read(fd, data.data() + filled, size_t(data.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (got == 0)
            break;
        filled += got;
    }
    ::close(fd);
    if (!ok)
        return false;
    data.truncate(filled);
    *bytes = std::move(data);
    return true;
}

bool mayDeleteFile(const QString &path)
{
    const QByteArray native = nativePath(resolveFileName(path));
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // A read-only note is protected from deletion as well as from writing.
    struct stat followed;
    return !(::stat(native.constData(), &followed) == 0 && S_ISREG(followed.st_mode)
             && isReadOnlyMode(followed.st_mode));
}

bool deleteFile(const QString &path)
{
    return mayDeleteFile(path) && ::unlink(nativePath(resolveFileName(path)).constData()) == 0;
}
