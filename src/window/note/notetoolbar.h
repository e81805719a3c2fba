#pragma once

#include "platform/pictures.h"
#include "window/table/commandtable.h"
#include "window/note/keptlook.h"
#include "window/note/toolbutton.h"

#include <QFrame>

#include <array>
#include <functional>
#include <iterator>

// One picture button of the toolbar, in its order from the left: its two
// pictures (":/toolbar/<name>.png", released and pressed) and the room left
// before it, past the usual step, where a group of buttons begins. What the
// button runs is the command whose row names this button (commandtable.cpp).
struct ToolbarRow {
    const char *released;
    const char *pressed;
    int roomBefore; // twips
};

inline constexpr ToolbarRow kToolbarRows[] = {
    {"tool_up_0", "tool_dn_0", 0},     {"tool_up_1", "tool_dn_1", 0},   {"tool_up_2", "tool_dn_2", 0},
    {"tool_up_3", "tool_dn_3", 100},   {"tool_up_4", "tool_dn_4", 0},   {"tool_up_5", "tool_dn_5", 0},
    {"tool_up_6", "tool_dn_6", 100},   {"tool_up_7", "tool_dn_7", 0},   {"tool_up_8", "tool_dn_8", 0},
    {"tool_up_9", "tool_dn_9", 100},   {"tool_up_10", "tool_dn_10", 0}, {"tool_up_11", "tool_dn_11", 0},
    {"tool_up_12", "tool_dn_12", 100}, {"tool_up_13", "tool_dn_13", 0}, {"tool_up_14", "tool_dn_14", 120},
};

// The toolbar of a note, `PicBar`: one widget that draws the picture
// buttons and takes the mouse for them by position. A press on a button
// keeps the mouse for that button until the release, as a button of its own
// would; a release over it is a click; the second press of a double click
// is no new press. The buttons, their pictures and their places are the
// rows of one table (notetoolbar.cpp); what a button runs is the command
// table's row that names it.
//
// The toolbar reports upward: a click as the command to run, the mouse
// passing as the hint the status line may show. It asks its owner only
// whether a command may run now, to show the no-drop pointer.
class NoteToolbar : public QFrame {
    Q_OBJECT

public:
    static constexpr int ButtonCount = int(std::size(kToolbarRows));
    static_assert(ButtonCount <= 16, "a button's looks are bits of 16-bit sets");
    // The step from one button's left edge to the next one's.
    static constexpr int Step = 375;

    explicit NoteToolbar(QWidget *parent);

    ToolButton button(int index) { return ToolButton(this, index); }
    // The button at a point of the toolbar, or -1 for the bare toolbar.
    int buttonAt(QPoint point) const;
    // Puts the buttons in their places, released, centred in the height.
    void layOutButtons();

    // Whether a command may run now; without it every command may.
    void setCommandCheck(std::function<bool(Command)> mayRun) { m_mayRun = std::move(mayRun); }

    // The released and the pressed picture of a button as drawn at a scale,
    // the same for every note; and what the status line says of it.
    static const QPixmap &releasedPicture(int index, PictureScale scale = PictureScale::One);
    static const QPixmap &pressedPicture(int index, PictureScale scale = PictureScale::One);
    static QString hintOf(int index);
    // The scale of the pictures this toolbar draws: its screen's.
    PictureScale pictureScale() const;
    // The picture a button shows now, in its look, at the toolbar's scale.
    const QPixmap &pictureOf(int index) const;

    // The mouse on a button, as its events report it (also how a screen
    // reader's press is played: down, up, click).
    void buttonDown(int index, Qt::MouseButton button);
    void buttonUp(int index, Qt::MouseButton button);
    void buttonClicked(int index);

signals:
    // A complete left click on a button: its command is to run.
    void commandClicked(Command command);
    // The mouse passes over a button or the bare toolbar.
    void hint(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    friend class ToolButton;
    static constexpr int Bare = ButtonCount; // the press was on the bare toolbar

    QRect buttonRect(int index) const;
    bool bit(quint16 bits, int index) const { return (bits >> index) & 1u; }
    void setBit(quint16 &bits, int index, bool on);
    void buttonMove(int index, Qt::MouseButtons buttons, int xTwips, int yTwips);
    // The pointer shown is that of the button under the mouse.
    void showPointerAt(QPoint point);
    // The button a press or release is for: the one that has the mouse, or
    // the one under it.
    int target(QPoint point) const;
    // Everything the toolbar looks like, as text: its frame, its buttons'
    // places and which of them show pressed.
    QString looksKey() const;

    std::function<bool(Command)> m_mayRun;
    KeptLook m_look;
    std::array<qint16, ButtonCount> m_left{}; // twips
    std::array<qint16, ButtonCount> m_top{};
    quint16 m_pressedLook = 0; // a set bit: that button shows its pressed picture
    quint16 m_noDrop = 0;      // a set bit: that button's pointer is the no-drop sign
    qint8 m_capture = -1;      // the button (or Bare) a held mouse button went down on
    bool m_clickArmed = false; // a press on m_capture awaits its release
    // The last press or release on a button was of the left mouse button:
    // only then is a click a command.
    bool m_leftButton = false;
};
