// The text caret stops blinking after a quiet period, so that an idle
// program runs no timer, and blinks again on any key, mouse press or focus
// change.
#include "window/note/caretblink.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace std::chrono_literals;

namespace {

// Standing in for the desktop's setting: fast, so that blinking shows
// within a few event-loop turns.
constexpr int kDesktopFlashTime = 40;

// Counts the blink ticks the text area's text control receives.
class TimerEventCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        return false;
    }
};

class CaretBlinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedFlashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(kDesktopFlashTime);

        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        edit = new QPlainTextEdit;
        line = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(line);
        m_window->resize(300, 200);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());

        QObject *control = nullptr;
        for (QObject *child : edit->findChildren<QObject *>())
            if (child->inherits("QWidgetTextControl"))
                control = child;
        ASSERT_NE(control, nullptr);
        control->installEventFilter(&blinkTicks);
    }

    void TearDown() override
    {
        watcher.reset();
        m_other.reset();
        m_window.reset();
        QApplication::setCursorFlashTime(m_savedFlashTime);
    }

    void install(std::chrono::milliseconds timeout)
    {
        watcher.reset(installCaretBlinkTimeout(*qApp, timeout));
    }

    void waitUntilStopped()
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::cursorFlashTime() == 0; })) << "blinking never stopped";
        ASSERT_FALSE(watcher->isCounting());
    }

    // With an empty text, the caret is the only thing drawn in the text area.
    bool caretDrawn() const
    {
        const QImage image = edit->viewport()->grab().toImage();
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    return true;
        return false;
    }

public:
    QWidget *otherWindow()
    {
        m_other = std::make_unique<QWidget>();
        m_other->resize(100, 100);
        return m_other.get();
    }

    std::unique_ptr<CaretBlinkTimeout> watcher;
    QPlainTextEdit *edit = nullptr;
    QLineEdit *line = nullptr;
    TimerEventCounter blinkTicks;

private:
    int m_savedFlashTime = 0;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QWidget> m_other;
};

TEST_F(CaretBlinkFixture, QuietPeriodStopsTheBlinkingAndLeavesTheCaretShown)
{
    // The text area really blinks before the quiet period ends.
    ASSERT_TRUE(QTest::qWaitFor([this] { return blinkTicks.count >= 2; }));
    bool seenOff = false;
    for (int i = 0; i < 40 && !seenOff; ++i) {
        seenOff = !caretDrawn();
        QTest::qWait(5);
    }
    ASSERT_TRUE(seenOff) << "the caret check cannot tell a hidden caret";

    install(50ms);
    EXPECT_TRUE(watcher->isCounting());
    waitUntilStopped();

    // Nothing ticks any more, and the caret stays drawn over several of the
    // former blink periods.
    blinkTicks.count = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(caretDrawn()) << "sample " << i;
        QTest::qWait(kDesktopFlashTime / 4);
    }
    EXPECT_EQ(blinkTicks.count, 0);
    EXPECT_FALSE(watcher->isCounting());
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
}

// Every kind of input that must bring the blinking back once it stopped.
struct WakeCase {
    const char *name;
    std::function<void(CaretBlinkFixture &)> act;
};

void PrintTo(const WakeCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaretBlinkWake : public CaretBlinkFixture, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(CaretBlinkWake, InputGivesBackTheDesktopFlashTimeAndCountsAgain)
{
    install(50ms);
    waitUntilStopped();

    QSignalSpy changes(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged);
    GetParam().act(*this);
    // Blinking resumes with the desktop's own flash time, then the quiet
    // period is counted again from the input and stops it once more.
    ASSERT_TRUE(QTest::qWaitFor([&changes] { return changes.count() >= 2; })) << "changes: " << changes.count();
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(0).toInt(), kDesktopFlashTime);
    EXPECT_EQ(changes.at(1).at(0).toInt(), 0);
    EXPECT_FALSE(watcher->isCounting());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CaretBlinkWake,
    ::testing::Values(
        WakeCase{"KeyPress",
                 [](CaretBlinkFixture &f) { QTest::keyClick(f.edit, Qt::Key_A); }},
        WakeCase{"MousePress",
                 [](CaretBlinkFixture &f) { QTest::mouseClick(f.edit->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); }},
        WakeCase{"FocusToAnotherWidget",
                 [](CaretBlinkFixture &f) {
                     f.line->setFocus();
                     ASSERT_TRUE(f.line->hasFocus());
                 }},
        WakeCase{"AnotherWindowActivated",
                 [](CaretBlinkFixture &f) {
                     QWidget *other = f.otherWindow();
                     other->show();
                     other->activateWindow();
                     ASSERT_TRUE(QTest::qWaitForWindowActive(other));
                 }}),
    [](const ::testing::TestParamInfo<WakeCase> &info) { return std::string(info.param.name); });

TEST_F(CaretBlinkFixture, TextAreaBlinksAgainAfterAKey)
{
    // Long enough for several blink ticks before it stops again.
    install(400ms);
    waitUntilStopped();
    blinkTicks.count = 0;
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(QApplication::cursorFlashTime(), kDesktopFlashTime);
    EXPECT_TRUE(watcher->isCounting());
    EXPECT_TRUE(QTest::qWaitFor([this] { return blinkTicks.count >= 2; }));
}

TEST_F(CaretBlinkFixture, KeyWhileCountingStartsTheCountOver)
{
    install(10s);
    // Coarse timers may be off by a twentieth of their interval; wait well
    // beyond that so the two readings cannot overlap.
    QTest::qWait(1200);
    const auto before = watcher->quietLeft();
    ASSERT_GT(before, 0ms);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_GT(watcher->quietLeft(), before);
    EXPECT_EQ(QApplication::cursorFlashTime(), kDesktopFlashTime);
}

TEST_F(CaretBlinkFixture, RemovingTheWatcherGivesBackBlinking)
{
    install(50ms);
    waitUntilStopped();
    watcher.reset();
    EXPECT_EQ(QApplication::cursorFlashTime(), kDesktopFlashTime);
    // And its input watching is gone with it.
    QApplication::setCursorFlashTime(0);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
}

TEST_F(CaretBlinkFixture, DesktopWithoutBlinkingIsLeftAlone)
{
    QApplication::setCursorFlashTime(0);
    install(50ms);
    EXPECT_FALSE(watcher->isCounting());
    QTest::keyClick(edit, Qt::Key_A);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(watcher->isCounting());
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
}

} // namespace
