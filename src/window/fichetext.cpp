// The note's text and how it is shown: the text as the note file holds it
// (CR LF line ends), its font and its colours.
#include "window/feuille1.h"

#include "window/colors.h"
#include "window/layout.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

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

} // namespace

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

void Feuille1::showTextFromElsewhere(const QString &text)
{
    const QTextCursor before = Texte1->textCursor();
    const int anchor = before.anchor();
    const int position = before.position();
    const int vertical = Texte1->verticalScrollBar()->value();
    const int horizontal = Texte1->horizontalScrollBar()->value();

    setFicheText(text);

    const int end = Texte1->document()->characterCount() - 1;
    QTextCursor after(Texte1->document());
    after.setPosition(std::min(anchor, end));
    after.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
    Texte1->setTextCursor(after);
    Texte1->verticalScrollBar()->setValue(vertical);
    Texte1->horizontalScrollBar()->setValue(horizontal);
    setDirty(false);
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
