/*
 * Checks the About window from the outside: its flags, colours and fonts, where its controls sit,
 * the text it shows, and how it goes above other windows and back. The window tests get theirs
 * from openAbout(), which loads it and leaves its deletion to the fixture's TearDown, so a failed
 * assertion that ends a test early leaves no window behind. The frame and centering arithmetic is
 * tested apart, on made-up container sizes given by FakeContainer. Positions are compared in
 * twips, at 15 to the pixel, and where it matters in the pixels they lead to.
 */
#include "aboutsupport.h"
#include "testsupport.h"

#include "about/cadre3d.h"
#include "about/centering.h"
#include "about/creditline.h"
#include "about/feuille2.h"
#include "about/linecontrol.h"
#include "about/picturebox.h"
#include "shell/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace {

// The About window in a fresh program state, with no note window.
class AboutTest : public AboutFixture<AppFixture> {};

// A container that is nothing but its inner size, so the geometry helpers can be run on sizes the
// real window does not have, including ones too small for what goes inside.
struct FakeContainer : TwipsContainer {
    FakeContainer(int w, int h) : w(w), h(h) {}
    int innerWidthTwips() const override { return w; }
    int innerHeightTwips() const override { return h; }
    int w;
    int h;
};

TEST_F(AboutTest, WindowIsAFixedDialogWithoutCloseButton)
{
    feuille2 *about = openAbout();
    const Qt::WindowFlags flags = about->windowFlags();
    // The type is compared under the mask, because Qt::Dialog shares its Window bit with other
    // window types and a plain flag test would accept those too.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    EXPECT_EQ(about->windowTitle(), QStringLiteral("A Propos"));
    EXPECT_EQ(about->windowModality(), Qt::NonModal);
    EXPECT_EQ(about->minimumSize(), about->maximumSize()) << "the frame must not be resizable";
    // The pixel size and the twips below must agree: 232 x 15 = 3480 and 151 x 15 = 2265.
    EXPECT_EQ(about->size(), QSize(232, 151));
    EXPECT_EQ(about->innerWidthTwips(), 3480);
    EXPECT_EQ(about->innerHeightTwips(), 2265);
    EXPECT_EQ(about->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_TRUE(about->font().bold());
    EXPECT_DOUBLE_EQ(about->font().pointSizeF(), 8.25);

    EXPECT_EQ(about->Commande1->text(), QStringLiteral("&Ok"));
    // Child widgets inherit the window's bold font unless they are given their own weight, so the
    // button, and the label further down, are checked for having dropped it.
    EXPECT_FALSE(about->Commande1->font().bold());
    EXPECT_EQ(about->Lbl_info->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(about->Lbl_info->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(about->Obj->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_DOUBLE_EQ(about->Lbl_info->font().pointSizeF(), 9.75);
    EXPECT_FALSE(about->Lbl_info->font().bold());
    EXPECT_TRUE(about->Lbl_info->alignment().testFlag(Qt::AlignHCenter));
}

TEST_F(AboutTest, LoadPlacesTheControls)
{
    feuille2 *about = openAbout();

    struct Box {
        const char *name;
        TwipsPlaced *control;
        QWidget *widget;
        QRect twips;
    };
    // Obj is centred across the window, (3480 - 3255) / 2 = 112, but its top is 120 where centring
    // would give 405. Lbl_info is centred both ways in Obj: (3255 - 2715) / 2 = 270 and (1455 -
    // 1215) / 2 = 120.
    const Box boxes[] = {
        {"Obj", about->Obj, about->Obj, QRect(112, 120, 3255, 1455)},
        {"Lbl_info", about->Lbl_info, about->Lbl_info, QRect(270, 120, 2715, 1215)},
        {"Commande1", about->Commande1, about->Commande1, QRect(1372, 1680, 735, 375)},
        {"Mon_icone", about->Mon_icone, about->Mon_icone, QRect(2880, 1680, 480, 480)},
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.name);
        // The twips must come back exactly as they were set, not be worked out again from the
        // pixels: Commande1's left of 1372 falls within pixel 91, which would read back as 1365.
        EXPECT_EQ(QRect(b.control->leftTwips(), b.control->topTwips(), b.control->widthTwips(),
                        b.control->heightTwips()),
                  b.twips);
        // What is shown follows the twips.
        EXPECT_EQ(b.widget->geometry(), QRect(Twips::toPixels(b.twips.left()), Twips::toPixels(b.twips.top()),
                                              Twips::toPixels(b.twips.width()), Twips::toPixels(b.twips.height())));
    }
    // Lbl_info's coordinates above count from Obj's corner, not the window's, which holds only
    // while Obj is its parent.
    EXPECT_EQ(about->Lbl_info->parentWidget(), about->Obj);

    struct Line {
        const char *name;
        LineControl *line;
        QLine ends;
        QColor color;
    };
    // The far edges lie 15 twips, one pixel, inside Obj's 3255 x 1455: 3240 across and 1440 down.
    const Line lines[] = {
        {"L1", about->L1, QLine(15, 15, 15, 1455), QColor(255, 255, 255)},
        {"L2", about->L2, QLine(15, 15, 3255, 15), QColor(255, 255, 255)},
        {"L3", about->L3, QLine(15, 1440, 3255, 1440), QColor(128, 128, 128)},
        {"L4", about->L4, QLine(3240, 15, 3240, 1455), QColor(128, 128, 128)},
    };
    for (const Line &l : lines) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(QLine(l.line->x1(), l.line->y1(), l.line->x2(), l.line->y2()), l.ends);
        EXPECT_EQ(l.line->color(), l.color);
    }
}

TEST_F(AboutTest, PanelShowsItsRaisedEdges)
{
    feuille2 *about = openAbout();
    // Obj is 217 x 97 pixels, so column 216 and row 96 are its last. The samples are taken midway
    // along the edges, away from the corners where white and grey lines meet and the drawing order
    // would decide the colour.
    const QImage image = about->Obj->grab().toImage();
    // One pixel in from the left and top edges: white; from the bottom and right: grey.
    EXPECT_EQ(image.pixelColor(1, 40), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(100, 1), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(100, 96), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(216, 40), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(0, 40), QColor(0, 255, 0));
}

TEST_F(AboutTest, LabelHoldsTheFiveLines)
{
    feuille2 *about = openAbout();
    const QString caption = about->infoCaption();
    const QStringList lines = caption.split(QStringLiteral("\r\n"));
    // An assertion rather than an expectation: the indexing below would run past the list if the
    // caption had fewer lines.
    ASSERT_EQ(lines.size(), 5) << caption.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Pinvelo"));
    EXPECT_EQ(lines[1], QStringLiteral("Version 1.5.0"));
    EXPECT_EQ(lines[2], QStringLiteral("Janvier 2001"));
    EXPECT_EQ(lines[3], buildCreditLine());
    EXPECT_EQ(lines[4], QStringLiteral("Version 32 bits"));
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QLatin1Char('\r')));
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    }
    // Shown with plain line breaks, no stray CR.
    EXPECT_EQ(about->Lbl_info->text(), lines.join(QLatin1Char('\n')));
}

TEST_F(AboutTest, CreditLineIsOneLineOfTwentyThreeCharacters)
{
    const QString line = buildCreditLine();
    EXPECT_EQ(line.size(), 23);
    for (QChar c : line)
        EXPECT_TRUE(c.isPrint()) << "unprintable character " << int(c.unicode());
    // Spaces count as printable, so 23 of them would pass the checks above; this one rules out a
    // blank line.
    EXPECT_FALSE(line.trimmed().isEmpty());
    EXPECT_EQ(buildCreditLine(), line) << "the same line every time";
}

TEST(AboutFrame3D, LinesFollowTheContainerEdges)
{
    struct Case {
        int w, h;
        QLine left, top, bottom, right;
    };
    // The last case is smaller than the 15 twip inset: 10 - 15 = -5. The coordinates go negative
    // as they come, with no clamping and no swapping of ends.
    const Case cases[] = {
        {3255, 1455, QLine(15, 15, 15, 1455), QLine(15, 15, 3255, 15), QLine(15, 1440, 3255, 1440),
         QLine(3240, 15, 3240, 1455)},
        {100, 40, QLine(15, 15, 15, 40), QLine(15, 15, 100, 15), QLine(15, 25, 100, 25), QLine(85, 15, 85, 40)},
        {10, 10, QLine(15, 15, 15, 10), QLine(15, 15, 10, 15), QLine(15, -5, 10, -5), QLine(-5, 15, -5, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        QWidget box;
        // Declared after their parent so that they are destroyed before it and detach themselves;
        // the other way round, box would try to delete children that live on the stack.
        LineControl left(&box, Qt::white), top(&box, Qt::white), bottom(&box, Qt::gray), right(&box, Qt::gray);
        frame3D(FakeContainer(c.w, c.h), left, top, bottom, right);
        EXPECT_EQ(QLine(left.x1(), left.y1(), left.x2(), left.y2()), c.left);
        EXPECT_EQ(QLine(top.x1(), top.y1(), top.x2(), top.y2()), c.top);
        EXPECT_EQ(QLine(bottom.x1(), bottom.y1(), bottom.x2(), bottom.y2()), c.bottom);
        EXPECT_EQ(QLine(right.x1(), right.y1(), right.x2(), right.y2()), c.right);
    }
}

TEST(AboutCentering, HalvesTheSpareRoomDroppingTheRemainder)
{
    struct Case {
        int containerW, containerH, controlW, controlH;
        int left, top;
    };
    // Halving works as C++ integer division does: (100 - 135) / 2 = -17.5 gives -17 and (100 -
    // 151) / 2 = -25.5 gives -25, where rounding down would give -18 and -26.
    const Case cases[] = {
        {3255, 1455, 2715, 1215, 270, 120}, // the label in its panel
        {3480, 2265, 3255, 1455, 112, 405}, // an odd spare room loses its half
        {100, 100, 135, 151, -17, -25},     // a control larger than its container: towards zero
        {200, 100, 200, 100, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.controlW << " x " << c.controlH << " in " << c.containerW << " x "
                                        << c.containerH);
        Placed<QWidget> control;
        // A starting place that no case expects, so a helper that moved nothing would fail even
        // where the answer is 0, 0.
        control.setGeometryTwips(999, 777, c.controlW, c.controlH);
        centerInside(FakeContainer(c.containerW, c.containerH), control);
        EXPECT_EQ(control.leftTwips(), c.left);
        EXPECT_EQ(control.topTwips(), c.top);
        EXPECT_EQ(control.widthTwips(), c.controlW);
        EXPECT_EQ(control.heightTwips(), c.controlH);

        // Put back at the start, since centerInside has just changed the top that
        // centerHorizontally must leave alone.
        control.setGeometryTwips(999, 777, c.controlW, c.controlH);
        centerHorizontally(FakeContainer(c.containerW, c.containerH), control);
        EXPECT_EQ(control.leftTwips(), c.left);
        EXPECT_EQ(control.topTwips(), 777) << "the top stays";
    }
}

TEST_F(AboutTest, OpensAboveAllWindowsAndShown)
{
    feuille2 *about = openAbout();
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->staysOnTop());
    EXPECT_EQ(aboutWindowsLoaded(), 1);
    EXPECT_FALSE(about->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << "lost when the flags changed";

    // Changing a shown widget's flags through QWidget::setWindowFlags hides it, so visibility,
    // place and size are all checked again after the window is let go.
    const QPoint place = about->pos();
    about->aboutClearTopMost();
    EXPECT_FALSE(about->staysOnTop());
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->pos(), place);
    EXPECT_EQ(about->size(), QSize(232, 151));
}

// Above the others and back among them, the About window stays the very
// window it was: the same native window, at the same place and size.
TEST_F(AboutTest, KeptOnTopAndLetGoAsItStands)
{
    feuille2 *about = openAbout();
    QApplication::processEvents();
    // Opening makes exactly one request to the platform; the assertion also guards the indexing
    // that follows.
    ASSERT_EQ(platform->staysOnTopCalls.size(), 1);
    EXPECT_EQ(platform->staysOnTopCalls[0].window, about);
    EXPECT_TRUE(platform->staysOnTopCalls[0].onTop);
    EXPECT_TRUE(about->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint))
        << "shown with the state asked before it was shown";
    // Both the QWindow and its native id are kept, because a QWindow can stay the same object
    // while the native window beneath it is destroyed and created anew.
    const WId id = about->winId();
    const QWindow *handle = about->windowHandle();
    const QRect frame = about->frameGeometry();
    // The window opens on top, so starting with false makes each step a real change, and letting
    // go is tried again after a return to the top.
    for (const bool onTop : {false, true, false}) {
        SCOPED_TRACE(onTop);
        if (onTop)
            about->aboutSetTopMost();
        else
            about->aboutClearTopMost();
        // Queued window events are handled first, so a late move, hide or re-creation would show
        // in the checks below.
        QApplication::processEvents();
        EXPECT_EQ(about->staysOnTop(), onTop);
        EXPECT_EQ(platform->staysOnTopCalls.last().window, about);
        EXPECT_EQ(platform->staysOnTopCalls.last().onTop, onTop);
        EXPECT_EQ(about->windowHandle(), handle);
        EXPECT_EQ(about->winId(), id) << "the native window was made again";
        EXPECT_EQ(about->frameGeometry(), frame);
        EXPECT_TRUE(about->isVisible());
        EXPECT_FALSE(about->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }
}

} // namespace
