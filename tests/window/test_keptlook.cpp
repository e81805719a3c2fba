// What every note draws or measures alike is worked out once and kept: the
// toolbar at rest, the status line's label, the menu bar's sizes. What is
// kept must be what the part would draw or answer itself, and a part that
// has changed must not be drawn or measured from what another look kept.
#include "windowsupport.h"

#include "window/note/keptlook.h"
#include "window/commands/notecontrols.h"
#include "window/note/notestatusline.h"
#include "window/note/notetoolbar.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

namespace {

class KeptLookTest : public WindowFixture {
protected:
    Feuille1 *shownWindow()
    {
        Feuille1 *w = bareWindow();
        w->layoutToolbar();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        return w;
    }

    // Draws the part once by itself and once more, after its look was
    // kept: both drawings are the same, and the second came from the kept
    // picture.
    static QImage drawnTwice(QWidget *part)
    {
        const int before = KeptLook::keptLooks();
        const QImage itself = part->grab().toImage();
        QApplication::processEvents(); // the look is kept once the paint is over
        EXPECT_EQ(KeptLook::keptLooks(), before + 1) << qPrintable(part->objectName());
        const QImage fromKept = part->grab().toImage();
        EXPECT_EQ(KeptLook::keptLooks(), before + 1) << "the second drawing came from the kept look";
        EXPECT_EQ(fromKept, itself) << qPrintable(part->objectName());
        return itself;
    }
};

TEST_F(KeptLookTest, ToolbarDrawnFromItsKeptLookIsWhatItDrawsItself)
{
    Feuille1 *w = shownWindow();
    KeptLook::forgetLooks();
    QWidget *bar = controlsOf(*w).PicBar;
    const QImage atRest = drawnTwice(bar);

    // A button held down is another look, drawn by the toolbar and kept beside.
    controlsOf(*w).Tool(3).setPressedLook(true);
    const QImage pressed = drawnTwice(bar);
    EXPECT_NE(pressed, atRest);
    controlsOf(*w).Tool(3).setPressedLook(false);
    EXPECT_EQ(bar->grab().toImage(), atRest);

    // And a second note's toolbar at rest is drawn from the first one's look.
    Feuille1 *second = shownWindow();
    const int kept = KeptLook::keptLooks();
    EXPECT_EQ(controlsOf(*second).PicBar->grab().toImage(), atRest);
    QApplication::processEvents();
    EXPECT_EQ(KeptLook::keptLooks(), kept);
}

TEST_F(KeptLookTest, StatusLabelDrawnFromItsKeptLookIsWhatItDrawsItself)
{
    Feuille1 *w = shownWindow();
    KeptLook::forgetLooks();
    QLabel *label = controlsOf(*w).LblStatut;
    const QImage first = drawnTwice(label);

    // Another text is another look: never the kept picture of the first.
    w->setDisplayModes({false, true, true});
    QApplication::processEvents();
    const QImage date = drawnTwice(label);
    EXPECT_NE(date, first);

    // So are other colours.
    QPalette other = label->palette();
    other.setColor(QPalette::Window, QColor(0x20, 0x40, 0x80));
    label->setPalette(other);
    EXPECT_NE(drawnTwice(label), date);
}

// Every bar answers the layout as the toolkit measures it, from the kept
// sizes once a bar of the same titles asked; a title changed is measured
// afresh.
TEST_F(KeptLookTest, MenuBarSizesKeptAreTheToolkitsOwn)
{
    Feuille1 *first = shownWindow();
    Feuille1 *second = shownWindow();
    for (Feuille1 *w : {first, second}) {
        QMenuBar *bar = w->menuBar();
        EXPECT_EQ(bar->sizeHint(), bar->QMenuBar::sizeHint());
        EXPECT_EQ(bar->minimumSizeHint(), bar->QMenuBar::minimumSizeHint());
        EXPECT_EQ(bar->heightForWidth(w->width()), bar->QMenuBar::heightForWidth(w->width()));
    }
    QMenuBar *bar = second->menuBar();
    const int before = bar->sizeHint().width();
    QAction *title = controlsOf(*second).topMenus()[0];
    title->setText(title->text() + QStringLiteral(" et bien davantage"));
    EXPECT_GT(bar->sizeHint().width(), before);
    EXPECT_EQ(bar->sizeHint(), bar->QMenuBar::sizeHint());
    EXPECT_EQ(first->menuBar()->sizeHint().width(), before) << "the other bar keeps its own titles' size";
}

} // namespace
