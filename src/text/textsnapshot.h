#pragma once

#include "text/textedits.h"

#include <QList>
#include <QString>

#include <optional>

// A note's text as another thread can make it: the text the log started
// from and the edits made since. Taking one costs the edits, not the text.
struct TextSnapshot {
    // The text the edits apply to: the editor's blocks with one LF a line
    // end, or (baseIsPlain false) a text the editor made its blocks of, still
    // to be turned into them.
    QString base;
    bool baseIsPlain = true;
    QList<TextEdit> edits;
    // The text's length when taken, as the editor counts it.
    qsizetype length = 0;
    // Which log and how far into it: for handing the text made back.
    quint64 epoch = 0;
    quint64 upTo = 0;

    // The text with one LF (or paragraph separator) a line end, made on any
    // thread; nothing when it does not come out at the length taken.
    std::optional<QString> plainText() const;
};
