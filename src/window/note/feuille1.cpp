#include "window/note/feuille1.h"

#include "platform/pictures.h"
#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/loadedwindows.h"
#include "shell/twips.h"
#include "store/fichesettings.h"
#include "text/dates.h"
#include "window/commands/notemenus.h"
#include "window/note/accessibility.h"
#include "window/note/colors.h"
#include "window/note/layout.h"
#include "window/note/menubarstyle.h"
#include "window/note/notemenubar.h"
#include "window/note/notetextview.h"
#include "window/note/notetoolbar.h"
#include "window/note/tagline.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QResizeEvent>
#include <QPlainTextEdit>

#include <stdexcept>

namespace {

const char *const DesignFont = "MS Sans Serif";
constexpr double DesignFontSize = 8.25;

// The window's inner area: it tells the window whenever its size changes,
// which is also what happens when the menu bar comes or goes.
class FicheClient : public QWidget {
public:
    explicit FicheClient(Feuille1 *window) : QWidget(window), m_window(window) {}

protected:
    void resizeEvent(QResizeEvent *) override
    {
        m_window->PicBar->setGeometry(0, 0, width(), m_window->PicBar->height());
        m_window->StatutBar->setGeometry(0, height() - m_window->StatutBar->height(), width(),
                                         m_window->StatutBar->height());
        m_window->onResize();
    }

private:
    Feuille1 *m_window;
};

// The icon is the same for every note: decoded once, then shared.
const QIcon &noteIcon()
{
    static const QIcon icon(readPicture(QStringLiteral(":/icons/pinvelo.png")));
    return icon;
}

QFont designFont(bool bold)
{
    QFont f(QString::fromLatin1(DesignFont));
    f.setPointSizeF(DesignFontSize);
    f.setBold(bold);
    return f;
}

} // namespace

Feuille1::Feuille1(AppState &app, QWidget *parent) : QMainWindow(parent), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    installNoteAccessibility();
    setWindowTitle(QStringLiteral("Pinvelo"));
    setWindowIcon(noteIcon());
    setFont(designFont(true));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMenuBar(new NoteMenuBar(this));
    menuBar()->setNativeMenuBar(false);
    MenuBarStyle::apply(menuBar());
    buildControls();
    buildMenus();
    // Design place and size, outer frame, in twips.
    setLeftTwips(2490);
    setTopTwips(1365);
    setWidthTwips(6195);
    setHeightTwips(3300);
}

Feuille1::~Feuille1()
{
    m_app.windows.remove(this);
}

void Feuille1::buildControls()
{
    m_client = new FicheClient(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    PicBar = new NoteToolbar(m_client);
    PicBar->setGeometry(0, 0, Twips::toPixels(6195), Twips::toPixels(405));
    PicBar->setCommandCheck([this](Command command) { return commandAllowed(command, CommandPath::Tool); });
    connect(PicBar, &NoteToolbar::commandClicked, this, [this](Command command) {
        m_helpContextId = HelpContext::Toolbar;
        runCommand(command);
    });
    connect(PicBar, &NoteToolbar::hint, this, [this](const QString &text) {
        if (Aide_Stat_visible->Tag)
            statusHint(text);
    });

    m_text = new NoteText(m_client, designFont(false), Colors::resolve(m_backColor), Colors::resolve(m_foreColor));
    textArea()->setGeometry(Twips::toPixels(5880), Twips::toPixels(720), Twips::toPixels(1335),
                            Twips::toPixels(1815));
    if (QWidget *view = m_text->view()) {
        view->setMouseTracking(true);
        view->installEventFilter(this);
    }
    if (QPlainTextEdit *editor = m_text->editorIfMade())
        watchTextEditor(editor);
    connect(m_text, &NoteText::editorMade, this, &Feuille1::watchTextEditor);
    connect(m_text, &NoteText::textChanged, this, [this] { m_dirty = true; });

    StatutBar = new QWidget(m_client);
    StatutBar->setObjectName(QStringLiteral("StatutBar"));
    StatutBar->setGeometry(0, Twips::toPixels(3000), Twips::toPixels(6195), Twips::toPixels(300));
    StatutBar->installEventFilter(this);

    LblStatut = new QLabel(StatutBar);
    LblStatut->setObjectName(QStringLiteral("LblStatut"));
    LblStatut->setFrameShape(QFrame::Box);
    LblStatut->setFrameShadow(QFrame::Plain);
    LblStatut->setAutoFillBackground(true);
    QPalette lp = LblStatut->palette();
    lp.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    lp.setColor(QPalette::WindowText, Colors::resolve(qint32(0x80000008u)));
    LblStatut->setPalette(lp);
    LblStatut->setFont(designFont(false));
    LblStatut->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblStatut->setAccessibleName(QStringLiteral("Ligne d'état"));
    statusHint(QStringLiteral("Pinvelo, les notes qui restent sous la main."));
    LblStatut->setGeometry(Twips::toPixels(3000), Twips::toPixels(120), Twips::toPixels(975),
                           Twips::toPixels(255));

    Aide_Stat_visible = &m_tagLines[0];
    Menus_visibles = &m_tagLines[1];

    // Tab order: the toolbar, the text, the status bar; the label takes no focus.
    setTabOrder(PicBar, textArea());
    setTabOrder(textArea(), StatutBar);
}

// The editor, once made, shows the status hint under the mouse as the light
// view did.
void Feuille1::watchTextEditor(QPlainTextEdit *editor)
{
    editor->viewport()->setMouseTracking(true);
    editor->viewport()->installEventFilter(this);
}

bool Feuille1::isTextSurface(const QObject *watched) const
{
    if (QPlainTextEdit *editor = m_text->editorIfMade())
        return watched == editor->viewport();
    return watched == m_text->view();
}

void Feuille1::applyTextPalette()
{
    m_text->setColors(Colors::resolve(m_backColor), Colors::resolve(m_foreColor));
}

// ---- layout ----

void Feuille1::layoutToolbar()
{
    PicBar->layOutButtons();
}

ToolButton Feuille1::Tool(int index) const
{
    if (index < 0 || index >= NoteToolbar::ButtonCount)
        throw std::out_of_range("no such toolbar button");
    return PicBar->button(index);
}

int Feuille1::innerWidthTwips() const
{
    return Twips::fromPixels(m_client->width());
}

int Feuille1::innerHeightTwips() const
{
    return Twips::fromPixels(m_client->height());
}

void Feuille1::onResize()
{
    layoutTextArea(*this, textArea(), PicBar, StatutBar);
    m_menusMode = Menus_visibles->Tag ? -1 : 0;
    m_helpMode = Aide_Stat_visible->Tag ? -1 : 0;
    if (isMinimized()) {
        m_wasMinimized = -1;
        return;
    }
    if (m_wasMinimized == -1) {
        m_wasMinimized = 0;
        if (alwaysVisibleChecked())
            setTopMost();
    }
}

void Feuille1::layoutFiche()
{
    layoutTextArea(*this, textArea(), PicBar, StatutBar);
    layoutStatusLabel(StatutBar, LblStatut);
}

void Feuille1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        onResize();
}

bool Feuille1::event(QEvent *event)
{
    // Taken first: a deferred delete ends this object inside QMainWindow::event.
    const QEvent::Type type = event->type();
    const bool result = QMainWindow::event(event);
    switch (type) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        m_geometry.applyPendingOuterSize();
        break;
    default:
        break;
    }
    return result;
}

bool Feuille1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && Aide_Stat_visible->Tag) {
        if (isTextSurface(watched))
            statusHint(QStringLiteral("Saisissez votre texte."));
    } else if (event->type() == QEvent::Resize && watched == StatutBar) {
        layoutStatusLabel(StatutBar, LblStatut);
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- geometry: the outer frame, in twips, kept by the geometry part ----

int Feuille1::topTwips() const { return m_geometry.topTwips(); }
int Feuille1::leftTwips() const { return m_geometry.leftTwips(); }
int Feuille1::widthTwips() const { return m_geometry.widthTwips(); }
int Feuille1::heightTwips() const { return m_geometry.heightTwips(); }
void Feuille1::setTopTwips(int top) { m_geometry.setTopTwips(top); }
void Feuille1::setLeftTwips(int left) { m_geometry.setLeftTwips(left); }
void Feuille1::setWidthTwips(int width) { m_geometry.setWidthTwips(width); }
void Feuille1::setHeightTwips(int height) { m_geometry.setHeightTwips(height); }
QSize Feuille1::outerSize() const { return m_geometry.outerSize(); }
void Feuille1::setOuterSize(const QSize &outer) { m_geometry.setOuterSize(outer); }
void Feuille1::keepOnScreen() { m_geometry.keepOnScreen(); }

// ---- caption and text ----

QString Feuille1::caption() const
{
    return windowTitle();
}

void Feuille1::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

// A note's lines are separated by CR LF, in its file as in its text; the
// text area keeps them as bare line feeds. A store asks for the text more
// than once, which for a large note is a pass over all of it each time: it
// is made once and kept until the text changes.
// ---- display modes ----

bool Feuille1::toolbarVisible() const
{
    return !PicBar->isHidden();
}

void Feuille1::setToolbarVisible(bool visible)
{
    PicBar->setVisible(visible);
}

void Feuille1::setHelpItemChecked(bool checked)
{
    setOptChecked(1, checked);
}

void Feuille1::setToolbarItemChecked(bool checked)
{
    setOptChecked(2, checked);
}

void Feuille1::setOptChecked(int index, bool checked)
{
    m_optChecked[index] = checked;
    m_menus->refreshMarks(this);
}

FicheSettingsValues Feuille1::ficheSettings() const
{
    FicheSettingsValues v;
    v.helpMode = helpModeShown() ? -1 : 0;
    v.menusMode = menusModeShown() ? -1 : 0;
    v.toolbarMode = toolbarVisible() ? -1 : 0;
    v.top = topTwips();
    v.left = leftTwips();
    v.width = widthTwips();
    v.height = heightTwips();
    v.fontName = fontName();
    v.fontSize = fontSize();
    v.fontBold = fontBold();
    v.fontItalic = fontItalic();
    v.backColor = backColor();
    v.foreColor = foreColor();
    return v;
}

void Feuille1::showFicheSettings(const FicheSettingsValues &v)
{
    setToolbarVisible(v.toolbarMode != 0);
    setToolbarItemChecked(v.toolbarMode != 0);
    setHelpItemChecked(v.helpMode != 0);
    showHelpMode(v.helpMode != 0);
    showMenusMode(v.menusMode != 0);
    setTopTwips(v.top);
    setLeftTwips(v.left);
    setWidthTwips(v.width);
    setHeightTwips(v.height);
    // One font and one palette for the text area, not one a value: each
    // change of font lays the text out again, for every note restored.
    QFont font = m_text->font();
    if (isUsableFontName(v.fontName))
        font.setFamily(v.fontName);
    if (isUsableFontSize(v.fontSize))
        font.setPointSizeF(v.fontSize);
    font.setBold(v.fontBold);
    font.setItalic(v.fontItalic);
    m_text->setFont(font);
    m_backColor = v.backColor;
    m_foreColor = v.foreColor;
    applyTextPalette();
}

bool Feuille1::helpModeShown() const
{
    return Aide_Stat_visible->Tag;
}

bool Feuille1::menusModeShown() const
{
    return Menus_visibles->Tag;
}

void Feuille1::applyHelpMode(Feuille1 &target)
{
    target.showHelpMode(m_helpMode != 0);
}

void Feuille1::applyMenusMode(Feuille1 &target)
{
    target.showMenusMode(m_menusMode != 0);
}

void Feuille1::showHelpMode(bool on)
{
    if (on) {
        LblStatut->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        statusHint(QStringLiteral("Saisissez votre texte."));
        Aide_Stat_visible->Tag = true;
    } else {
        LblStatut->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        statusHint(Dates::longDate(m_app.platform.now().date()));
        Aide_Stat_visible->Tag = false;
    }
}

void Feuille1::showMenusMode(bool visible)
{
    // The menus are every note's: this note's bar alone comes or goes.
    menuBar()->setVisible(visible);
    Menus_visibles->Tag = visible;
    // The inner height has changed: lay the window out now, not at the next
    // turn of the event loop, so the text area follows at once. A window not
    // shown yet is laid out once, when it is.
    if (layout() && isVisible())
        layout()->activate();
}

// Every text of the status line goes through here. A screen reader knows the
// line by its name, and hears what it says as its description, told afresh
// at each change.
void Feuille1::statusHint(const QString &text)
{
    if (text == LblStatut->text())
        return; // a hint repeated at each move of the mouse
    LblStatut->setText(text);
    LblStatut->setAccessibleDescription(text);
}

QString Feuille1::statusText() const
{
    return LblStatut->text();
}

void Feuille1::showFiche()
{
    m_geometry.sizeForFrameBeforeShow();
    show();
}

void Feuille1::showFicheBehind()
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    showFiche();
    // Only this showing: shown again later (by the user's own means), the
    // window comes to the front as usual.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void Feuille1::focusText()
{
    // The focus given to a note's text brings its window to the keyboard,
    // as a click into it would.
    if (isVisible() && !isMinimized() && !isActiveWindow())
        activateWindow();
    m_text->setFocus(Qt::OtherFocusReason);
}
