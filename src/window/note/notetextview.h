#pragma once

#include <QWidget>

class NoteText;
class QPainter;
class QStyleOptionSlider;
class QTextLayout;

// Draws a note's text as its editor would, without being one: the same
// font, colours, margin, wrapping and vertical scroll bar, laid out only as
// far as it is seen, when it is painted. It holds no document. The first
// focus, click, key, wheel turn, drop or context menu has the note's editor
// made in its place and hands the event on to it.
class NoteTextView : public QWidget {
    Q_OBJECT

public:
    NoteTextView(NoteText &owner, QWidget *parent);

    // The first line shown, counted as the editor's scroll bar counts lines
    // (a line of a block laid out, or a whole block not laid out).
    int firstVisibleLine() const { return m_firstLine; }
    void setFirstVisibleLine(int line);
    // The width the text is wrapped in, as the editor's viewport is wide:
    // the view less its scroll bar.
    int textAreaWidth() const;
    // The lines of the text as wrapped at the current width, from the first
    // shown down to the bottom of the view: each line's text, for the tests
    // that compare the drawing with an editor's.
    QStringList visibleLines() const;

    // Called by the owner once the editor has taken over: events still
    // arriving here (a press whose release is to come, a drag) go to it.
    void handOver();
    bool hasBeenDrawn() const { return m_drawn; }
    // The owner whose editor takes over, until it has.
    NoteText *pendingOwner() { return m_handedOver ? nullptr : &m_owner; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    template <typename Lines>
    void forEachVisibleLine(Lines &&lines) const;
    QRect scrollBarRect() const;
    // What the lines drawn tell the scroll bar: the blocks and lines laid
    // out, and the lines whole in the view.
    struct LinesSeen {
        int blocks = 0;
        int lines = 0;
        int shown = 0;
    };
    void countLines(LinesSeen &seen, const QTextLayout &layout, qreal top, int firstLine) const;
    void paintScrollBar(QPainter &painter, const LinesSeen &seen) const;
    void scrollBarOption(QStyleOptionSlider &option, const LinesSeen &seen) const;
    // The editor's widget under a point of this view, and the point there.
    QWidget *editorTargetAt(const QPoint &pos, QPoint *mapped) const;
    void forwardMouse(QMouseEvent *event);
    void takeOver(bool focus);

    NoteText &m_owner;
    int m_firstLine = 0;
    bool m_handedOver = false;
    bool m_drawn = false;
    bool m_pressForwarded = false;
};
