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
#include <QTest>
#include <QPainter>
#include <QToolButton>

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
