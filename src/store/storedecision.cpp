#include "store/storedecision.h"

#include "store/notefile.h"

bool isEmptyNoteText(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

StoreAction decideStore(const NoteFile &file, const QString &text, bool dirty,
                        const std::function<Elsewhere()> &elsewhere)
{
    if (file.isHandled())
        return StoreAction::Nothing;
    const bool empty = isEmptyNoteText(text);
    // A window whose note file could not be read shows an empty text that is
    // not the note: neither deleting nor overwriting that file may follow.
    // Left empty it leaves the file and its section alone; given text, that
    // text becomes a note of its own.
    if (!file.hasNumber() || file.unreadable())
        return empty ? StoreAction::MarkClean : StoreAction::WriteUnderNewNumber;
    if (empty) {
        // A file changed elsewhere holds a text this window never showed: it
        // stays, with its section. One deleted elsewhere leaves its section.
        return elsewhere() == Elsewhere::Changed ? StoreAction::KeepChanged : StoreAction::Erase;
    }
    // An unedited note leaves its file alone, even when another program has
    // changed or deleted it meanwhile.
    if (!dirty)
        return StoreAction::WriteSection;
    return elsewhere() == Elsewhere::Unchanged ? StoreAction::Write : StoreAction::KeepBoth;
}

const char *storeActionName(StoreAction action)
{
    switch (action) {
    case StoreAction::Nothing: return "Nothing";
    case StoreAction::MarkClean: return "MarkClean";
    case StoreAction::Erase: return "Erase";
    case StoreAction::KeepChanged: return "KeepChanged";
    case StoreAction::KeepBoth: return "KeepBoth";
    case StoreAction::WriteSection: return "WriteSection";
    case StoreAction::Write: return "Write";
    case StoreAction::WriteUnderNewNumber: return "WriteUnderNewNumber";
    }
    return "?";
}
