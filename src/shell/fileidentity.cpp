#include "shell/fileidentity.h"

#include "shell/filehelpers.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

#include <thread>

namespace {

// How many times a file that changes while it is read is read again.
constexpr int kReadTries = 5;

} // namespace

bool FileIdentity::sameStat(const FileIdentity &other) const
{
    if (kind != other.kind)
        return false;
    if (kind != Kind::File && kind != Kind::Other)
        return true;
    return size == other.size && mtimeNs == other.mtimeNs && device == other.device && inode == other.inode;
}

bool FileIdentity::operator==(const FileIdentity &other) const
{
    return sameStat(other) && hash == other.hash;
}

QByteArray fileHashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

FileIdentity statIdentity(const QString &path)
{
    FileIdentity id;
    id.path = path;
    struct stat st;
    // Through a link, the file it leads to: that is what a write replaces.
    if (::stat(QFile::encodeName(resolveFileName(path)).constData(), &st) != 0) {
        struct stat lst;
        const bool dangling = ::lstat(QFile::encodeName(resolveFileName(path)).constData(), &lst) == 0;
        id.kind = dangling ? FileIdentity::Kind::Other : FileIdentity::Kind::Missing;
        return id;
    }
    id.kind = S_ISREG(st.st_mode) ? FileIdentity::Kind::File : FileIdentity::Kind::Other;
    id.size = qint64(st.st_size);
    id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    return id;
}

namespace {

// From this size, the hash is made on a thread of its own while the reader
// goes on with the bytes: starting the thread costs less than a hundredth of
// the hash.
constexpr qsizetype kHashAlongside = qsizetype(1) << 20;

QByteArray hashAlongside(const QByteArray &bytes, const std::function<void(const QByteArray &)> &alongside)
{
    if (!alongside)
        return fileHashOf(bytes);
    if (bytes.size() < kHashAlongside) {
        alongside(bytes);
        return fileHashOf(bytes);
    }
    QByteArray hash;
    {
        // Joined however `alongside` ends.
        std::jthread hashing([&bytes, &hash] { hash = fileHashOf(bytes); });
        alongside(bytes);
    }
    return hash;
}

} // namespace

bool readFileWithIdentity(const QString &path, QByteArray *bytes, FileIdentity *identity)
{
    return readFileWithIdentity(path, bytes, identity, {});
}

bool readFileWithIdentity(const QString &path, QByteArray *bytes, FileIdentity *identity,
                          const std::function<void(const QByteArray &)> &alongside)
{
    for (int attempt = 0;; ++attempt) {
        const FileIdentity before = statIdentity(path);
        if (before.kind != FileIdentity::Kind::File) {
            *identity = before;
            return false;
        }
        QByteArray read;
        if (!readWholeFile(path, &read)) {
            *identity = statIdentity(path);
            if (identity->kind == FileIdentity::Kind::File)
                identity->kind = FileIdentity::Kind::Other; // there, but not readable
            return false;
        }
        FileIdentity after = statIdentity(path);
        // Unchanged across the read, or changing for good: the last read is
        // what there is; the next look will find the change if it goes on.
        if (after.sameStat(before) || attempt + 1 >= kReadTries) {
            after.hash = hashAlongside(read, alongside);
            // A file replaced during the last read: this identity cannot be
            // the bytes read; an identity that matches nothing shows it as
            // changed the next time.
            if (!after.sameStat(before))
                after.hash.clear();
            *bytes = std::move(read);
            *identity = after;
            return true;
        }
    }
}

FileIdentity fileIdentityOf(const QString &path)
{
    QByteArray bytes;
    FileIdentity id;
    readFileWithIdentity(path, &bytes, &id);
    return id;
}

FileIdentity writtenIdentity(const QString &path, const QByteArray &bytes)
{
    FileIdentity id = statIdentity(path);
    if (id.kind == FileIdentity::Kind::File)
        id.hash = fileHashOf(bytes);
    return id;
}
