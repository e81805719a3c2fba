// What a screen reader is told of a note window: each toolbar picture is a
// push button named after its command, the text area and the status line
// have names, and the status line tells what it says as it changes.
#include "windowsupport.h"

#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/notetoolbar.h"
#include "window/note/tagline.h"
#include "window/note/toolbutton.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

class AccessibilityTest : public WindowFixture {
protected:
    Feuille1 *shownWindow()
    {
        auto *w = loadNote();
        w->show();
        QApplication::processEvents();
        return w;
    }

    static void hover(QWidget *control, QPoint local)
    {
        QWidget *top = control->window();
        QTest::mouseMove(top->windowHandle(), control->mapTo(top, local));
    }

    static QAccessibleInterface *readerView(QWidget *widget) { return QAccessible::queryAccessibleInterface(widget); }
    // The mouse over a point of a toolbar button, relative to its corner.
    static void hover(Feuille1 *w, int i, QPoint local) { hover(controlsOf(*w).PicBar, controlsOf(*w).Tool(i).rect().topLeft() + local); }
};

// The name a reader announces is what the status line says of the button
// when the mouse passes over it.
TEST_F(AccessibilityTest, EachToolbarPictureIsAPushButtonNamedAsItsStatusHint)
{
    Feuille1 *w = shownWindow();
    ASSERT_EQ(controlsOf(*w).Aide_Stat_visible->Tag, true);
    QAccessibleInterface *toolbar = readerView(controlsOf(*w).PicBar);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->role(), QAccessible::ToolBar);
    EXPECT_EQ(toolbar->text(QAccessible::Name), QStringLiteral("Boîte à outils"));
    ASSERT_EQ(toolbar->childCount(), 15);
    QStringList names;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        hover(w, i, QPoint(6, 6));
        const QString hint = controlsOf(*w).LblStatut->text();
        EXPECT_EQ(hint, NoteToolbar::hintOf(i));
        EXPECT_FALSE(controlsOf(*w).Tool(i).accessibleName().isEmpty());
        EXPECT_EQ(controlsOf(*w).Tool(i).accessibleName(), hint);
        QAccessibleInterface *button = toolbar->child(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), hint);
        EXPECT_EQ(button->parent(), toolbar);
        EXPECT_EQ(toolbar->indexOfChild(button), i);
        // Where the reader is told the button is, and what it finds there.
        const QRect onScreen(controlsOf(*w).PicBar->mapToGlobal(controlsOf(*w).Tool(i).rect().topLeft()), controlsOf(*w).Tool(i).rect().size());
        EXPECT_EQ(button->rect(), onScreen);
        EXPECT_EQ(toolbar->childAt(onScreen.center().x(), onScreen.center().y()), button);
        ASSERT_NE(button->actionInterface(), nullptr);
        EXPECT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        names.append(hint);
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 15) << "two buttons share a name";
    EXPECT_EQ(toolbar->child(15), nullptr);
}

TEST_F(AccessibilityTest, TextAreaAndStatusLineHaveNames)
{
    Feuille1 *w = shownWindow();
    QAccessibleInterface *text = readerView(controlsOf(*w).Texte1);
    EXPECT_EQ(text->role(), QAccessible::EditableText);
    EXPECT_EQ(controlsOf(*w).Texte1->accessibleName(), QStringLiteral("Texte de la fiche"));
    EXPECT_EQ(text->text(QAccessible::Name), QStringLiteral("Texte de la fiche"));

    QAccessibleInterface *status = readerView(controlsOf(*w).LblStatut);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(controlsOf(*w).LblStatut->accessibleName(), QStringLiteral("Ligne d'état"));
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Ligne d'état"));
    EXPECT_EQ(status->text(QAccessible::Description), controlsOf(*w).LblStatut->text());
}

// A reader hears the status line under its name, and what it says now as
// its description: hints, the date and the credit line alike.
TEST_F(AccessibilityTest, TheStatusLineDescribesWhatItSaysNow)
{
    Feuille1 *w = shownWindow();
    QAccessibleInterface *status = readerView(controlsOf(*w).LblStatut);
    EXPECT_EQ(status->text(QAccessible::Description), QStringLiteral("Pinvelo, les notes qui restent sous la main."));

    struct Step {
        const char *what;
        std::function<void()> act;
        QString expected;
    };
    // Between toolbar buttons 2 and 3 lies bare toolbar.
    const QPoint bareToolbar((1110 + 1225) / 2 / 15, 5);
    const Step steps[] = {
        {"a button's hint", [&] { hover(w, 4, QPoint(6, 6)); }, NoteToolbar::hintOf(4)},
        {"the toolbar's hint", [&] { hover(controlsOf(*w).PicBar, bareToolbar); }, QStringLiteral("Boîte à outils.")},
        {"the text area's hint", [&] { hover(controlsOf(*w).Texte1->viewport(), QPoint(10, 10)); },
         QStringLiteral("Saisissez votre texte.")},
        {"context help off: the date", [&] { NoteCommands::of(*w)->run(Command::ContextHelp); }, QStringLiteral("mercredi, 17/01/2001")},
        {"context help on again", [&] { NoteCommands::of(*w)->run(Command::ContextHelp); }, QStringLiteral("Saisissez votre texte.")},
        {"another button's hint", [&] { hover(w, 12, QPoint(6, 6)); }, NoteToolbar::hintOf(12)},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(controlsOf(*w).LblStatut->text(), step.expected);
        EXPECT_EQ(status->text(QAccessible::Description), step.expected);
        EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Ligne d'état"));
    }
}

} // namespace
