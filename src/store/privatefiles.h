#pragma once

#include <QByteArray>
#include <QString>

// Folders kept in the user's own state folders (rescued texts, the typing
// journal): private to the user. Their files are written through
// platform/durablefile, private and flushed to the disk, since they exist for
// the moment the program or the machine dies.

// Makes the folder with its missing parents, each readable by the user
// alone (0700). The folder must be a real folder of the user's own: the
// temporary folder is shared, and one planted there by someone else (or a
// link to one) would hand them the notes. False, with the reason, otherwise.
bool makeOwnFolder(const QString &folder, QString *why);
