#pragma once

// The platform layer, at the bottom beside text/ and calling neither: what
// the program asks of the desktop and the machine, behind interfaces, so
// that every layer above stays testable without a display or a user.
// `Platform` (here) is the desktop's services: message boxes, the busy
// pointer, ending the program, the pickers, help, the printer, the
// single-instance lock, the clock and the executable's place. `QtPlatform`
// gives them for real; `ScriptedPlatform` answers from a script and records
// every call, for the tests. The printer is an interface of its own
// (printer.h: `QtPrinter`, and `RecordingPrinter` for the tests). Beside
// them, used directly: the one module that writes a file durably
// (durablefile.h), the window manager's services (keepabove.h,
// staysontop.h, activation.h), the user's folders (userfolders.h), the
// program's pictures and the channel a second start's requests go through.

#include "platform/printer.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

#include <memory>

class QWidget;

// Buttons a message box answers with, and the style numbers we use.
namespace MsgBox {
constexpr int Ok = 1;
constexpr int Yes = 6;
constexpr int No = 7;

constexpr int StyleOkOnly = 0;
constexpr int StyleYesNo = 4;
constexpr int StyleCritical = 16;
constexpr int StyleExclamation = 48;
constexpr int StyleInformation = 64;
constexpr int StyleDefaultButton2 = 256;

// The button a box of this style answers with when Return is pressed.
constexpr int defaultButton(int style)
{
    if ((style & 7) != StyleYesNo)
        return Ok;
    return (style & StyleDefaultButton2) ? No : Yes;
}
} // namespace MsgBox

// What the font picker shows and answers.
struct FontChoice {
    QString name;
    double size = 8.25;
    bool bold = false;
    bool italic = false;
};

// Every service the program needs from the desktop that Qt does not hand us
// directly goes through here, so that tests can script and record them.
class Platform {
public:
    virtual ~Platform() = default;

    // Shows a modal message box; the style number carries the buttons
    // (0 OK, 4 Yes/No), the icon (16 stop, 48 warning, 64 information) and
    // the default button (256: the second). Returns MsgBox::Ok/Yes/No.
    virtual int messageBox(const QString &prompt, int style, const QString &title) = 0;

    // From now on no message box waits for an answer: the program is ending
    // on its own (a stop signal, the end of the desktop session) and nobody
    // may be there to answer, or the session will not wait. Each box's text
    // goes to the program's log instead and messageBox() returns the box's
    // default button at once. There is no way back.
    virtual void stopWaitingForAnswers() = 0;

    // The screen-wide busy pointer. Setting it twice does not stack: one
    // setDefaultPointer() always brings the normal pointer back.
    virtual void setBusyPointer() = 0;
    virtual void setDefaultPointer() = 0;
    virtual bool busyPointerShown() const = 0;

    // Ends the program at once: no further window handler runs. The real
    // platform does not return; the test double records it and returns, so
    // every caller must return straight after calling it.
    virtual void endProgram() = 0;

    // Folder of the running executable (absolute, no trailing separator
    // except for the root "/"), and its file name without extension. The
    // packaged program's folder is the user's own instead (see
    // UserFolders::programFolder).
    virtual QString executableDir() const = 0;
    virtual QString executableBaseName() const = 0;

    // The command-line arguments, without the program name.
    virtual QStringList arguments() const = 0;

    // Whether another copy of the program was already running when this one
    // started. One answer for the whole process.
    virtual bool anotherCopyRunning() = 0;

    // Whether this copy holds the lock of the program's folder, taken when
    // anotherCopyRunning() was asked. Only then may it tidy what a copy
    // killed before it left there: no other copy can be saving at the time.
    virtual bool holdsFolderLock() const = 0;

    // The current local date and time.
    virtual QDateTime now() const = 0;

    // A printer for one document, on the default printer. With no printer
    // installed the page is written as a PDF file at pdfPath and, once the
    // document is ended, a message tells where. Never null.
    virtual std::unique_ptr<Printer> openPrinter(const QString &pdfPath) = 0;

    // The pickers: modal; an empty answer means the user cancelled. The font
    // picker lists only fonts that exist and offers no effects.
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;

    // Opens the help file at a context number (0: its contents).
    virtual void showHelp(const QString &helpFile, int contextId) = 0;

    // Puts a top-level window among the windows that stay above all others,
    // or takes it out of them, as the window stands: the same native window,
    // at the same place and size. Showing, raising and activating it are the
    // caller's.
    virtual void setStaysOnTop(QWidget *window, bool onTop) = 0;

    // Makes a top-level window the active window; a minimized one first comes
    // back to the normal state (neither minimized nor maximized). On X11 the
    // window manager is asked, as the window-manager hints of freedesktop.org
    // say: Qt's own way, a map, brings nothing back on GNOME, which keeps a
    // minimized window mapped, and elsewhere the window manager then hands
    // the keyboard to each window it maps, after any activation asked for.
    // The keyboard inside the window is the caller's.
    virtual void activateWindow(QWidget *window) = 0;

    // The next activation answers a launch by the desktop, handed over by
    // a second start: it carries that launch's startup id (empty: none) and
    // the time of the user's action (0: unknown, the server's time now
    // stands for it), so that the window manager gives the window the
    // keyboard, and it ends the launch's busy feedback.
    virtual void takeLaunchContext(const QByteArray &startupId, unsigned long userTime) = 0;

    // The user's own folders where the text of a note that cannot be stored
    // is put when the program must end all the same, first choice first:
    // the program's state folder, then a private one in the temporary
    // folder. They may not exist yet.
    virtual QStringList rescueFolders() const = 0;

    // Moves a file (an absolute path, the name as it is on the disk) to the
    // desktop's Trash, from where a file manager can restore it. False, the
    // file where it was, when no trash will take it.
    virtual bool moveToTrash(const QString &path) = 0;
};
