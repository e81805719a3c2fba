#pragma once

#include <QByteArray>
#include <QString>

// Writes a finished document (the PDF of a page) to its file, all of it or
// nothing: a write that fails half way removes what it wrote. An existing
// file is replaced; a folder or anything else that is not a file under that
// name is left alone and refuses the write. On failure *reason says why, in
// words for the user.
bool writeOutputFile(const QString &path, const QByteArray &bytes, QString *reason);

// Why a file could not be written, from the system's error number, in
// words for the user ("le disque est plein").
QString writeFailureReason(int error);
