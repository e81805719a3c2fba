/*
 * Draws one framed label from a kept picture where it can, and switches it between a date and
 * hints. showHint sets the text and its accessible description together, so the two agree.
 * showHelpMode records the mode in the Tag, which hintIfHelpMode reads before letting a mouse hint
 * through.
 */
#include "window/note/notestatusline.h"

#include "shell/twips.h"
#include "window/note/colors.h"
#include "window/note/keptlook.h"
#include "window/note/layout.h"

#include <QLabel>

namespace {

// The label says the same in every note (the date, or the typing hint):
// drawn once for every label that looks the same, and kept.
class StatusLabel : public QLabel {
public:
    explicit StatusLabel(QWidget *parent) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The key is handed over as a function, for paintKept to call; when that answers false,
        // the label paints itself.
        if (!m_look.paintKept(this, [this] { return looksKey(); }))
            QLabel::paintEvent(event);
    }

private:
    QString looksKey() const
    {
        QString key = QStringLiteral("LblStatut|") + KeptLook::widgetKey(this);
        // Each value takes one character, an indent of -1 becoming 0xFFFF, and the text, whose
        // length varies, comes last. A property that alters the drawing but is absent from the key
        // would let one label show another's picture.
        for (const int value : {int(alignment()), frameStyle(), lineWidth(), midLineWidth(), margin(), indent(),
                                int(wordWrap()), int(textFormat())})
            key += QChar(char16_t(value));
        return key + text();
    }

    KeptLook m_look;
};

} // namespace

NoteStatusLine::NoteStatusLine(QWidget *parent, const QFont &font) : QWidget(parent), m_label(new StatusLabel(this))
{
    setObjectName(QStringLiteral("StatutBar"));
    setGeometry(0, Twips::toPixels(3000), Twips::toPixels(6195), Twips::toPixels(300));

    m_label->setObjectName(QStringLiteral("LblStatut"));
    m_label->setFrameShape(QFrame::Box);
    m_label->setFrameShadow(QFrame::Plain);
    // A label does not fill its background by default: without this the Window colour set below
    // would not show.
    m_label->setAutoFillBackground(true);
    QPalette lp = m_label->palette();
    lp.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    lp.setColor(QPalette::WindowText, Colors::resolve(qint32(0x80000008u)));
    m_label->setPalette(lp);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setAccessibleName(QStringLiteral("Ligne d'état"));
    showHint(QStringLiteral("Pinvelo, les notes qui restent sous la main."));
    m_label->setGeometry(Twips::toPixels(3000), Twips::toPixels(120), Twips::toPixels(975), Twips::toPixels(255));
}

void NoteStatusLine::showHint(const QString &text)
{
    if (text == m_label->text())
        return; // a hint repeated at each move of the mouse
    m_label->setText(text);
    m_label->setAccessibleDescription(text);
}

void NoteStatusLine::showHelpMode(bool on, const QString &date)
{
    // The alignment is set here and not in showHint, which returns early when the text is
    // unchanged.
    if (on) {
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        showHint(QStringLiteral("Saisissez votre texte."));
    } else {
        m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        showHint(date);
    }
    // The texts above go straight to showHint: hintIfHelpMode would still test the Tag's former
    // value.
    m_helpTag.Tag = on;
}

void NoteStatusLine::hintIfHelpMode(const QString &text)
{
    if (m_helpTag.Tag)
        showHint(text);
}

void NoteStatusLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutStatusLabel(this, m_label);
}
