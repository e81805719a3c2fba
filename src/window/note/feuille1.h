#pragma once

#include "window/commands/commandtable.h"
#include "window/note/fichegeometry.h"
#include "window/note/notetext.h"
#include "window/note/notetoolbar.h"
#include "window/note/notewindow.h"
#include "window/note/tagline.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
struct AppState;
class NoteCollection;
class NoteMenus;

// The note window: a text area under a toolbar of fifteen picture buttons,
// a status line at the bottom and seven menus. Every note is one of these.
class Feuille1 : public QMainWindow, public NoteWindow {
    Q_OBJECT

public:
    explicit Feuille1(AppState &app, QWidget *parent = nullptr);
    ~Feuille1() override;

    AppState &app() const { return m_app; }
    // The collection that made this window, which runs the commands acting
    // on other notes; null for a window made outside any.
    NoteCollection *collection() const { return m_collection; }
    void setCollection(NoteCollection *collection) { m_collection = collection; }

    // ---- start-up and close ----
    // The window's own set-up, for every note window made after the
    // start-up window: its keys seen first, its toolbar laid out. The
    // start-up window's steps are the collection's start-up sequence.
    void setUp();
    // The start-up window's share of the program's start: the refusal of a
    // second copy, and InitApp (the program's folder and files, then this
    // window centred, captioned and laid out).
    void refuseSecondCopy();
    void initApp();
    bool keyPreview() const { return m_keyPreview; }
    void enableKeyPreview();

    // ---- controls, under the names the program has always used ----
    // The toolbar draws its fifteen buttons; Tool(i) names one of them.
    NoteToolbar *PicBar = nullptr;
    ToolButton Tool(int index) const;
    // The text area's editor, made the first time it is asked for: reads of
    // the text, font or colours go through noteText() and make none.
    NoteEditorHandle Texte1{m_text};
    QWidget *StatutBar = nullptr;
    QLabel *LblStatut = nullptr;
    TagLine *Aide_Stat_visible = nullptr;
    TagLine *Menus_visibles = nullptr;

    // The seven menus are the program's one set, shared by every note
    // (window/commands/notemenus.h). Asking for an item through a note
    // makes the items act on that note and show its state: its check marks,
    // and the enabling its menu had when it last opened.
    QMenu *MnuFile() const;
    QAction *MnuFileItem(int index);
    QMenu *MnuEdit() const;
    QAction *MnuEditItem(int index);
    QMenu *MnuParam() const;
    QAction *MnuParamItem(int index);
    QMenu *MnuOpt() const;
    QAction *MnuOptItem(int index); // items 1 and 2
    QAction *MnuApprop();
    QMenu *MnuAide() const;
    QAction *MnuAideItem(int index);
    QMenu *MenFen() const;
    QAction *MenFenItem(int index);
    NoteMenus &menus() const { return *m_menus; }

    // The note's text area: its text, font, colours, place and focus, with
    // the editor made only when the note is first used.
    NoteText &noteText() const { return *m_text; }

    // The seven top menus' titles on this note's bar, in their order, and
    // the title of one menu.
    std::array<QAction *, 7> topMenus() const;
    QAction *menuTitle(MenuId menu) const;
    // What this note's menus show: the enabling computed when one last
    // opened, and the check marks of the two options and "always visible".
    bool menuItemShownEnabled(Command command) const;
    bool helpItemChecked() const { return m_optChecked[1]; }
    bool toolbarItemChecked() const { return m_optChecked[2]; }

    // ---- the window's fields ----
    int wasMinimized() const { return m_wasMinimized; }
    int helpContextId() const { return m_helpContextId; }
    void setHelpContextId(int id) { m_helpContextId = id; }

    // ---- layout ----
    void layoutToolbar();
    // The window's resize handling: lays the text area out again, refreshes
    // the mode fields from their records, and re-applies "always visible"
    // when the window comes back from minimized.
    void onResize();
    // The inner (client) size, in twips: the area below the menu bar.
    int innerWidthTwips() const;
    int innerHeightTwips() const;

    // ---- always visible ----
    bool alwaysVisibleChecked() const;
    void setAlwaysVisibleChecked(bool checked);
    void toggleAlwaysVisible();
    void setTopMost();
    void clearTopMost();
    bool staysOnTop() const;

    // ---- status line ----
    void statusHint(const QString &text);
    QString statusText() const;

    // ---- menus and commands ----
    // Whether a command has something to act on now: it enables the menu
    // items when a menu opens, lets a key through, and shows the no-drop
    // pointer on a button.
    bool commandAllowed(Command command, CommandPath path = CommandPath::Menu);
    // Runs a command in this window, whichever way it was reached.
    void runCommand(Command command);
    // A menu item chosen, and a menu opened: its help context and the
    // enabling of its items.
    void menuItemClick(MenuId menu, int index);
    void menuOpened(MenuId menu);
    void mnuFileItemClick(int index);
    void mnuEditItemClick(int index);
    void mnuParamItemClick(int index);
    void mnuOptItemClick(int index);
    void mnuAideItemClick(int index);
    void menFenItemClick(int index);
    void mnuApPropClick();
    void mnuFileOpened();
    void mnuEditOpened();
    void menFenOpened();
    void chooseFont();
    void chooseBackColor();
    void chooseTextColor();
    // Opens the help at a context number, when there is a help file.
    void openHelp(int contextId);

    // ---- keys: the window's key handling, ahead of the focused control ----
    void keyDown(int key, int shift);
    void toggleMenuBar();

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
    void showFiche() override;
    void showFicheBehind() override;
    void focusText() override;

    // ---- the frame, in twips ----
    int topTwips() const;
    int leftTwips() const;
    int widthTwips() const;
    int heightTwips() const;
    void setTopTwips(int top);
    void setLeftTwips(int left);
    void setWidthTwips(int width);
    void setHeightTwips(int height);

    // ---- font and colours of Texte1 ----
    // The setters answer false when the text area refuses the value (and
    // then keep the previous one).
    QString fontName() const;
    bool setFontName(const QString &name);
    double fontSize() const;
    bool setFontSize(double points);
    bool fontBold() const;
    void setFontBold(bool bold);
    bool fontItalic() const;
    void setFontItalic(bool italic);
    // Colours as stored: 32-bit 00BBGGRR, top bit set for a system colour.
    qint32 backColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    qint32 foreColor() const { return m_foreColor; }
    void setForeColor(qint32 color);

    // ---- display modes ----
    // The toolbar (PicBar) and the check marks of the two Options items.
    bool toolbarVisible() const;
    void setToolbarVisible(bool visible);
    void setHelpItemChecked(bool checked);    // MnuOptItem(1)
    void setToolbarItemChecked(bool checked); // MnuOptItem(2)
    // The records of the display modes, the Tags of Aide_Stat_visible and
    // Menus_visibles: whether each mode is shown.
    bool helpModeShown() const;
    bool menusModeShown() const;
    // The working copies of the display modes (16-bit flags, 0 off).
    int helpMode() const { return m_helpMode; }
    void setHelpMode(int mode) { m_helpMode = mode; }
    int menusMode() const { return m_menusMode; }
    void setMenusMode(int mode) { m_menusMode = mode; }
    int toolbarMode() const { return m_toolbarMode; }
    void setToolbarMode(int mode) { m_toolbarMode = mode; }
    // Show on the target the mode held in this window's HelpMode (resp.
    // MenusMode) field.
    void applyHelpMode(Feuille1 &target);
    void applyMenusMode(Feuille1 &target);
    // Show the context-help mode (resp. the menu bar) on or off in this
    // window, and record it in its Tag.
    void showHelpMode(bool on);
    void showMenusMode(bool visible);

    // The outer frame's size, in pixels; asked for before the window manager
    // has framed the window, it is made good once the frame is known.
    QSize outerSize() const;
    void setOuterSize(const QSize &outer);

signals:
    // The note's edits are settled: stored, erased, or replaced by its
    // file's text (the dirty flag went off, or its close was handled).
    void editsSettled();
    // The window's close was handled, its text stored: whether the window
    // goes and the program with it is for the owner to say (accepting or
    // ignoring the event). Without an owner, the window goes.
    void closeHandled(QCloseEvent *event);
    // The window has just been marked always visible: no other note keeps
    // the mark.
    void markedAlwaysVisible();
    // Printing failed in a way that ends the program, every note stored
    // first. Without an owner, the program ends at once.
    void printingFailedForGood();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    QAction *menuItem(MenuId menu, int index);
    void openHelpAt(int contextId);
    void endAfterPrintingError();
    void setOptChecked(int index, bool checked);
    void applyTextPalette();
    QWidget *textArea() const { return m_text->widget(); }
    bool isTextSurface(const QObject *watched) const;
    void watchTextEditor(QPlainTextEdit *editor);
    void sizeTextAreaBeforeShow();

    AppState &m_app;
    NoteCollection *m_collection = nullptr;
    QWidget *m_client = nullptr;
    NoteText *m_text = nullptr;

    // Fields, all zero or empty at creation.
    int m_helpMode = 0;
    int m_wasMinimized = 0;
    int m_menusMode = 0;
    int m_toolbarMode = 0;

    NoteFile m_noteFile;
    bool m_dirty = false;
    int m_helpContextId = 0;
    bool m_keyPreview = false;
    qint32 m_backColor = 65535;
    qint32 m_foreColor = qint32(0x80000008u);
    FicheGeometry m_geometry{*this};
    // The program's menus, and what they show for this note: the marks are
    // the note's own, the enabling that of its last opening (a set bit: a
    // command its menu showed disabled).
    std::shared_ptr<NoteMenus> m_menus;
    quint64 m_disabledItems = 0;
    std::array<bool, 3> m_optChecked{false, true, true};
    bool m_alwaysVisibleChecked = false;
    std::array<TagLine, 2> m_tagLines{};
};
