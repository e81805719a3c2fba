#include "windowsupport.h"

#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/alwaysvisible.h"
#include "window/note/notemenubar.h"
#include "window/note/notetoolbar.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <stdexcept>
#include <utility>

#include <vector>

namespace {

class NoteCollectionTest : public WindowFixture {
protected:
    QStringList tagsInOrder() const
    {
        QStringList tags;
        for (Feuille1 *note : notes->notes())
            tags << note->noteFile().tag();
        return tags;
    }
    void writeNotes(int count)
    {
        for (int n = 1; n <= count; ++n)
            writeBytes(QStringLiteral("PINVL%1.TXT").arg(n), QStringLiteral("note %1\r\n").arg(n).toLatin1());
    }
};

// The windows are shown from the last to the second, yet the collection
// keeps them in the order they were loaded; new and reopened notes go last.
TEST_F(NoteCollectionTest, KeepsItsNotesInLoadOrder)
{
    writeNotes(3);
    Feuille1 *first = loadNote();
    ASSERT_EQ(tagsInOrder(), QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(notes->notes().first(), first);

    notes->newFiche(*first);
    Feuille1 *fresh = notes->notes().last();
    EXPECT_EQ(fresh->caption(), QStringLiteral("pinvelo 4"));
    notes->notes().at(1)->close();
    NoteCommands::of(*first)->run(Command::ReloadClosed);

    EXPECT_EQ(tagsInOrder(), QStringList({QStringLiteral("1"), QStringLiteral("3"), QString(), QStringLiteral("2")}));
    EXPECT_EQ(notes->notes().last()->caption(), QStringLiteral("pinvelo 5 - PINVL2.TXT"));
}

// The user closes a note while the restored ones are still being shown:
// it stays closed, and the others come up.
TEST_F(NoteCollectionTest, NoteClosedDuringTheRestoreIsNotShownAgain)
{
    writeNotes(3);
    QPointer<Feuille1> closed;
    QMetaObject::invokeMethod(
        qApp,
        [this, &closed] {
            closed = dynamic_cast<Feuille1 *>(notes->windows().at(1));
            ASSERT_NE(closed, nullptr);
            closed->close();
        },
        Qt::QueuedConnection);

    Feuille1 *first = loadNote();

    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->noteFile().tag(), QStringLiteral("OK"));
    EXPECT_FALSE(closed->isVisible());
    EXPECT_EQ(tagsInOrder(), QStringList({QStringLiteral("1"), QStringLiteral("3")}));
    for (Feuille1 *note : notes->notes())
        EXPECT_TRUE(note->isVisible()) << note->caption().toStdString();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(platform->programEnded());
}

// A note window makes none of its commands nor menus: until its owner
// attaches them its menu bar is empty and its toolbar runs nothing; adopted,
// its bar shows the seven titles and a button, a key and a menu item run on
// it.
TEST_F(NoteCollectionTest, TheCollectionAttachesANotesCommandsAndMenus)
{
    auto *note = track(new Feuille1(*app));
    note->setUp();
    note->setFicheText(QStringLiteral("Bonjour monde"));
    note->show();
    NoteText &text = note->noteText();
    // Each way in runs "Tout sélectionner" on a text with nothing selected.
    const QList<std::pair<const char *, std::function<void()>>> ways = {
        {"button", [&] { QTest::mouseClick(&note->toolbar(), Qt::LeftButton, {}, note->toolbar().button(6).center()); }},
        {"key", [&] { QTest::keyClick(text.editor(), Qt::Key_F5, Qt::ControlModifier); }},
        {"menu item", [&] { controlsOf(*note).item(Command::SelectAll)->trigger(); }},
    };
    auto selectedBy = [&](const std::function<void()> &way) {
        QTextCursor cursor = text.editor()->textCursor();
        cursor.clearSelection();
        text.editor()->setTextCursor(cursor);
        way();
        return text.selectionLength();
    };

    EXPECT_EQ(NoteCommands::of(*note), nullptr);
    EXPECT_TRUE(note->noteMenuBar().actions().isEmpty());
    EXPECT_THROW(controlsOf(*note), std::logic_error);
    for (const auto &[name, way] : ways.first(2))
        EXPECT_EQ(selectedBy(way), 0) << name << " runs nothing before the commands are attached";

    notes->adopt(*note);

    ASSERT_NE(NoteCommands::of(*note), nullptr);
    EXPECT_EQ(NoteCommands::of(*note)->parent(), note) << "the commands go with their note";
    EXPECT_EQ(note->noteMenuBar().titles().size(), 7);
    for (const auto &[name, way] : ways)
        EXPECT_EQ(selectedBy(way), 13) << name;
}

// A note window made outside any collection has no other notes to act on:
// the commands that would are refused by every path and do nothing when run,
// while a note of the collection may run them.
TEST_F(NoteCollectionTest, WindowOutsideTheCollectionCannotActOnOtherNotes)
{
    const std::vector<Command> commands = {Command::NewFiche,         Command::DestroyAllFiches, Command::QuitAll,
                                           Command::MinimizeOthers,   Command::RestoreMinimized,
                                           Command::CloseOthers,      Command::ReloadClosed};
    writeNotes(3);
    Feuille1 *first = loadNote();
    ASSERT_EQ(notes->windows().count(), 3);
    auto *second = dynamic_cast<Feuille1 *>(notes->windows().at(1));
    second->showMinimized();
    // Made outside the collection: not among its windows.
    Feuille1 *stray = strayWindow();
    controlsOf(*stray).Texte1->setPlainText(QStringLiteral("stray"));
    const int counter = notes->windowCounter();

    for (Command command : commands) {
        SCOPED_TRACE(int(command));
        for (CommandPath path : {CommandPath::Menu, CommandPath::Key, CommandPath::Tool})
            EXPECT_FALSE(NoteCommands::of(*stray)->allowed(command, path));
        EXPECT_TRUE(NoteCommands::of(*first)->allowed(command, CommandPath::Key));

        NoteCommands::of(*stray)->run(command);

        EXPECT_EQ(notes->windows().count(), 3);
        EXPECT_TRUE(second->isMinimized());
        EXPECT_EQ(first->ficheText(), QStringLiteral("note 1"));
        EXPECT_EQ(stray->ficheText(), QStringLiteral("stray"));
        EXPECT_EQ(notes->windowCounter(), counter);
        EXPECT_FALSE(platform->programEnded());
        EXPECT_TRUE(platform->messages().isEmpty());
    }
}

// Only one note carries the always-visible mark, but a window outside the
// collection cannot take it from the others.
TEST_F(NoteCollectionTest, AlwaysVisibleMarkIsTakenFromTheOtherNotesOfTheCollectionOnly)
{
    struct Row {
        const char *name;
        bool fromCollection;
        bool otherKeepsItsMark;
    };
    for (const Row &r : {Row{"note of the collection", true, false}, Row{"window outside it", false, true}}) {
        SCOPED_TRACE(r.name);
        Feuille1 *first = loadNote();
        Feuille1 *other = loadNote();
        other->alwaysVisible().setChecked(true);
        Feuille1 *from = r.fromCollection ? first : strayWindow();

        NoteCommands::of(*from)->run(Command::AlwaysVisible);

        EXPECT_TRUE(from->alwaysVisible().checked());
        EXPECT_EQ(other->alwaysVisible().checked(), r.otherKeepsItsMark);
        for (auto &w : m_windows)
            delete w.data();
        m_windows.clear();
    }
}

} // namespace
