#pragma once

#include "text/noteform.h"
#include "window/note/notetextlog.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>

class NoteTextView;
class QPlainTextEdit;
class QTextDocument;
class QWidget;

// A note's text area. Most notes are only looked at: until one is focused,
// clicked, typed or dropped into, its text is held here and drawn by a light
// view with the same font, colours, wrapping and scroll position, and the
// editor is made the first time something needs it, in the view's place.
// Reading the text, its font or its colours never makes the editor.
class NoteText : public QObject {
    Q_OBJECT

public:
    // The text area goes into parent (the window's inner area).
    NoteText(QWidget *parent, const QFont &font, const QColor &base, const QColor &text);
    ~NoteText() override;

    // The editor, made now if it is not yet: anything interactive asks here.
    QPlainTextEdit *editor();
    QPlainTextEdit *editorIfMade() const { return m_editor; }
    bool hasEditor() const { return m_editor != nullptr; }
    // The widget that shows the text now: the view, then the editor.
    QWidget *widget() const;
    NoteTextView *view() const { return m_view; }

    // ---- the text ----
    // The text as a note file holds it: each line end as CR LF.
    QString noteText() const;
    bool isEmpty() const;
    // Whether the text holds nothing but spaces (a line end is not one):
    // read from its first characters, without making the note text.
    bool isBlank() const;
    // The text as the text area holds it, for a thread of its own to make
    // (TextSnapshot::plainText) and turn with noteTextOfPlainBlocks: the
    // text it was set to and the edits since, not a copy of a long note.
    TextSnapshot snapshot();
    // The text a snapshot made on that thread, so that the next snapshot
    // starts from it; and the log forgotten when it did not come out right.
    void rebase(const TextSnapshot &taken, const QString &plain);
    void dropTextLog() { m_log.drop(); }
    // Replaces the whole text, as a text area's own setting of its text: the
    // caret goes to the start and the text is shown from its top.
    void setText(const QString &text);
    // Replaces the whole text from outside (the note's file changed): the
    // caret, the selection and the first line shown stay where they were as
    // far as the new text allows.
    void setTextKeepingPosition(const QString &text);
    int selectionLength() const;
    // The first line shown (as the editor's scroll bar counts lines),
    // whichever widget shows the text.
    int firstVisibleLine() const;

    // ---- font and colours ----
    QFont font() const;
    void setFont(const QFont &font);
    QColor baseColor() const { return m_base; }
    QColor textColor() const { return m_textColor; }
    void setColors(const QColor &base, const QColor &text);

    // ---- place and focus ----
    void setGeometry(const QRect &rect);
    QRect geometry() const;
    // The text area becomes its window's focus. The editor takes over at
    // once in an active window; in one just shown, as soon as the window has
    // been drawn once (or is activated), not before: making it first would
    // keep a new window off the screen for as long as that takes.
    void setFocus(Qt::FocusReason reason);
    bool hasFocus() const;

    // While on, every text area has its editor, those already drawn and
    // those made later: a screen reader reads and edits the editor, not a
    // drawing. On when a reader starts listening.
    static void setEditorsForEveryNote(bool on);

signals:
    // Any change of the text, by the user or the program (the editor's own
    // textChanged once it exists).
    void textChanged();
    // The editor has just been made and shows the text in the view's place.
    void editorMade(QPlainTextEdit *editor);

private:
    friend class NoteTextView;
    void makeEditor();
    void configureEditor(QPlainTextEdit *editor) const;
    void applyPalette(QWidget *widget) const;
    void forgetKeptText();
    // Called by the view after it has drawn the text.
    void viewDrawn();

    QWidget *m_parent;
    NoteTextView *m_view = nullptr; // null once the editor has taken over
    QPlainTextEdit *m_editor = nullptr;
    bool m_editorOnceShown = false;
    // Until the editor exists: the text with one LF a line end, as the
    // editor's blocks will hold it, and the look it is drawn with.
    QString m_plain;
    // Its LF, for the view's scroll bar, which counts its blocks at every paint.
    qsizetype m_plainLineEnds = 0;
    // Once the editor exists: its edits since the text was last set.
    NoteTextLog m_log;
    QFont m_font;
    QColor m_base;
    QColor m_textColor;
    // The note text last made from the editor's document, kept until the
    // document changes: a store asks for it more than once.
    mutable QString m_kept;
    mutable bool m_keptValid = false;
    mutable int m_keptRevision = 0;
    mutable int m_keptCharacters = 0;
};

// The name the program has always used for the text area, as a pointer to
// the editor: going through it makes the editor. Code that only reads the
// text goes through the note's NoteText instead.
class NoteEditorHandle {
public:
    explicit NoteEditorHandle(NoteText &owner) : m_owner(&owner) {}
    QPlainTextEdit *operator->() const { return m_owner->editor(); }
    QPlainTextEdit &operator*() const { return *m_owner->editor(); }
    operator QPlainTextEdit *() const { return m_owner->editor(); }

private:
    NoteText *m_owner;
};

// The note text of a document: each line end as CR LF (text/noteform.h).
QString noteTextOfDocument(const QTextDocument &document);
