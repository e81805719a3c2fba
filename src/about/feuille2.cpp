#include "about/feuille2.h"

#include "about/cadre3d.h"
#include "about/centering.h"
#include "about/creditline.h"
#include "about/linecontrol.h"
#include "about/picturebox.h"
#include "platform/keepabove.h"
#include "platform/pictures.h"
#include "shell/appstate.h"
#include "shell/startup.h"
#include "shell/twips.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int InnerWidth = 3480;
constexpr int InnerHeight = 2265;

const QColor Green(0, 255, 0);
const QColor White(255, 255, 255);
const QColor Grey(128, 128, 128);

QFont designFont(double points, bool bold)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Put together at run time, like the credit line, rather than standing
// whole in the program.
QString productName()
{
    static const char letters[] = {'P', 'i', 'n', 'v', 'e', 'l', 'o'};
    return QString::fromLatin1(letters, int(sizeof letters));
}

const QString kAboutPicture = QStringLiteral(":/icons/about.png");

} // namespace

feuille2::feuille2(AppState &app)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("A Propos"));
    setWindowIcon(keptIcon(kAboutPicture, devicePixelRatioF()));
    setFont(designFont(8.25, true));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    // A fixed dialog frame: the window cannot be resized.
    setFixedSize(Twips::toPixels(InnerWidth), Twips::toPixels(InnerHeight));
    // The designed place; the Load handling centres it on the screen.
    move(Twips::toPixels(4755), Twips::toPixels(3105));
    buildControls();
}

feuille2::~feuille2() = default;

void feuille2::buildControls()
{
    Obj = new PictureBox(Green, this);
    Obj->setObjectName(QStringLiteral("Obj"));
    Obj->setGeometryTwips(-1320, 120, 3255, 1455);

    Lbl_info = new Placed<QLabel>(Obj);
    Lbl_info->setObjectName(QStringLiteral("Lbl_info"));
    Lbl_info->setAutoFillBackground(true);
    QPalette lp = Lbl_info->palette();
    lp.setColor(QPalette::Window, Green);
    lp.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Lbl_info->setPalette(lp);
    Lbl_info->setFont(designFont(9.75, false));
    Lbl_info->setTextFormat(Qt::PlainText);
    Lbl_info->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Lbl_info->setGeometryTwips(0, -120, 2715, 1215);

    L1 = Obj->addLine(White);
    L1->setEnds(120, 240, 120, 1080);
    L2 = Obj->addLine(White);
    L2->setEnds(480, 240, 2640, 240);
    L3 = Obj->addLine(Grey);
    L3->setEnds(480, 1080, 2640, 1080);
    L4 = Obj->addLine(Grey);
    L4->setEnds(2760, 240, 2760, 960);

    Commande1 = new Placed<QPushButton>(QStringLiteral("&Ok"), this);
    Commande1->setObjectName(QStringLiteral("Commande1"));
    Commande1->setFont(designFont(8.25, false));
    // Enter on the focused button presses it, as in any dialog.
    Commande1->setAutoDefault(true);
    Commande1->setGeometryTwips(960, 1680, 735, 375);
    connect(Commande1, &QPushButton::clicked, this, &feuille2::commande1Click);

    Mon_icone = new Placed<QLabel>(this);
    Mon_icone->setObjectName(QStringLiteral("Mon_icone"));
    Mon_icone->setPixmap(keptPicture(kAboutPicture, devicePixelRatioF()));
    Mon_icone->setGeometryTwips(2880, 1680, 480, 480);
}

int feuille2::innerWidthTwips() const
{
    return InnerWidth;
}

int feuille2::innerHeightTwips() const
{
    return InnerHeight;
}

void feuille2::load()
{
    frame3D(*Obj, *L1, *L2, *L3, *L4);
    centerInside(*Obj, *Lbl_info);
    centerHorizontally(*this, *Obj);
    centerHorizontally(*this, *Commande1);
    centerOnScreen(this, frameGeometry().size());

    const QString crLf = QStringLiteral("\r\n");
    m_infoCaption = productName() + crLf + QStringLiteral("Version 1.5.0") + crLf + QStringLiteral("Janvier 2001")
        + crLf + buildCreditLine() + crLf + QStringLiteral("Version 32 bits");
    // A label breaks its lines on LF alone; the CR would show as a box.
    Lbl_info->setText(QString(m_infoCaption).remove(QLatin1Char('\r')));

    aboutSetTopMost();
}

bool feuille2::event(QEvent *event)
{
    // Taken first: a deferred delete ends this object inside QWidget::event.
    const QEvent::Type type = event->type();
    const bool result = QWidget::event(event);
    // The window manager's frame is known only once the window is shown:
    // centre the window again by its outer size then, once.
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && !m_centredWithFrame
        && isVisible() && frameGeometry().size() != size()) {
        m_centredWithFrame = true;
        centerOnScreen(this, frameGeometry().size());
    }
    return result;
}

bool feuille2::staysOnTop() const
{
    return keptAbove(this);
}

void feuille2::aboutSetTopMost()
{
    keepAbove(m_app.platform, this, true);
    emit aboveOthersChanged();
}

void feuille2::aboutClearTopMost()
{
    keepAbove(m_app.platform, this, false);
    emit aboveOthersChanged();
}

void feuille2::commande1Click()
{
    aboutClearTopMost();
    close();
}

void feuille2::closeEvent(QCloseEvent *event)
{
    // Whether closing it ends the program is for the owner of all windows
    // to say.
    emit closeRequested(event);
}
