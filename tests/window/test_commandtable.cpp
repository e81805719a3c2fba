#include "window/table/commandtable.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QSet>
#include <QString>

#include <Qt>

#include <string>
#include <utility>

// The table is the one place a command's menu item, key and button are
// written; these are the faults a new row could bring in.

TEST(CommandTable, NoTwoCommandsShareAKeyAnItemOrAButton)
{
    QSet<QString> seen;
    for (const CommandRow &row : commandRows()) {
        const QString name = QString::number(int(row.command));
        auto claim = [&](const QString &what) {
            EXPECT_FALSE(seen.contains(what)) << what.toStdString() << " is bound twice (row " << name.toStdString() << ")";
            seen.insert(what);
        };
        if (row.key)
            claim(QStringLiteral("key %1/%2").arg(row.key).arg(row.shift));
        if (row.key2)
            claim(QStringLiteral("key %1/%2").arg(row.key2).arg(row.shift2));
        if (row.menu != MenuId::None)
            claim(QStringLiteral("item %1/%2").arg(int(row.menu)).arg(row.item));
        if (row.tool >= 0)
            claim(QStringLiteral("tool %1").arg(row.tool));
    }
}

TEST(CommandTable, EveryButtonRunsACommandAndSaysWhatItDoes)
{
    for (int tool = 0; tool < 15; ++tool) {
        const CommandRow *row = commandAtTool(tool);
        ASSERT_NE(row, nullptr) << "button " << tool;
        EXPECT_GT(qstrlen(row->status), 0u) << "button " << tool;
    }
    EXPECT_EQ(commandAtTool(15), nullptr);
}

TEST(CommandTable, AKeyShownInAMenuIsTheKeyThatRunsIt)
{
    for (const CommandRow &row : commandRows()) {
        if (!row.shownKey || row.keyPadding > 0 || !row.key)
            continue;
        QKeyCombination bound(Qt::KeyboardModifiers(), Qt::Key(row.key));
        if (row.shift == KeyShiftState::Shift)
            bound = QKeyCombination(Qt::ShiftModifier, Qt::Key(row.key));
        else if (row.shift == KeyShiftState::Ctrl)
            bound = QKeyCombination(Qt::ControlModifier, Qt::Key(row.key));
        EXPECT_EQ(QKeySequence(QString::fromLatin1(row.shownKey)), QKeySequence(bound)) << row.caption;
    }
}

TEST(CommandTable, ItemsLieInsideTheirMenusAndKeepTheMenusHelp)
{
    for (const CommandRow &row : commandRows()) {
        if (row.menu == MenuId::None || row.menu == MenuId::Approp)
            continue;
        EXPECT_GE(row.item, row.menu == MenuId::Opt ? 1 : 0) << row.caption;
        EXPECT_LT(row.item, menuItemCount(row.menu)) << row.caption;
        // The Aide items lead to their own topics.
        if (row.menu != MenuId::Aide)
            EXPECT_EQ(row.help, menuHelpContext(row.menu)) << row.caption;
    }
}

TEST(CommandTable, KeysFoundWithTheirShiftState)
{
    struct Case {
        int key;
        int shift;
        Command expected;
    };
    const Case found[] = {
        {Qt::Key_F4, KeyShiftState::None, Command::PrintFiche},
        {Qt::Key_F4, KeyShiftState::Ctrl, Command::QuitAll},
        {Qt::Key_F4, KeyShiftState::Shift, Command::ReloadClosed},
        {Qt::Key_Escape, KeyShiftState::None, Command::ShowMenuBar},
        {Qt::Key_Escape, KeyShiftState::Ctrl | KeyShiftState::Shift, Command::ShowMenuBar},
        {Qt::Key_F11, KeyShiftState::None, Command::ShowMenuBar},
        {Qt::Key_F1, KeyShiftState::None, Command::HelpHere},
        // The second keys, for the commands whose first key a desktop takes.
        {Qt::Key_S, KeyShiftState::Ctrl, Command::SaveNow},
        {Qt::Key_W, KeyShiftState::Ctrl, Command::CloseFiche},
        {Qt::Key_N, KeyShiftState::Ctrl, Command::NewFiche},
        {Qt::Key_P, KeyShiftState::Ctrl, Command::PrintFiche},
        {Qt::Key_Q, KeyShiftState::Ctrl, Command::QuitAll},
        {Qt::Key_A, KeyShiftState::Ctrl, Command::SelectAll},
        {Qt::Key_F2, KeyShiftState::Ctrl | KeyShiftState::Shift, Command::DestroyFiche},
        {Qt::Key_R, KeyShiftState::Ctrl | KeyShiftState::Shift, Command::ClearClipboard},
        {Qt::Key_H, KeyShiftState::Ctrl | KeyShiftState::Shift, Command::ContextHelp},
        {Qt::Key_O, KeyShiftState::Ctrl | KeyShiftState::Shift, Command::ShowToolbar},
        // Their first keys keep their own shift states.
        {Qt::Key_F2, KeyShiftState::Ctrl, Command::DestroyFiche},
        {Qt::Key_F2, KeyShiftState::Shift, Command::RestoreMinimized},
        {Qt::Key_F2, KeyShiftState::None, Command::InsertDateTime},
    };
    for (const Case &c : found) {
        const CommandRow *row = commandAtKey(c.key, c.shift);
        ASSERT_NE(row, nullptr) << c.key << "/" << c.shift;
        EXPECT_EQ(row->command, c.expected) << c.key << "/" << c.shift;
    }
    // Held keys that no row names run nothing.
    EXPECT_EQ(commandAtKey(Qt::Key_F11, KeyShiftState::Shift), nullptr);
    EXPECT_EQ(commandAtKey(Qt::Key_F4, KeyShiftState::Alt), nullptr);
    EXPECT_EQ(commandAtKey(Qt::Key_F10, KeyShiftState::None), nullptr);
}

// Ctrl with a letter runs a command for the few letters of the second
// keys only, with Ctrl alone or Ctrl and Shift held: the text area keeps
// every other Ctrl+letter, and a letter typed without Ctrl, or with Shift, is
// text.
TEST(CommandTable, OnlyTheSecondKeysCtrlLettersRunACommand)
{
    const std::pair<int, const char *> states[] = {
        {KeyShiftState::None, ""},          {KeyShiftState::Shift, "Shift+"},
        {KeyShiftState::Ctrl, "Ctrl+"},     {KeyShiftState::Ctrl | KeyShiftState::Shift, "Ctrl+Shift+"},
        {KeyShiftState::Alt, "Alt+"},       {KeyShiftState::Ctrl | KeyShiftState::Alt, "Ctrl+Alt+"},
    };
    std::string bound;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        for (const auto &[shift, name] : states)
            if (commandAtKey(Qt::Key_A + (letter - 'A'), shift))
                bound += std::string(name) + letter + ' ';
    EXPECT_EQ(bound, "Ctrl+A Ctrl+Shift+H Ctrl+N Ctrl+Shift+O Ctrl+P Ctrl+Q Ctrl+Shift+R Ctrl+S Ctrl+W ");
}

// Xfce takes every Ctrl+F key for its workspaces and KDE some of them: a
// command on a Ctrl+F key is out of reach there unless it has a second key,
// and that key must not be a Ctrl+F key itself.
TEST(CommandTable, EveryCommandOnACtrlFKeyHasASecondKeyOffThem)
{
    int seen = 0;
    for (const CommandRow &row : commandRows()) {
        if (row.shift != KeyShiftState::Ctrl || row.key < Qt::Key_F1 || row.key > Qt::Key_F12)
            continue;
        ++seen;
        EXPECT_NE(row.key2, 0) << row.caption;
        EXPECT_FALSE(row.shift2 == KeyShiftState::Ctrl && row.key2 >= Qt::Key_F1 && row.key2 <= Qt::Key_F12)
            << row.caption;
        EXPECT_NE(row.shift2, KeyShiftState::Any) << row.caption;
    }
    // Control: the rule looked at the Ctrl+F commands (Ctrl+F1 to Ctrl+F9).
    EXPECT_EQ(seen, 8);
}
