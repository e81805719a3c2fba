#pragma once

#include <QList>
#include <QString>

#include <optional>

// One change of a text: `removed` characters at `position` replaced by
// `added`. A log of such changes, applied to the text it started from, gives
// the text as it is now: a long note is handed to another thread as the text
// it had plus a few keys typed since, not copied whole.
struct TextEdit {
    qsizetype position = 0;
    qsizetype removed = 0;
    QString added;
};

// Appends `edit` to `log`, folded into the last edit when it only goes on
// with it (a character typed right after the last one typed, a backspace
// over it), so that steady typing keeps one edit, not one a key.
void appendEdit(QList<TextEdit> &log, TextEdit edit);

// `text` with the edits of `log` applied in order; nothing when an edit
// reaches outside the text it is applied to (the log does not belong to
// this text).
std::optional<QString> applyEdits(QString text, const QList<TextEdit> &log);
