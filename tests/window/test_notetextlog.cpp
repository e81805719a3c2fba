// The text handed to the journal's thread as a start and the edits since:
// whatever the user or the program does to the text, what that thread makes
// of a snapshot is the text as the editor held it when it was taken.
#include "text/noteform.h"
#include "window/note/notetext.h"
#include "window/note/notetextlog.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <random>

namespace {

QString shown(NoteText &text)
{
    return noteTextOfDocument(*text.editor()->document());
}

QString made(const TextSnapshot &taken)
{
    const std::optional<QString> plain = taken.plainText();
    return plain ? noteTextOfPlainBlocks(*plain) : QStringLiteral("<nothing made>");
}

struct Area {
    QWidget host;
    NoteText text{&host, QFont(), Qt::white, Qt::black};
};

// One thing a user or the program does to a note, picked at random.
void doSomething(std::mt19937 &random, NoteText &text)
{
    QPlainTextEdit *editor = text.editor();
    const int end = editor->document()->characterCount() - 1;
    auto at = [&] { return int(random() % (end + 1)); };
    QTextCursor cursor(editor->document());
    static const QStringList pieces{QStringLiteral("é"), QStringLiteral("deux\nlignes"),
                                    QStringLiteral("\r\n"), QStringLiteral("a\rb"),
                                    QStringLiteral("€ 😀"), QString(QChar::LineSeparator)};
    switch (random() % 9) {
    case 0: // keys typed where the caret is
        cursor.setPosition(at());
        editor->setTextCursor(cursor);
        QTest::keyClicks(editor, QStringLiteral("abc"));
        break;
    case 1:
        QTest::keyClick(editor, Qt::Key_Backspace);
        break;
    case 2:
        QTest::keyClick(editor, Qt::Key_Return);
        break;
    case 3: // a selection replaced (pasted over)
        cursor.setPosition(at());
        cursor.setPosition(at(), QTextCursor::KeepAnchor);
        cursor.insertText(pieces.at(random() % pieces.size()));
        break;
    case 4: // a selection cut
        cursor.setPosition(at());
        cursor.setPosition(at(), QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        editor->cut();
        break;
    case 5:
        editor->undo();
        break;
    case 6:
        editor->redo();
        break;
    case 7: // two changes in one step of the undo history
        cursor.beginEditBlock();
        cursor.setPosition(at());
        cursor.insertText(QStringLiteral("x"));
        cursor.setPosition(0);
        cursor.insertText(QStringLiteral("y\n"));
        cursor.endEditBlock();
        break;
    case 8: // the note's file changed elsewhere
        text.setTextKeepingPosition(random() % 2 ? QStringLiteral("neuf\r\r\nlu\r\n") : QStringLiteral("x\r\ny\rz"));
        break;
    }
}

class NoteTextLogRandom : public testing::TestWithParam<unsigned> {};

TEST_P(NoteTextLogRandom, EverySnapshotMakesTheTextAsItWasWhenTaken)
{
    Area area;
    area.text.setText(QStringLiteral("Première ligne\r\nseconde\r\n"));
    std::mt19937 random(GetParam());
    // Snapshots on their way to the journal's thread: made there in order,
    // some never (a newer write of the same note replaced them).
    QList<std::pair<TextSnapshot, QString>> onTheirWay;
    for (int step = 0; step < 400; ++step) {
        doSomething(random, area.text);
        if (random() % 3 == 0)
            onTheirWay.append({area.text.snapshot(), shown(area.text)});
        while (!onTheirWay.isEmpty() && random() % 2 == 0) {
            const auto [taken, expected] = onTheirWay.takeFirst();
            ASSERT_EQ(made(taken), expected) << "seed " << GetParam() << ", step " << step;
            if (random() % 4 != 0)
                area.text.rebase(taken, *taken.plainText());
        }
    }
    EXPECT_EQ(made(area.text.snapshot()), shown(area.text));
}

INSTANTIATE_TEST_SUITE_P(Seeds, NoteTextLogRandom, testing::Values(1u, 2u, 3u, 17u, 2026u));

TEST(NoteTextLog, LongNoteIsHandedAsItsStartAndTheKeysTyped)
{
    Area area;
    QString note;
    for (int i = 0; i < 20000; ++i)
        note += QStringLiteral("ligne %1 du long texte\r\n").arg(i);
    area.text.setText(note);
    QPlainTextEdit *editor = area.text.editor();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral("fin"));

    const TextSnapshot first = area.text.snapshot();
    ASSERT_EQ(first.edits.size(), 1);
    EXPECT_EQ(first.edits.first().added, QStringLiteral("fin"));
    EXPECT_EQ(made(first), shown(area.text));

    // Made on the other thread, the text is the next snapshot's start.
    area.text.rebase(first, *first.plainText());
    QTest::keyClick(editor, Qt::Key_Backspace);
    const TextSnapshot second = area.text.snapshot();
    EXPECT_EQ(second.base.size(), first.length);
    ASSERT_EQ(second.edits.size(), 1);
    EXPECT_EQ(made(second), note + QStringLiteral("fi"));
}

TEST(NoteTextLog, NoteNeverEditedIsHandedWithoutEdits)
{
    Area area;
    area.text.setText(QStringLiteral("a\r\nb"));
    const TextSnapshot taken = area.text.snapshot();
    EXPECT_TRUE(taken.edits.isEmpty());
    EXPECT_EQ(made(taken), QStringLiteral("a\r\nb"));
}

TEST(NoteTextLog, LogNobodyTakesStopsGrowingAndTheTextStaysRight)
{
    Area area;
    area.text.setText(QStringLiteral("début"));
    QPlainTextEdit *editor = area.text.editor();
    // A line put in at the start each time: no edit folds into the one
    // before (and no line grows long enough to slow the layout).
    for (qsizetype i = 0; i <= NoteTextLog::kMostEdits + 1; ++i) {
        QTextCursor cursor(editor->document());
        cursor.insertText(QStringLiteral("x\n"));
    }
    const TextSnapshot taken = area.text.snapshot();
    EXPECT_TRUE(taken.edits.isEmpty()) << "the log dropped itself and copied the text";
    EXPECT_EQ(made(taken), shown(area.text));
}

TEST(NoteTextLog, SnapshotThatDoesNotComeOutAtItsLengthMakesNothing)
{
    TextSnapshot taken{QStringLiteral("abc"), true, {{3, 0, QStringLiteral("d")}}, 5, 1, 1};
    EXPECT_FALSE(taken.plainText().has_value());
    taken.length = 4;
    EXPECT_EQ(taken.plainText(), QStringLiteral("abcd"));
    // An edit outside the text it is applied to.
    taken.edits = {{9, 0, QStringLiteral("d")}};
    EXPECT_FALSE(taken.plainText().has_value());
}

} // namespace
