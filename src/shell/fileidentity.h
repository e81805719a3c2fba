#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// What a file was when this program last read or wrote it: enough to tell,
// before writing it again, whether another program (a synchronising tool, an
// editor) has changed it meanwhile. The size, the modification time to the
// nanosecond and the inode catch nearly every change; the hash of the bytes
// catches the one they miss, a rewrite in place of as many bytes within the
// same clock tick (or with the time set back by the tool).
struct FileIdentity {
    enum class Kind {
        Unknown, // never looked at: nothing to compare with
        Missing, // nothing under the name
        File,    // an ordinary file (or a link to one)
        Other,   // a folder, a fifo, a link that leads nowhere...
    };
    Kind kind = Kind::Unknown;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray hash; // of the bytes, for a file
    QString path;    // the path looked at: an identity tells of that file only

    bool known() const { return kind != Kind::Unknown; }
    // Whether this tells of the file at the path (names match without regard
    // to case, as note files' names do).
    bool isOf(const QString &otherPath) const { return path.compare(otherPath, Qt::CaseInsensitive) == 0; }
    // Whether the two name the same file holding the same bytes.
    bool operator==(const FileIdentity &other) const;
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
    // The same without the hash: what the file system alone tells.
    bool sameStat(const FileIdentity &other) const;
};

// The hash kept in an identity.
QByteArray fileHashOf(const QByteArray &bytes);

// What the path names now, without its bytes (hash left empty): Missing,
// Other or File.
FileIdentity statIdentity(const QString &path);

// What the path names now, with the hash of its bytes read afresh. A file
// that cannot be read is Other.
FileIdentity fileIdentityOf(const QString &path);

// Reads the whole file and tells what it was when read. A file another
// program is writing meanwhile is read again, up to a few times, until it
// holds still across one read. False when it cannot be read (missing, a
// folder, no right); *identity then tells what the name holds.
bool readFileWithIdentity(const QString &path, QByteArray *bytes, FileIdentity *identity);
// The same, with `alongside` run on the bytes read while their hash is made
// (on a thread of its own for a large file, whose hash takes milliseconds):
// called once, only when the answer is true.
bool readFileWithIdentity(const QString &path, QByteArray *bytes, FileIdentity *identity,
                          const std::function<void(const QByteArray &)> &alongside);

// The identity of a file just written with these bytes: the file system's
// answer for the name, and the hash of what we wrote (not of what the name
// holds now: a tool replacing it in between must show as a change).
FileIdentity writtenIdentity(const QString &path, const QByteArray &bytes);
