#pragma once

#include <QByteArray>
#include <QString>

// Files kept in the user's own state folders (rescued texts, the typing
// journal): private to the user and flushed to the disk, since they exist
// for the moment the program or the machine dies.

// The system's text for the last error (errno).
QString errnoText();

// Makes the folder with its missing parents, each readable by the user
// alone (0700). The folder must be a real folder of the user's own: the
// temporary folder is shared, and one planted there by someone else (or a
// link to one) would hand them the notes. False, with the reason, otherwise.
bool makeOwnFolder(const QString &folder, QString *why);

// Writes every byte to the descriptor, going on after an interruption.
bool writeAll(int fd, const QByteArray &bytes);

// Flushes the folder's entries to the disk: a new or renamed file's name
// reaches the disk too, or a crash could leave its bytes with no name.
bool syncFolder(const QByteArray &folder);
