#include "text/textedits.h"

void appendEdit(QList<TextEdit> &log, TextEdit edit)
{
    if (!log.isEmpty()) {
        TextEdit &last = log.last();
        const qsizetype lastEnd = last.position + last.added.size();
        // Typed on at the end of what was last typed.
        if (edit.removed == 0 && edit.position == lastEnd) {
            last.added += edit.added;
            return;
        }
        // Taken back from the end of what was last typed (a backspace).
        if (edit.added.isEmpty() && edit.position + edit.removed == lastEnd
            && edit.position >= last.position) {
            last.added.chop(edit.removed);
            return;
        }
    }
    log.append(std::move(edit));
}

std::optional<QString> applyEdits(QString text, const QList<TextEdit> &log)
{
    for (const TextEdit &edit : log) {
        if (edit.position < 0 || edit.removed < 0 || edit.position + edit.removed > text.size())
            return std::nullopt;
        text.replace(edit.position, edit.removed, edit.added);
    }
    return text;
}
