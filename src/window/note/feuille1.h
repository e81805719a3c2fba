#pragma once

#include "window/note/notegeometry.h"
#include "window/note/notelook.h"
#include "window/note/notetext.h"
#include "window/note/notewindow.h"

#include <QString>
#include <QWidget>

#include <optional>

class AlwaysVisible;
class NoteMenuBar;
class NoteStatusLine;
class NoteToolbar;
class QMenuBar;
class QPlainTextEdit;
struct AppState;

// The three display modes of a note, as one value to set them with. Each is
// kept by the part that shows it (the status line, the menu bar, the
// toolbar); nothing else holds a copy.
struct DisplayModes {
    bool contextHelp = true;
    bool menuBar = true;
    bool toolbar = true;
};

// The note window: a text area under a toolbar of fifteen picture buttons,
// a status line at the bottom and seven menus. Every note is one of these.
//
// The window assembles its parts and lays them out. Each part keeps its own
// state: the toolbar its pictures and pressed button, the text area its
// text, the look its font and colours, the geometry the frame in twips, the
// status line its hint, the menu bar whether it shows, the commands what
// the menus show and what runs. What the collection must decide (whether a
// close ends the program, the one always-visible note) is reported upward
// by signals. The note makes none of its commands nor menus: its owner
// attaches them (window/commands/notecommands.h), and they reach the note
// through its parts.
//
// The window lays out its two parts itself: the menu bar across the top at
// the height it asks for at the window's width, the inner area (toolbar,
// text, status line) below it. A main window would bring every note a
// layout of toolbar and dock areas, and drop handling for them, that a
// note has no use for.
class Feuille1 : public QWidget, public NoteWindow {
    Q_OBJECT

public:
    explicit Feuille1(AppState &app, QWidget *parent = nullptr);
    ~Feuille1() override;

    AppState &app() const { return m_app; }

    // ---- its parts ----
    // The note's text area: its text, font, colours, place and focus, with
    // the editor made only when the note is first used.
    NoteText &noteText() const { return *m_text; }
    NoteLook &look() { return m_look; }
    const NoteLook &look() const { return m_look; }
    // The outer frame's place and size, in twips, as notes store them.
    NoteGeometry &frame() { return m_geometry; }
    const NoteGeometry &frame() const { return m_geometry; }
    AlwaysVisible &alwaysVisible() const { return *m_alwaysVisible; }
    // The toolbar asks whoever attached the commands what may run, and hands
    // them its clicks; the menu bar holds the titles of the shared menus.
    NoteToolbar &toolbar() const { return *m_toolbar; }
    NoteStatusLine &statusLine() const { return *m_statusLine; }
    NoteMenuBar &noteMenuBar() const { return *m_menuBar; }
    // The same two parts as the toolkit's classes, for what reaches them so.
    QMenuBar *menuBar() const;
    QWidget *centralWidget() const { return m_client; }

    // ---- set-up ----
    // The window's own set-up, for every note window made after the
    // start-up window: its keys seen first, its toolbar laid out. The
    // start-up window's steps are the collection's start-up sequence.
    void setUp();
    // Whether the program's key filter hands this window's keys to its
    // commands before its controls see them.
    bool keyPreview() const { return m_keyPreview; }
    void enableKeyPreview() { m_keyPreview = true; }
    void layoutToolbar();

    // ---- display modes ----
    // Whether each is shown, as the part showing it says (the status line
    // and the menu bar record theirs in their Tag).
    bool toolbarVisible() const;
    bool helpModeShown() const;
    bool menusModeShown() const;
    DisplayModes displayModes() const;
    // Shows each mode through its part; the menus' check marks follow.
    void setDisplayModes(const DisplayModes &modes);

    // ---- NoteWindow ----
    QWidget *asWidget() override { return this; }
    NoteFile noteFile() const override { return m_noteFile; }
    void setNoteFile(const NoteFile &file) override;
    QString caption() const override;
    void setCaption(const QString &caption) override;
    QString ficheText() const override;
    void setFicheText(const QString &text) override;
    // The text another program wrote to the note's file, in place of the
    // window's unedited one: the caret, the selection and the scroll stay
    // where they were, as far as the new text reaches.
    void showTextFromElsewhere(const QString &text);
    bool isDirty() const override { return m_dirty; }
    void setDirty(bool dirty) override;
    FicheSettingsValues ficheSettings() const override;
    void showFicheSettings(const FicheSettingsValues &values) override;
    void keepOnScreen() override;
    void layoutFiche() override;
    void showNote() override;
    void showNoteBehind() override;
    // The first layout of a run loads the toolkit's fonts, which are listed
    // on a thread of their own meanwhile (platform/fontwarmup.h); the window
    // manager's framing and mapping of the window, a few milliseconds of
    // its own, need not wait behind it. So the menu bar and the inner area
    // are held back while the window is shown, and come back and are placed
    // at the next turn of the event loop, before the window is first
    // painted. A window shown already is shown as showNote() does.
    void showNoteFrameFirst() override;
    void focusText() override;

signals:
    // The note's edits are settled: stored, erased, or replaced by its
    // file's text (the dirty flag went off, or its close was handled).
    void editsSettled();
    // The window's close was handled, its text stored: whether the window
    // goes and the program with it is for the owner to say (accepting or
    // ignoring the event). Without an owner, the window goes.
    void closeHandled(QCloseEvent *event);
    // A display mode was set: the marks that show it must be read again.
    void displayModesChanged();
    // The window has just been marked always visible: no other note keeps
    // the mark.
    void markedAlwaysVisible();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    // The menu bar and the inner area put in their places, now.
    void placeParts();
    // The parts held back by showNoteFrameFirst() shown and placed.
    void bringPartsBack();
    // The window's resize handling: lays the text area out again, refreshes
    // the mode fields from their records, and re-applies "always visible"
    // when the window comes back from minimized.
    void onResize();
    QWidget *textArea() const { return m_text->widget(); }
    bool isTextSurface(const QObject *watched) const;
    void watchTextEditor(QPlainTextEdit *editor);
    void sizeTextAreaBeforeShow();

    AppState &m_app;
    QWidget *m_client = nullptr;
    NoteToolbar *m_toolbar = nullptr;
    NoteText *m_text = nullptr;
    NoteStatusLine *m_statusLine = nullptr;
    NoteMenuBar *m_menuBar = nullptr;
    NoteLook m_look{m_text};
    AlwaysVisible *m_alwaysVisible = nullptr;
    NoteGeometry m_geometry{*this};

    // Minimized at the last resize: coming back puts an always-visible
    // note above the others again.
    bool m_wasMinimized = false;
    NoteFile m_noteFile;
    bool m_dirty = false;
    bool m_keyPreview = false;
    // Held back by showNoteFrameFirst(), the menu bar to be shown with the
    // inner area: whether it was shown then.
    std::optional<bool> m_partsHeldBack;
};
