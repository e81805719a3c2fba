#include "window/feuille1.h"

#include "shell/appstate.h"
#include "text/dates.h"
#include "platform/platform.h"
#include "shell/twips.h"
#include "window/accessibility.h"
#include "window/colors.h"
#include "window/layout.h"
#include "window/menubarstyle.h"
#include "window/tagline.h"
#include "window/toolbutton.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QScreen>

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

// The pictures are the same for every note: decoded once, then shared.
struct Pictures {
    std::array<QPixmap, 15> up;
    std::array<QPixmap, 15> down;
    QIcon icon;
};

const Pictures &pictures()
{
    static const Pictures shared = [] {
        Pictures p;
        for (int i = 0; i < 15; ++i) {
            p.up[i] = QPixmap(QStringLiteral(":/toolbar/tool_up_%1.png").arg(i));
            p.down[i] = QPixmap(QStringLiteral(":/toolbar/tool_dn_%1.png").arg(i));
        }
        p.icon = QIcon(QStringLiteral(":/icons/pinvelo.png"));
        return p;
    }();
    return shared;
}

// Whether a character of a document's raw text ends a line of the note.
bool endsLine(char16_t c)
{
    switch (c) {
    case QChar::ParagraphSeparator: // between two blocks
    case QChar::LineSeparator:      // Shift+Enter
    case 0xFDD0:                    // frame marks, which a plain text
    case 0xFDD1:                    // only holds if they were typed
    case u'\n':
        return true;
    default:
        return false;
    }
}

// The note text of a document: its characters as typed, each line end as
// CR LF. The document's own plain text would also turn every no-break space
// into a plain space, and a note would lose them when stored.
QString noteTextOf(const QTextDocument &document)
{
    const QString raw = document.toRawText();
    const char16_t *in = reinterpret_cast<const char16_t *>(raw.constData());
    const qsizetype size = raw.size();
    qsizetype ends = 0;
    for (qsizetype i = 0; i < size; ++i)
        ends += endsLine(in[i]);
    QString text(size + ends, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < size; ++i) {
        if (endsLine(in[i])) {
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = in[i];
        }
    }
    return text;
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
    setWindowIcon(pictures().icon);
    setFont(designFont(true));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    menuBar()->setNativeMenuBar(false);
    MenuBarStyle::apply(menuBar());
    buildControls();
    buildMenus();
    connectCommands();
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

    auto *bar = new QFrame(m_client);
    bar->setObjectName(QStringLiteral("PicBar"));
    bar->setAccessibleName(QStringLiteral("Boîte à outils"));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    bar->setAutoFillBackground(true);
    bar->setMouseTracking(true);
    bar->setGeometry(0, 0, Twips::toPixels(6195), Twips::toPixels(405));
    bar->installEventFilter(this);
    PicBar = bar;

    tool_up = pictures().up;
    tool_dn = pictures().down;
    for (int i = 0; i < 15; ++i)
        Tool[i] = new ToolButton(this, i, PicBar);

    Texte1 = new QPlainTextEdit(m_client);
    Texte1->setObjectName(QStringLiteral("Texte1"));
    Texte1->setAccessibleName(QStringLiteral("Texte de la fiche"));
    Texte1->setFrameShape(QFrame::NoFrame);
    Texte1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Texte1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Texte1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Texte1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Texte1->setFont(designFont(false));
    Texte1->setGeometry(Twips::toPixels(5880), Twips::toPixels(720), Twips::toPixels(1335),
                        Twips::toPixels(1815));
    Texte1->viewport()->setMouseTracking(true);
    Texte1->viewport()->installEventFilter(this);
    applyTextPalette();
    connect(Texte1, &QPlainTextEdit::textChanged, this, [this] { m_dirtyTag = QStringLiteral("True"); });
    // Any change of the document, undo and formatting included, makes the
    // kept text stale.
    connect(Texte1->document(), &QTextDocument::contentsChanged, this, [this] {
        m_ficheTextKept = false;
        m_ficheText = QString();
    });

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

    Aide_Stat_visible = new TagLine(QStringLiteral("Aide_Stat_visible"), m_client);
    Menus_visibles = new TagLine(QStringLiteral("Menus_visibles"), m_client);
    Pop_Visible = new TagLine(QStringLiteral("Pop_Visible"), m_client);

    // Tab order: the toolbar, the text, the status bar; the label takes no focus.
    setTabOrder(PicBar, Texte1);
    setTabOrder(Texte1, StatutBar);
}

void Feuille1::applyTextPalette()
{
    QPalette p = Texte1->palette();
    p.setColor(QPalette::Base, Colors::resolve(m_backColor));
    p.setColor(QPalette::Text, Colors::resolve(m_foreColor));
    Texte1->setPalette(p);
}

std::array<QAction *, 7> Feuille1::topMenus() const
{
    return {MnuFile->menuAction(), MnuEdit->menuAction(), MnuParam->menuAction(), MnuOpt->menuAction(),
            MnuApprop, MnuAide->menuAction(), MenFen->menuAction()};
}

// ---- layout ----

void Feuille1::layoutToolbar()
{
    int x = 0;
    for (int i = 1; i <= 14; ++i) {
        const int b = i - 1;
        Tool[b]->setPicture(tool_up[b]);
        Tool[b]->setLeftTwips(x);
        x += 375 + (i % 3 == 0 ? 100 : 0);
        centerVertically(PicBar, Tool[b]);
    }
    x += 60;
    x += 60;
    Tool[14]->setPicture(tool_up[14]);
    centerVertically(PicBar, Tool[14]);
    Tool[14]->setLeftTwips(x);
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
    layoutTextArea(*this, Texte1, PicBar, StatutBar);
    m_menusMode = Menus_visibles->Tag == QLatin1String("True") ? -1 : 0;
    m_helpMode = Aide_Stat_visible->Tag == QLatin1String("True") ? -1 : 0;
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
    layoutTextArea(*this, Texte1, PicBar, StatutBar);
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
        applyPendingOuterSize();
        break;
    default:
        break;
    }
    return result;
}

bool Feuille1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && Aide_Stat_visible->Tag == QLatin1String("True")) {
        if (watched == Texte1->viewport())
            statusHint(QStringLiteral("Saisissez votre texte."));
        else if (watched == PicBar)
            statusHint(QStringLiteral("Boîte à outils."));
    } else if (event->type() == QEvent::Resize && watched == StatutBar) {
        layoutStatusLabel(StatutBar, LblStatut);
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- geometry: the outer frame, in twips ----

QSize Feuille1::frameExtra() const
{
    return frameGeometry().size() - geometry().size();
}

// The window manager frames every note alike; once one note has been framed,
// the others can be given their inner size before they are shown, and need
// no second layout and paint when their frame arrives.
QSize Feuille1::s_seenFrameExtra;

QSize Feuille1::expectedFrameExtra() const
{
    const QSize extra = frameExtra();
    return extra == QSize(0, 0) ? s_seenFrameExtra : extra;
}

void Feuille1::applyPendingOuterSize()
{
    // The window manager tells us the size of its frame only once the window
    // is shown; an outer size asked for before then is made good here, so a
    // note opens at the size it was stored with.
    if (!m_requestedOuter.isValid() || !isVisible() || isMinimized())
        return;
    const QSize extra = frameExtra();
    if (extra == QSize(0, 0)) {
        // No frame yet (or none at all): once the window has been given
        // another size than the one asked for, the window's own size is
        // what counts from then on.
        if (size() != m_requestedOuter && size() != m_requestedOuter - s_seenFrameExtra)
            m_requestedOuter = QSize();
        return;
    }
    s_seenFrameExtra = extra;
    const QSize wanted = m_requestedOuter - extra;
    m_requestedOuter = QSize();
    if (wanted != size())
        resize(wanted.expandedTo(QSize(1, 1)));
}

int Feuille1::topTwips() const
{
    return Twips::fromPixels(frameGeometry().top());
}

int Feuille1::leftTwips() const
{
    return Twips::fromPixels(frameGeometry().left());
}

int Feuille1::widthTwips() const
{
    return Twips::fromPixels(outerSize().width());
}

int Feuille1::heightTwips() const
{
    return Twips::fromPixels(outerSize().height());
}

void Feuille1::setTopTwips(int top)
{
    move(frameGeometry().left(), Twips::toPixels(top));
}

void Feuille1::setLeftTwips(int left)
{
    move(Twips::toPixels(left), frameGeometry().top());
}

QSize Feuille1::outerSize() const
{
    return m_requestedOuter.isValid() ? m_requestedOuter : frameGeometry().size();
}

void Feuille1::setOuterSize(const QSize &outer)
{
    m_requestedOuter = outer;
    resize((outer - expectedFrameExtra()).expandedTo(QSize(1, 1)));
}

void Feuille1::setWidthTwips(int width)
{
    setOuterSize(QSize(Twips::toPixels(width), outerSize().height()));
}

void Feuille1::setHeightTwips(int height)
{
    setOuterSize(QSize(outerSize().width(), Twips::toPixels(height)));
}

void Feuille1::keepOnScreen()
{
    const QRect frame(QPoint(Twips::toPixels(leftTwips()), Twips::toPixels(topTwips())),
                      QSize(Twips::toPixels(widthTwips()), Twips::toPixels(heightTwips())));
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    QScreen *nearest = nullptr;
    qint64 best = -1;
    for (QScreen *s : screens) {
        const QRect g = s->availableGeometry();
        if (g.intersects(frame))
            return; // partly on a screen: the user put it there
        const QPoint d = g.center() - frame.center();
        const qint64 dist = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (best < 0 || dist < best) {
            best = dist;
            nearest = s;
        }
    }
    const QRect g = nearest->availableGeometry();
    const int x = qBound(g.left(), frame.left(), qMax(g.left(), g.right() - frame.width() + 1));
    const int y = qBound(g.top(), frame.top(), qMax(g.top(), g.bottom() - frame.height() + 1));
    move(x, y);
}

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
QString Feuille1::ficheText() const
{
    // Inside an edit block the document tells of its changes only at the
    // block's end; its revision and size tell at once.
    const QTextDocument *document = Texte1->document();
    if (!m_ficheTextKept || m_ficheTextRevision != document->revision()
        || m_ficheTextCharacters != document->characterCount()) {
        m_ficheText = noteTextOf(*document);
        m_ficheTextKept = true;
        m_ficheTextRevision = document->revision();
        m_ficheTextCharacters = document->characterCount();
    }
    return m_ficheText;
}

void Feuille1::setFicheText(const QString &text)
{
    sizeTextAreaBeforeShow();
    // The text area ends a line at CR LF as at a bare LF or CR, so a note
    // goes in as it is, without a pass to turn its CR LF into LF. Only
    // CR CR LF reads differently (a CR, then CR LF: two line ends, where the
    // turned text has one), so a text holding it is turned first.
    if (!text.contains(QLatin1String("\r\r\n"))) {
        Texte1->setPlainText(text);
        return;
    }
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Texte1->setPlainText(lines);
}

// The text area lays its text out afresh at every resize, and the first
// time it does so it builds a layout object for every line of the text:
// 100,000 of them for a 10 MB note. A window not yet shown gets its size
// only when it is shown, after its note has gone in. So the text area is
// given its size, and has handled it, while it is still empty.
void Feuille1::sizeTextAreaBeforeShow()
{
    if (isVisible() || !Texte1->document()->isEmpty())
        return;
    if (QLayout *l = layout())
        l->activate();
    layoutTextArea(*this, Texte1, PicBar, StatutBar);
    for (QWidget *w : {static_cast<QWidget *>(Texte1), Texte1->viewport()}) {
        if (!w->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        QResizeEvent resized(w->size(), QSize(-1, -1));
        QCoreApplication::sendEvent(w, &resized);
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

// ---- font and colours of the text ----

QString Feuille1::fontName() const
{
    return Texte1->font().family();
}

bool Feuille1::setFontName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    QFont f = Texte1->font();
    f.setFamily(name);
    Texte1->setFont(f);
    return true;
}

double Feuille1::fontSize() const
{
    return Texte1->font().pointSizeF();
}

bool Feuille1::setFontSize(double points)
{
    if (!(points > 0.0 && points <= 1000.0))
        return false;
    QFont f = Texte1->font();
    f.setPointSizeF(points);
    Texte1->setFont(f);
    return true;
}

bool Feuille1::fontBold() const
{
    return Texte1->font().bold();
}

void Feuille1::setFontBold(bool bold)
{
    QFont f = Texte1->font();
    f.setBold(bold);
    Texte1->setFont(f);
}

bool Feuille1::fontItalic() const
{
    return Texte1->font().italic();
}

void Feuille1::setFontItalic(bool italic)
{
    QFont f = Texte1->font();
    f.setItalic(italic);
    Texte1->setFont(f);
}

void Feuille1::setBackColor(qint32 color)
{
    m_backColor = color;
    applyTextPalette();
}

void Feuille1::setForeColor(qint32 color)
{
    m_foreColor = color;
    applyTextPalette();
}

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
    if (m_menuItemsMade)
        m_optItems[index]->setChecked(checked);
}

QString Feuille1::helpModeTag() const
{
    return Aide_Stat_visible->Tag;
}

QString Feuille1::menusModeTag() const
{
    return Menus_visibles->Tag;
}

void Feuille1::applyHelpMode(FicheView &target)
{
    auto &t = dynamic_cast<Feuille1 &>(target);
    if (m_helpMode != 0) {
        t.LblStatut->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        t.statusHint(QStringLiteral("Saisissez votre texte."));
        t.Aide_Stat_visible->Tag = QStringLiteral("True");
    } else {
        t.LblStatut->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        t.statusHint(Dates::longDate(m_app.platform.now().date()));
        t.Aide_Stat_visible->Tag = QStringLiteral("False");
    }
}

void Feuille1::applyMenusMode(FicheView &target)
{
    auto &t = dynamic_cast<Feuille1 &>(target);
    const bool visible = m_menusMode != 0;
    for (QAction *menu : t.topMenus())
        menu->setVisible(visible);
    t.menuBar()->setVisible(visible);
    t.Menus_visibles->Tag = visible ? QStringLiteral("True") : QStringLiteral("False");
    // The inner height has changed: lay the window out now, not at the next
    // turn of the event loop, so the text area follows at once. A window not
    // shown yet is laid out once, when it is.
    if (t.layout() && t.isVisible())
        t.layout()->activate();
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
    // Made before any note was framed, its inner size may be due for the
    // frame seen since.
    if (m_requestedOuter.isValid() && !isVisible())
        resize((m_requestedOuter - expectedFrameExtra()).expandedTo(QSize(1, 1)));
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
    Texte1->setFocus(Qt::OtherFocusReason);
}

