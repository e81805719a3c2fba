// The seven menu titles share one line at the note's designed width, with
// the fonts the desktop gives: none hides behind the menu bar's overflow
// button, from which a user would not know it was there.
#include "windowsupport.h"

#include "window/app/sharedicons.h"
#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/notemenubar.h"
#include "window/note/tagline.h"

#include <QAction>
#include <QFontInfo>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

struct WidthCase {
    const char *name;
    int outerTwips;  // the window's width, frame included
    int frameExtra;  // pixels of frame beyond this platform's own, both sides
    bool fits;
};

// The note is 6195 twips (413 pixels) wide outside its frame: the menu bar
// has that, less whatever frame the window manager draws around it.
const WidthCase kWidths[] = {
    {"DesignedWidth", 6195, 0, true},
    {"DesignedWidthInAFrameOf8PixelsASide", 6195, 12, true},
    // Narrowed by the user below the design: the titles may overflow, and
    // then the overflow button shows them.
    {"NarrowedWindow", 4500, 0, false},
};

class MenuBarFitTest : public WindowFixture, public ::testing::WithParamInterface<WidthCase> {};

bool overflowButtonShown(QMenuBar *bar)
{
    for (QToolButton *button : bar->findChildren<QToolButton *>())
        if (button->isVisible())
            return true;
    return false;
}

QString layoutOf(QMenuBar *bar, const std::array<QAction *, 7> &menus)
{
    QString s = QStringLiteral("font %1 %2 pt, bar %3 px wide, needs %4 px; titles:")
                    .arg(QFontInfo(bar->font()).family())
                    .arg(QFontInfo(bar->font()).pointSizeF())
                    .arg(bar->width())
                    .arg(bar->sizeHint().width());
    for (QAction *menu : menus) {
        const QRect r = bar->actionGeometry(menu);
        s += QStringLiteral(" %1 %2-%3").arg(menu->text()).arg(r.left()).arg(r.right());
    }
    return s;
}

void expectLayout(Feuille1 *w, bool fits)
{
    QMenuBar *bar = w->menuBar();
    const auto menus = controlsOf(*w).topMenus();
    const QString layout = layoutOf(bar, menus);
    for (QAction *menu : menus) {
        const QRect r = bar->actionGeometry(menu);
        EXPECT_FALSE(r.isEmpty()) << qPrintable(menu->text()) << " has no place; " << qPrintable(layout);
        if (fits) {
            EXPECT_TRUE(bar->rect().contains(r)) << qPrintable(menu->text()) << " lies outside the bar; "
                                                 << qPrintable(layout);
        }
    }
    EXPECT_EQ(overflowButtonShown(bar), !fits) << qPrintable(layout);
    if (!fits) {
        EXPECT_FALSE(bar->rect().contains(bar->actionGeometry(menus[6]))) << qPrintable(layout);
    }
}

TEST_P(MenuBarFitTest, AllSevenTitlesShareOneLine)
{
    const WidthCase &c = GetParam();
    Feuille1 *w = bareWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->frame().setWidthTwips(c.outerTwips);
    QApplication::processEvents();
    ASSERT_EQ(w->frame().widthTwips(), c.outerTwips);
    if (c.frameExtra) {
        w->resize(w->width() - c.frameExtra, w->height());
        QApplication::processEvents();
    }
    ASSERT_EQ(w->menuBar()->width(), w->width());
    expectLayout(w, c.fits);

    // Hidden and shown again by the menu-bar keys, the titles come back the same.
    NoteCommands::of(*w)->keyDown(Qt::Key_Escape, 0);
    EXPECT_EQ(controlsOf(*w).Menus_visibles->Tag, false);
    NoteCommands::of(*w)->keyDown(Qt::Key_F11, 0);
    EXPECT_EQ(controlsOf(*w).Menus_visibles->Tag, true);
    QApplication::processEvents();
    expectLayout(w, c.fits);
}

INSTANTIATE_TEST_SUITE_P(Widths, MenuBarFitTest, ::testing::ValuesIn(kWidths),
                         [](const auto &info) { return std::string(info.param.name); });

class MenuBarTest : public WindowFixture {};

// The note's own font is bold; the menu bar speaks in the desktop's menu
// font, which is not, at the size the note was drawn for.
TEST_F(MenuBarTest, TitlesAreInTheDesktopsMenuFontNotTheWindowsBoldOne)
{
    Feuille1 *w = bareWindow();
    w->show();
    QApplication::processEvents();
    const QFontInfo shown(w->menuBar()->font());
    const QFontInfo desktop(QApplication::font("QMenuBar"));
    ASSERT_TRUE(QFontInfo(w->font()).bold());
    EXPECT_EQ(shown.family(), desktop.family());
    EXPECT_EQ(shown.bold(), desktop.bold());
    EXPECT_EQ(shown.italic(), desktop.italic());
    EXPECT_NEAR(shown.pointSizeF(), 8.0, 0.5);
}

// Every bar at rest is drawn from one kept picture of it: that picture must
// be what the bar draws itself, and a bar whose titles changed is not drawn
// from the picture of another look.
TEST_F(MenuBarTest, BarAtRestDrawnFromItsKeptLookIsWhatItDrawsItself)
{
    Feuille1 *w = bareWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    QMenuBar *bar = w->menuBar();
    ASSERT_TRUE(dynamic_cast<NoteMenuBar *>(bar));

    NoteMenuBar::forgetLooks();
    const QImage drawnItself = bar->grab().toImage();
    QApplication::processEvents(); // the look is kept once the paint is over
    ASSERT_EQ(NoteMenuBar::keptLooks(), 1);
    const QImage fromKept = bar->grab().toImage();
    EXPECT_EQ(NoteMenuBar::keptLooks(), 1) << "the second drawing came from the kept look";
    EXPECT_EQ(fromKept, drawnItself);

    // A title greyed out is another look, drawn by the bar and kept beside.
    controlsOf(*w).topMenus()[0]->setEnabled(false);
    const QImage greyed = bar->grab().toImage();
    EXPECT_NE(greyed, drawnItself);
    QApplication::processEvents();
    EXPECT_EQ(NoteMenuBar::keptLooks(), 2);
    EXPECT_EQ(bar->grab().toImage(), greyed);

    // So is a bar of other colours.
    QPalette other = bar->palette();
    other.setColor(QPalette::Window, QColor(0x20, 0x40, 0x80));
    other.setColor(QPalette::ButtonText, QColor(0xF0, 0xE0, 0x10));
    bar->setPalette(other);
    const QImage recoloured = bar->grab().toImage();
    EXPECT_NE(recoloured, greyed);
    QApplication::processEvents();
    EXPECT_EQ(NoteMenuBar::keptLooks(), 3);
    EXPECT_EQ(bar->grab().toImage(), recoloured);
}

// A note shown behind the others keeps its menu titles waiting: its bar
// looks and measures as the toolkit would with them, from what a bar of
// the same titles kept, and makes them the moment it is first needed.
class WaitingTitlesTest : public WindowFixture {
protected:
    // Notes shown behind a note in use, as a restore shows them, after the
    // two that measured and drew the first bars (and made their titles to):
    // the first note is shown before the window manager's frame is known,
    // and so at another size than the notes after it. This platform makes
    // every window it shows active, where a window manager leaves a window
    // shown without activating behind the others: the notes are shown as
    // the toolkit shows them but kept off the platform's screen.
    std::vector<Feuille1 *> notesBehind(int count)
    {
        constexpr int Measuring = 2;
        std::vector<Feuille1 *> behind;
        for (int i = 0; i < Measuring + count; ++i) {
            behind.push_back(bareWindow());
            behind.back()->setAttribute(Qt::WA_DontShowOnScreen);
            behind.back()->showNoteBehind();
            QApplication::processEvents();
            behind.back()->grab(); // what exposing it would paint
            QApplication::processEvents();
        }
        behind.erase(behind.begin(), behind.begin() + Measuring);
        return behind;
    }
    static QStringList textsOf(const QList<QAction *> &titles)
    {
        QStringList texts;
        for (const QAction *title : titles)
            texts.append(title->text());
        return texts;
    }
};

TEST_F(WaitingTitlesTest, BarBehindLooksAndMeasuresAsItsTitlesWill)
{
    const std::vector<Feuille1 *> behind = notesBehind(2);
    NoteMenuBar &made = behind[0]->noteMenuBar();
    NoteMenuBar &bar = behind[1]->noteMenuBar();
    ASSERT_FALSE(behind[1]->isActiveWindow());
    ASSERT_FALSE(bar.titlesMade()) << "shown behind the others, the bar has not made its titles";
    EXPECT_TRUE(bar.actions().isEmpty());

    // A look nobody kept yet is drawn by the toolkit, from the titles.
    NoteMenuBar::forgetLooks();
    made.grab();
    QApplication::processEvents();
    ASSERT_EQ(NoteMenuBar::keptLooks(), 1);
    EXPECT_TRUE(made.titlesMade());

    const QImage waiting = bar.grab().toImage();
    const QSize hint = bar.sizeHint();
    const int height = bar.heightForWidth(behind[1]->width());
    EXPECT_FALSE(bar.titlesMade()) << "drawn and measured from what the other bar kept";

    const QList<QAction *> titles = bar.titles();
    ASSERT_EQ(titles.size(), 7);
    EXPECT_EQ(textsOf(titles), textsOf(made.actions()));
    for (qsizetype i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i]->menu(), made.actions()[i]->menu()) << "the shared menu of " << qPrintable(titles[i]->text());
    EXPECT_EQ(hint, bar.QMenuBar::sizeHint());
    EXPECT_EQ(height, bar.QMenuBar::heightForWidth(behind[1]->width()));
    NoteMenuBar::forgetLooks();
    EXPECT_EQ(bar.grab().toImage(), waiting) << "the toolkit's own drawing of the titles";
}

// The mouse at the bar's right end, beyond its titles, as the window
// system delivers it.
void mouseOn(NoteMenuBar &bar, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPointF at(bar.width() - 2, bar.height() / 2);
    QMouseEvent event(type, at, bar.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&bar, &event);
}

struct NeedCase {
    const char *name;
    std::function<void(Feuille1 *, NoteMenuBar &)> need;
};

const NeedCase kNeeds[] = {
    {"ItsWindowActive",
     [](Feuille1 *w, NoteMenuBar &) {
         w->hide();
         w->setAttribute(Qt::WA_DontShowOnScreen, false);
         w->show();
         ASSERT_TRUE(QTest::qWaitForWindowActive(w));
     }},
    {"TheMouseOnIt", [](Feuille1 *, NoteMenuBar &bar) { mouseOn(bar, QEvent::MouseMove, Qt::NoButton, Qt::NoButton); }},
    // Beyond the last title: a press that opens no menu.
    {"APressOnIt",
     [](Feuille1 *, NoteMenuBar &bar) {
         mouseOn(bar, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
         mouseOn(bar, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
     }},
    {"AScreenReaderListening", [](Feuille1 *, NoteMenuBar &) { NoteMenuBar::makeEveryBarsTitles(); }},
};

class TitlesNeededTest : public WaitingTitlesTest, public ::testing::WithParamInterface<NeedCase> {};

TEST_P(TitlesNeededTest, TheBarMakesItsTitles)
{
    Feuille1 *w = notesBehind(1).front();
    NoteMenuBar &bar = w->noteMenuBar();
    ASSERT_FALSE(bar.titlesMade());
    GetParam().need(w, bar);
    QApplication::processEvents();
    EXPECT_TRUE(bar.titlesMade());
    EXPECT_EQ(bar.actions().size(), 7);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
}

INSTANTIATE_TEST_SUITE_P(Needs, TitlesNeededTest, ::testing::ValuesIn(kNeeds),
                         [](const auto &info) { return std::string(info.param.name); });

// The overflow button's icon is read only when first drawn or measured, and
// is then the style's own picture, the same icon for every bar.
TEST(SharedIcons, TheOverflowButtonsIconIsTheStylesOwnWhenDrawn)
{
    SharedIconsStyle shared;
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(int(which));
        const QIcon made = shared.standardIcon(which);
        const QIcon own = shared.baseStyle()->standardIcon(which);
        ASSERT_FALSE(own.isNull());
        EXPECT_FALSE(made.isNull());
        EXPECT_EQ(shared.standardIcon(which).cacheKey(), made.cacheKey()) << "made once for every bar";
        EXPECT_EQ(made.availableSizes(), own.availableSizes());
        EXPECT_EQ(made.pixmap(QSize(16, 16)).toImage(), own.pixmap(QSize(16, 16)).toImage());
        const auto painted = [](const QIcon &icon) {
            QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            icon.paint(&painter, image.rect());
            return image;
        };
        EXPECT_EQ(painted(made), painted(own));
    }
}

} // namespace
