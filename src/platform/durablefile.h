#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The one place that puts bytes on the disk so that they stay there: the
// notes, the settings file, the typing journal, the rescue files and the
// printer's page all go through it, so a fix to interrupted writes or to
// flushing is made once.
//
// The order that survives a power cut, for a file that replaces another:
// the bytes go to a temporary file beside it and are flushed, the temporary
// is renamed over the file, and the folder is flushed so that the new name
// is on the disk too. Until that last flush the old file may come back, but
// never half of either. What is published is only ever removed by its owner
// once what replaces it has gone through these steps.
//
// Functions answer 0 or the system's error number (errno), never throw.
namespace DurableFile {

// The mode a file gets when it is new under its name: an ordinary file
// (less the user's umask), or one readable by the user alone.
constexpr mode_t kOrdinaryMode = 0666;
constexpr mode_t kPrivateMode = 0600;

// Writes every byte to the descriptor, going on after an interrupted or
// short write.
int writeAll(int fd, const QByteArray &bytes);

// Flushes the file's bytes to the disk. A descriptor that has no disk
// behind it (a pipe, a device: EINVAL) has nothing to keep and counts as
// flushed.
int flush(int fd);

// Flushes the folder's entries (the names in it) to the disk; an empty
// folder is the current one.
int flushFolder(const QString &folder);

// A new version of a file, written beside it and flushed, waiting to take
// its place. Refused (error() says why) when the existing file is not an
// ordinary file, has no write permission bit (the read-only mark of a note,
// checked on the bits since root writes through them) or may not be
// written; nothing is left behind then. The new version keeps the existing
// file's mode; a file new under that name gets `newFileMode`. Links are not
// followed: the caller names the file itself.
class Replacement {
public:
    Replacement(const QString &target, const QByteArray &bytes, mode_t newFileMode = kOrdinaryMode);
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // 0 while the new version is ready to take the file's place.
    int error() const { return m_error; }
    // Renames it over the file. The new name reaches the disk only with a
    // flush of the folder (publish() does both): a caller that must rename
    // under a lock flushes after leaving it.
    int moveIntoPlace();
    // moveIntoPlace(), then the folder flushed.
    int publish();
    // Removes the temporary file; the file stays as it was.
    void discard();

    QString folder() const { return m_folder; }

private:
    QString m_target;
    QString m_folder;
    QByteArray m_temporary; // the temporary's path, empty once gone
    int m_error = 0;
};

// Replaces the file (the Replacement above, then publish): all or nothing,
// the old file whole until the new one is on the disk.
int replace(const QString &target, const QByteArray &bytes, mode_t newFileMode = kOrdinaryMode);

// Makes a new file holding the bytes, readable by the user alone, never an
// existing one nor through a link (EEXIST when the name is taken), flushed
// with its folder. The bytes are written and flushed under a temporary name
// first, so the name never shows an empty or partial file. On any other failure nothing is left behind: half a text
// beside a whole one elsewhere would only mislead.
int createPrivate(const QString &path, const QByteArray &bytes);

// The name of the file a Replacement was writing when `name` is the name of
// its temporary file, exactly as it makes them: "." + the file's name + "."
// + eight lower-case hexadecimal digits + ".tmp" (.PINVL1.TXT.0a1b2c3d.tmp
// gives PINVL1.TXT). Empty for every other name. A killed program leaves
// such files; their owners remove them at the next start.
QString temporaryTarget(const QString &name);

// The system's words for an error number.
QString errorText(int error);

// Says on the error output that something could not be kept ("pinvelo: "
// and the line): the one channel for failures nobody is shown a box for.
void reportFailure(const QString &line);

} // namespace DurableFile
