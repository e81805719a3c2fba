// The pictures on a screen of any scale: the toolbar, the note's icon and
// the About window show the drawing made for the screen's device pixel
// ratio, at the 1x picture's size, not the 1x pixels blown up. These tests
// run at the ratio the toolkit gives them: ctest runs them again at 2 and
// at 1.5 (QT_SCALE_FACTOR), where the drawings differ from the 1x ones.
#include "windowsupport.h"

#include "window/commands/notecontrols.h"
#include "window/note/notetoolbar.h"
#include "window/note/toolbutton.h"

#include <QImage>
#include <QLabel>
#include <QTest>

namespace {

// The drawing of a picture for a ratio, as the files hold it: read here by
// its name, apart from the program's own reading.
QImage drawing(const QString &folder, const QString &name, qreal ratio)
{
    const QString suffix = ratio > 1.75 ? QStringLiteral("@2x") : ratio > 1 ? QStringLiteral("@1.5x") : QString();
    QImage image(QStringLiteral(":/%1/%2%3.png").arg(folder, name, suffix));
    EXPECT_FALSE(image.isNull()) << qPrintable(name + suffix);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A pixmap's pixels as the screen gets them (premultiplied, as a pixmap
// keeps them: the see-through edges of the icons round the same way).
QImage pixelsOf(const QPixmap &p)
{
    return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Where a picture lies in a larger image, pixel for pixel, looked for a
// device pixel either side of where it should be (a 1.5 ratio puts an odd
// logical place on half a device pixel); null when it is nowhere there.
QPoint placeOf(const QImage &picture, const QImage &screen, QPoint expected)
{
    for (int dy : {0, -1, 1}) {
        for (int dx : {0, -1, 1}) {
            const QPoint at = expected + QPoint(dx, dy);
            if (screen.copy(QRect(at, picture.size())) == picture)
                return at;
        }
    }
    return QPoint(-1000, -1000);
}

class ScreenScaleTest : public WindowFixture {
protected:
    static qreal ratio() { return qApp->devicePixelRatio(); }
};

TEST_F(ScreenScaleTest, TheToolbarDrawsTheDrawingForItsScreenAtThe1xPicturesSize)
{
    Feuille1 *w = loadedWindow();
    QWidget *bar = controlsOf(*w).PicBar;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_DOUBLE_EQ(bar->devicePixelRatioF(), ratio());
    const QImage shot = pixelsOf(bar->grab());
    ASSERT_EQ(shot.size(), (QSizeF(bar->size()) * ratio()).toSize());
    for (int i = 0; i < NoteToolbar::ButtonCount; ++i) {
        const ToolButton tool = controlsOf(*w).Tool(i);
        const QImage want = drawing(QStringLiteral("toolbar"), QStringLiteral("tool_up_%1").arg(i), ratio());
        EXPECT_EQ(want.size(), (QSizeF(tool.rect().size()) * ratio()).toSize()) << "drawn at another size: " << i;
        const QPoint expected = (QPointF(tool.rect().topLeft()) * ratio()).toPoint();
        EXPECT_EQ(placeOf(want, shot, expected), expected)
            << "button " << i << " is not its drawing for ratio " << ratio() << " in its place";
    }
    // Pressed, a button shows its pressed drawing.
    QTest::mousePress(bar, Qt::LeftButton, {}, controlsOf(*w).Tool(9).center());
    const QImage pressed = pixelsOf(bar->grab());
    const QPoint at9 = (QPointF(controlsOf(*w).Tool(9).rect().topLeft()) * ratio()).toPoint();
    EXPECT_EQ(placeOf(drawing(QStringLiteral("toolbar"), QStringLiteral("tool_dn_9"), ratio()), pressed, at9), at9);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(controlsOf(*w).Tool(9).center().x(), bar->height() - 1));
}

TEST_F(ScreenScaleTest, TheNotesIconHoldsTheDrawingForItsScreen)
{
    Feuille1 *w = loadedWindow();
    const QIcon icon = w->windowIcon();
    // The icon the toolkit shows at the 1x size on this screen.
    const QPixmap shown = icon.pixmap(QSize(32, 32), ratio());
    EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio());
    EXPECT_EQ(pixelsOf(shown), drawing(QStringLiteral("icons"), QStringLiteral("pinvelo"), ratio()));
    // On a 1x screen it holds the 1x picture alone, read once for all notes.
    if (ratio() == 1) {
        EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    }
    EXPECT_EQ(loadNote()->windowIcon().cacheKey(), icon.cacheKey()) << "each note reads the icon again";
}

TEST_F(ScreenScaleTest, TheAboutWindowShowsTheDrawingForItsScreen)
{
    loadedWindow();
    feuille2 *about = notes->openAbout();
    ASSERT_NE(about, nullptr);
    const QPixmap picture = about->Mon_icone->pixmap();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), ratio());
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(32, 32)) << "shown at another size than the 1x picture";
    const QImage want = drawing(QStringLiteral("icons"), QStringLiteral("about"), ratio());
    EXPECT_EQ(pixelsOf(picture), want);
    EXPECT_EQ(pixelsOf(about->windowIcon().pixmap(QSize(32, 32), ratio())), want);
}

// A dense drawing is a drawing of its own: the 1x pixels blown up would
// pass every test above at 2x while showing the blocks they are there to
// take away.
TEST(DenseDrawings, AreNotThe1xPixelsBlownUp)
{
    QStringList pictures = {QStringLiteral("icons/pinvelo"), QStringLiteral("icons/about")};
    for (int i = 0; i < NoteToolbar::ButtonCount; ++i)
        pictures << QStringLiteral("toolbar/tool_up_%1").arg(i) << QStringLiteral("toolbar/tool_dn_%1").arg(i);
    for (const QString &name : pictures) {
        const QImage one(QStringLiteral(":/%1.png").arg(name));
        for (qreal ratio : {1.5, 2.0}) {
            const QImage dense = drawing(name.section(QLatin1Char('/'), 0, 0), name.section(QLatin1Char('/'), 1), ratio);
            ASSERT_EQ(dense.size(), (QSizeF(one.size()) * ratio).toSize()) << qPrintable(name);
            const QImage blownUp = one.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                       .convertToFormat(dense.format());
            const QImage smoothed = one.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                        .convertToFormat(dense.format());
            EXPECT_NE(dense, blownUp) << qPrintable(name) << " at " << ratio;
            EXPECT_NE(dense, smoothed) << qPrintable(name) << " at " << ratio;
        }
    }
}

} // namespace
