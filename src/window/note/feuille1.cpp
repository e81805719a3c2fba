#include "window/note/feuille1.h"

#include "platform/pictures.h"
#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/twips.h"
#include "store/fichesave.h"
#include "store/fichesettings.h"
#include "text/dates.h"
#include "window/note/alwaysvisible.h"
#include "window/note/colors.h"
#include "window/note/layout.h"
#include "window/note/menubarstyle.h"
#include "window/note/notedesk.h"
#include "window/note/notemenubar.h"
#include "window/note/notestatusline.h"
#include "window/note/notetextview.h"
#include "window/note/notetoolbar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QMenuBar>
#include <QResizeEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <functional>

namespace {

const char *const DesignFont = "MS Sans Serif";
constexpr double DesignFontSize = 8.25;

// The window's inner area: it tells the window whenever its size changes,
// which is also what happens when the menu bar comes or goes.
class FicheClient : public QWidget {
public:
    explicit FicheClient(QWidget *window, std::function<void()> resized)
        : QWidget(window), m_resized(std::move(resized))
    {
    }
    QWidget *toolbar = nullptr;
    QWidget *statusLine = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        toolbar->setGeometry(0, 0, width(), toolbar->height());
        statusLine->setGeometry(0, height() - statusLine->height(), width(), statusLine->height());
        m_resized();
    }

private:
    std::function<void()> m_resized;
};

QFont designFont(bool bold)
{
    QFont f(QString::fromLatin1(DesignFont));
    f.setPointSizeF(DesignFontSize);
    f.setBold(bold);
    return f;
}

} // namespace

Feuille1::Feuille1(AppState &app, QWidget *parent) : QWidget(parent, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // What every note shares, made with the first one (and with it, what a
    // screen reader is told of a note).
    NoteDesk::of();
    setWindowTitle(QStringLiteral("Pinvelo"));
    // The icon is the same for every note: decoded once for each screen
    // scale a note is made on, then shared.
    setWindowIcon(keptIcon(QStringLiteral(":/icons/pinvelo.png"), devicePixelRatioF()));
    setFont(designFont(true));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_menuBar = new NoteMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    MenuBarStyle::apply(m_menuBar);
    m_alwaysVisible = new AlwaysVisible(app.platform, *this);
    buildControls();
    connect(m_alwaysVisible, &AlwaysVisible::marked, this, &Feuille1::markedAlwaysVisible);
    // Design place and size, outer frame, in twips.
    m_geometry.setLeftTwips(2490);
    m_geometry.setTopTwips(1365);
    m_geometry.setWidthTwips(6195);
    m_geometry.setHeightTwips(3300);
}

Feuille1::~Feuille1() = default;

void Feuille1::buildControls()
{
    auto *client = new FicheClient(this, [this] { onResize(); });
    m_client = client;
    m_client->setObjectName(QStringLiteral("client"));
    m_geometry.setInnerArea(m_client);

    m_toolbar = new NoteToolbar(m_client);
    m_toolbar->setGeometry(0, 0, Twips::toPixels(6195), Twips::toPixels(405));

    m_text = new NoteText(m_client, designFont(false), Colors::resolve(NoteLook::InitialBackColor),
                          Colors::resolve(NoteLook::InitialForeColor));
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

    m_statusLine = new NoteStatusLine(m_client, designFont(false));
    connect(m_toolbar, &NoteToolbar::hint, m_statusLine, &NoteStatusLine::hintIfHelpMode);
    client->toolbar = m_toolbar;
    client->statusLine = m_statusLine;

    // Tab order: the toolbar, the text, the status bar; the label takes no focus.
    setTabOrder(m_toolbar, textArea());
    setTabOrder(textArea(), m_statusLine);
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

// ---- set-up ----

void Feuille1::setUp()
{
    enableKeyPreview();
    layoutToolbar();
}

void Feuille1::layoutToolbar()
{
    m_toolbar->layOutButtons();
}

// ---- close ----

void Feuille1::closeEvent(QCloseEvent *event)
{
    AppState &app = m_app;
    app.platform.setBusyPointer();
    if (isMinimized()) {
        // Store the normal place and size, not the icon's.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        onResize();
    }
    if (!saveFicheOnClose(app, *this)) {
        // Its text is not on disk: closing would lose it. The window stays,
        // and the program with it.
        app.platform.setDefaultPointer();
        event->ignore();
        return;
    }
    // Whether this close ends the program is the owner's to say.
    emit closeHandled(event);
}

// ---- layout ----

void Feuille1::onResize()
{
    layoutTextArea(*this, textArea(), m_toolbar, m_statusLine);
    if (isMinimized()) {
        m_wasMinimized = true;
        return;
    }
    if (m_wasMinimized) {
        m_wasMinimized = false;
        if (m_alwaysVisible->checked())
            m_alwaysVisible->keepAbove();
    }
}

QMenuBar *Feuille1::menuBar() const
{
    return m_menuBar;
}

void Feuille1::resizeEvent(QResizeEvent *event)
{
    placeParts();
    QWidget::resizeEvent(event);
}

void Feuille1::placeParts()
{
    const bool barShown = !m_menuBar->isHidden();
    const auto barHeight = [this](int width) {
        const int height = m_menuBar->heightForWidth(width);
        return height < 0 ? m_menuBar->sizeHint().height() : height;
    };
    const int top = barShown ? barHeight(width()) : 0;
    if (barShown)
        m_menuBar->setGeometry(0, 0, width(), top);
    m_client->setGeometry(0, top, width(), height() - top);
    // The window can be made no shorter than its bar.
    setMinimumSize(0, barShown ? barHeight(0) : 0);
}

void Feuille1::layoutFiche()
{
    layoutTextArea(*this, textArea(), m_toolbar, m_statusLine);
    layoutStatusLabel(m_statusLine, m_statusLine->label());
}

void Feuille1::keepOnScreen()
{
    m_geometry.keepOnScreen();
}

void Feuille1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        onResize();
}

bool Feuille1::event(QEvent *event)
{
    // Taken first: a deferred delete ends this object inside QWidget::event.
    const QEvent::Type type = event->type();
    // A part asks for another size, or shows or hides (the menu bar does
    // when Escape or F11 takes it away).
    if (type == QEvent::LayoutRequest)
        placeParts();
    const bool result = QWidget::event(event);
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
    if (event->type() == QEvent::MouseMove && isTextSurface(watched))
        m_statusLine->hintIfHelpMode(QStringLiteral("Saisissez votre texte."));
    return QWidget::eventFilter(watched, event);
}

// ---- caption, text and dirty flag ----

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
// than once, which for a large note is a pass over all of it each time: the
// text area makes it once and keeps it until the text changes.
QString Feuille1::ficheText() const
{
    return m_text->noteText();
}

void Feuille1::setFicheText(const QString &text)
{
    sizeTextAreaBeforeShow();
    m_text->setText(text);
}

void Feuille1::setDirty(bool dirty)
{
    m_dirty = dirty;
    if (!dirty)
        emit editsSettled();
}

void Feuille1::setNoteFile(const NoteFile &file)
{
    m_noteFile = file;
    if (file.isHandled())
        emit editsSettled();
}

void Feuille1::showTextFromElsewhere(const QString &text)
{
    // The caret, the selection and the lines shown stay where the new text
    // lets them; a note never used keeps drawing it without an editor.
    sizeTextAreaBeforeShow();
    m_text->setTextKeepingPosition(text);
    setDirty(false);
}

// The text area lays its text out afresh at every resize, and the first
// time it does so it builds a layout object for every line of the text:
// 100,000 of them for a 10 MB note. A window not yet shown gets its size
// only when it is shown, after its note has gone in. So the text area is
// given its size, and has handled it, while it is still empty. A note
// without its editor lays out nothing until it is painted.
void Feuille1::sizeTextAreaBeforeShow()
{
    QPlainTextEdit *editor = m_text->editorIfMade();
    if (!editor || isVisible() || !editor->document()->isEmpty())
        return;
    placeParts();
    layoutTextArea(*this, editor, m_toolbar, m_statusLine);
    for (QWidget *w : {static_cast<QWidget *>(editor), editor->viewport()}) {
        if (!w->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        QResizeEvent resized(w->size(), QSize(-1, -1));
        QCoreApplication::sendEvent(w, &resized);
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

// ---- display modes ----

bool Feuille1::toolbarVisible() const
{
    return !m_toolbar->isHidden();
}

FicheSettingsValues Feuille1::ficheSettings() const
{
    FicheSettingsValues v;
    v.helpMode = helpModeShown() ? -1 : 0;
    v.menusMode = menusModeShown() ? -1 : 0;
    v.toolbarMode = toolbarVisible() ? -1 : 0;
    v.top = m_geometry.topTwips();
    v.left = m_geometry.leftTwips();
    v.width = m_geometry.widthTwips();
    v.height = m_geometry.heightTwips();
    m_look.readInto(v);
    return v;
}

void Feuille1::showFicheSettings(const FicheSettingsValues &v)
{
    setDisplayModes({v.helpMode != 0, v.menusMode != 0, v.toolbarMode != 0});
    m_geometry.setTopTwips(v.top);
    m_geometry.setLeftTwips(v.left);
    m_geometry.setWidthTwips(v.width);
    m_geometry.setHeightTwips(v.height);
    m_look.show(v);
}

bool Feuille1::helpModeShown() const
{
    return m_statusLine->helpModeShown();
}

bool Feuille1::menusModeShown() const
{
    return m_menuBar->shown();
}

DisplayModes Feuille1::displayModes() const
{
    return {helpModeShown(), menusModeShown(), toolbarVisible()};
}

void Feuille1::setDisplayModes(const DisplayModes &modes)
{
    m_toolbar->setVisible(modes.toolbar);
    const bool help = modes.contextHelp;
    m_statusLine->showHelpMode(help, help ? QString() : Dates::longDate(m_app.platform.now().date()));
    const bool menusChange = m_menuBar->shown() != modes.menuBar;
    // The menus are every note's: this note's bar alone comes or goes.
    m_menuBar->setShown(modes.menuBar);
    // The inner height has changed: lay the window out now, not at the next
    // turn of the event loop, so the text area follows at once. A window not
    // shown yet is laid out once, when it is.
    if (menusChange && isVisible())
        placeParts();
    emit displayModesChanged();
}

// ---- showing ----

void Feuille1::showNote()
{
    m_geometry.sizeForFrameBeforeShow();
    show();
}

void Feuille1::showNoteFrameFirst()
{
    if (isVisible() || m_partsHeldBack) {
        showNote();
        return;
    }
    m_partsHeldBack = !m_menuBar->isHidden();
    m_menuBar->hide();
    m_client->hide();
    showNote();
    QMetaObject::invokeMethod(this, &Feuille1::bringPartsBack, Qt::QueuedConnection);
}

void Feuille1::bringPartsBack()
{
    if (!m_partsHeldBack)
        return;
    // A display mode set meanwhile has shown the bar already, or hidden it
    // for good.
    const bool bar = *m_partsHeldBack && m_menuBar->shown();
    m_partsHeldBack.reset();
    // The titles are made while the bar is still hidden: added to a shown
    // bar, each would have every title measured again. The inner area is
    // shown last, in its place, and lays its parts out once.
    if (bar) {
        m_menuBar->titles();
        m_menuBar->show();
    }
    placeParts();
    m_client->show();
}

void Feuille1::showNoteBehind()
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    showNote();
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
