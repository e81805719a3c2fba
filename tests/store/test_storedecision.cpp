// What storing a note means, as one table: closing a note window and "save
// now" both do what this decision says (test_fichesave.cpp and
// test_changedelsewhere.cpp show each outcome done on the disk).
#include "store/notefile.h"
#include "store/storedecision.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

NoteFile unreadable(NoteFile file)
{
    file.setUnreadable(true);
    return file;
}

const NoteFile kNew;
const NoteFile kNumbered = NoteFile::numbered(QStringLiteral("3"));
const NoteFile kCopy = NoteFile::copyAt(QStringLiteral("/notes/PINVL3 (copie).TXT"));
const NoteFile kHandled = NoteFile::handled();
const NoteFile kUnreadable = unreadable(NoteFile::numbered(QStringLiteral("3")));
// A window whose close could not store an unreadable file's text: it no
// longer claims the number.
const NoteFile kUnreadableUnnumbered = unreadable(NoteFile());

constexpr auto U = Elsewhere::Unchanged;
constexpr auto C = Elsewhere::Changed;
constexpr auto G = Elsewhere::Gone;

struct Row {
    const char *name;
    NoteFile file;
    const char *text;
    bool dirty;
    // What the file's state elsewhere is when asked; nullopt: the decision
    // must not ask (finding out reads the whole file).
    std::optional<Elsewhere> elsewhere;
    StoreAction action;
};

const std::vector<Row> kTable = {
    // handled by an earlier close: whatever the window holds now
    {"handled, text", kHandled, "x", true, std::nullopt, StoreAction::Nothing},
    {"handled, empty", kHandled, "", true, std::nullopt, StoreAction::Nothing},
    // no number: an empty note is nothing to keep, text takes a number
    {"new, empty", kNew, "", true, std::nullopt, StoreAction::MarkClean},
    {"new, spaces", kNew, "   ", false, std::nullopt, StoreAction::MarkClean},
    {"new, text", kNew, "x", true, std::nullopt, StoreAction::WriteUnderNewNumber},
    {"new, text, not dirty", kNew, "x", false, std::nullopt, StoreAction::WriteUnderNewNumber},
    {"new, line breaks only", kNew, "\r\n", true, std::nullopt, StoreAction::WriteUnderNewNumber},
    {"copy, empty", kCopy, "", true, std::nullopt, StoreAction::MarkClean},
    {"copy, text", kCopy, "x", false, std::nullopt, StoreAction::WriteUnderNewNumber},
    // an unreadable file is never deleted nor overwritten
    {"unreadable, empty", kUnreadable, "", true, std::nullopt, StoreAction::MarkClean},
    {"unreadable, text", kUnreadable, "x", true, std::nullopt, StoreAction::WriteUnderNewNumber},
    {"unreadable, text, not dirty", kUnreadable, "x", false, std::nullopt, StoreAction::WriteUnderNewNumber},
    {"unreadable unnumbered, empty", kUnreadableUnnumbered, " ", true, std::nullopt, StoreAction::MarkClean},
    {"unreadable unnumbered, text", kUnreadableUnnumbered, "x", true, std::nullopt,
     StoreAction::WriteUnderNewNumber},
    // a numbered note emptied
    {"emptied", kNumbered, "", true, U, StoreAction::Erase},
    {"emptied to spaces, not dirty", kNumbered, "  ", false, U, StoreAction::Erase},
    {"emptied, changed elsewhere", kNumbered, "", true, C, StoreAction::KeepChanged},
    {"emptied, deleted elsewhere", kNumbered, "", true, G, StoreAction::Erase},
    // a numbered note with text
    {"unedited", kNumbered, "x", false, std::nullopt, StoreAction::WriteSection},
    {"edited", kNumbered, "x", true, U, StoreAction::Write},
    {"edited, a no-break space", kNumbered, "\u00a0", true, U, StoreAction::Write},
    {"edited, changed elsewhere", kNumbered, "x", true, C, StoreAction::KeepBoth},
    {"edited, deleted elsewhere", kNumbered, "x", true, G, StoreAction::KeepBoth},
};

TEST(StoreDecision, Table)
{
    for (const Row &r : kTable) {
        SCOPED_TRACE(r.name);
        int asked = 0;
        const StoreAction action = decideStore(r.file, QString::fromUtf8(r.text), r.dirty, [&] {
            ++asked;
            return r.elsewhere.value_or(Elsewhere::Changed);
        });
        EXPECT_STREQ(storeActionName(action), storeActionName(r.action));
        // Asked once where the answer matters, never where it does not.
        EXPECT_EQ(asked, r.elsewhere ? 1 : 0);
    }
}

} // namespace
