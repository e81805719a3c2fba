/*
 * Plays the desktop for tests: requests are recorded, and dialogs are answered from queues or,
 * when a queue is empty, with a default. Answers leave from the front, so they must be queued
 * before the request and in the order of the questions. Printers opened without a factory stay in
 * the platform while the caller gets a forwarding handle, so the platform must outlive those
 * handles.
 */
#include "platform/scriptedplatform.h"

#include "platform/staysontop.h"
#include "platform/trash.h"

#include <QWidget>

namespace {

// What the caller holds: it forwards to a recording printer that outlives
// it, inside the platform.
class PrinterHandle : public Printer {
public:
    explicit PrinterHandle(RecordingPrinter &target) : m_p(target) {}

    bool setScaleMode(int mode) override { return m_p.setScaleMode(mode); }
    int scaleMode() const override { return m_p.scaleMode(); }
    bool setFontName(const QString &name) override { return m_p.setFontName(name); }
    QString fontName() const override { return m_p.fontName(); }
    bool setFontSize(double points) override { return m_p.setFontSize(points); }
    double fontSize() const override { return m_p.fontSize(); }
    bool setFontBold(bool bold) override { return m_p.setFontBold(bold); }
    bool fontBold() const override { return m_p.fontBold(); }
    bool setFontItalic(bool italic) override { return m_p.setFontItalic(italic); }
    bool fontItalic() const override { return m_p.fontItalic(); }
    bool setForeColor(const QColor &color) override { return m_p.setForeColor(color); }
    QColor foreColor() const override { return m_p.foreColor(); }
    double scaleWidth() const override { return m_p.scaleWidth(); }
    double textWidth(const QString &text) const override { return m_p.textWidth(text); }
    double currentX() const override { return m_p.currentX(); }
    void setCurrentX(double x) override { m_p.setCurrentX(x); }
    double currentY() const override { return m_p.currentY(); }
    void setCurrentY(double y) override { m_p.setCurrentY(y); }
    int printText(const QString &text) override { return m_p.printText(text); }
    void line(double x2, double y2) override { m_p.line(x2, y2); }
    int endDoc() override { return m_p.endDoc(); }
    QString outputFailure() const override { return m_p.outputFailure(); }

private:
    RecordingPrinter &m_p;
};

} // namespace

// The rescue folders are built from m_dir because dir has already been moved from; this relies on
// m_dir being declared first. A later setDir does not change them. The clock starts at a fixed
// moment and moves only through setNow.
ScriptedPlatform::ScriptedPlatform(QString dir, QString baseName)
    : m_dir(std::move(dir)), m_baseName(std::move(baseName)),
      m_rescueFolders{m_dir + QStringLiteral("/.state/pinvelo"), m_dir + QStringLiteral("/.tmp/pinvelo-rescue")},
      m_now(QDate(2001, 1, 17), QTime(9, 5))
{
}

int ScriptedPlatform::messageBox(const QString &prompt, int style, const QString &title)
{
    // The pointer and waiting state are copied now, so later changes do not alter the record.
    m_messages.append({prompt, style, title, m_busy, m_waitsForAnswers});
    // Nobody answers: the script is kept for boxes that are waited for.
    if (!m_waitsForAnswers)
        return MsgBox::defaultButton(style);
    // A queued answer is returned without checking that the box has such a button. With none
    // queued, only the low three bits of style are compared: a yes-no style with 32 added still
    // answers Yes.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // Unscripted: the first button of the box.
    return (style & 7) == MsgBox::StyleYesNo ? MsgBox::Yes : MsgBox::Ok;
}

void ScriptedPlatform::setBusyPointer()
{
    ++m_busyCalls;
    m_busy = true;
}

void ScriptedPlatform::setDefaultPointer()
{
    ++m_defaultCalls;
    m_busy = false;
}

void ScriptedPlatform::endProgram()
{
    // Unlike a real exit this returns, so the caller's following code still runs.
    m_ended = true;
}

std::unique_ptr<Printer> ScriptedPlatform::openPrinter(const QString &pdfPath)
{
    m_printerPdfPaths.append(pdfPath);
    // The path is recorded either way, but a factory's printer is neither kept in m_printers nor
    // passed to m_printerSetup.
    if (m_printerFactory)
        return m_printerFactory(pdfPath);
    // Each printer has its own allocation, so handles given out earlier stay valid when the vector
    // grows.
    m_printers.push_back(std::make_unique<RecordingPrinter>());
    RecordingPrinter &printer = *m_printers.back();
    if (m_printerSetup)
        m_printerSetup(printer);
    return std::make_unique<PrinterHandle>(printer);
}

std::optional<FontChoice> ScriptedPlatform::chooseFont(const FontChoice &initial)
{
    fontRequests.append(initial);
    // A queued nullopt also means cancelled, which lets a test place a cancellation between two
    // choices.
    if (m_fontAnswers.isEmpty())
        return std::nullopt; // unscripted: cancelled
    return m_fontAnswers.takeFirst();
}

std::optional<QColor> ScriptedPlatform::chooseColor(const QColor &initial)
{
    colorRequests.append(initial);
    if (m_colorAnswers.isEmpty())
        return std::nullopt;
    return m_colorAnswers.takeFirst();
}

void ScriptedPlatform::showHelp(const QString &helpFile, int contextId)
{
    helpCalls.append({helpFile, contextId});
}

void ScriptedPlatform::activateWindow(QWidget *window)
{
    activateCalls.append(window);
    // WindowNoState clears the other state flags too, so a window that was maximized before being
    // minimized comes back at normal size.
    if (window->isMinimized())
        window->setWindowState(Qt::WindowNoState);
    window->activateWindow();
}

void ScriptedPlatform::setStaysOnTop(QWidget *window, bool onTop)
{
    staysOnTopCalls.append({window, onTop});
    recordStaysOnTop(window, onTop);
}

bool ScriptedPlatform::moveToTrash(const QString &path)
{
    trashCalls.append(path);
    // The request is already recorded here, so a test can see refused files as well.
    if (m_trashDataHome.isEmpty())
        return false;
    // An invalid clock, as after setNow(QDateTime()), falls back to the real time so that the file
    // still gets a usable date.
    return Trash(m_trashDataHome).take(path, m_now.isValid() ? m_now : QDateTime::currentDateTime());
}
