// The note's text and how it is shown: the text as the note file holds it
// (CR LF line ends), its font and its colours. All of it is read from the
// text area's owner, which makes no editor for it.
#include "window/note/feuille1.h"

#include "window/note/layout.h"
#include "window/note/notetext.h"
#include "window/note/notetoolbar.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextDocument>

// A note's lines are separated by CR LF, in its file as in its text; the
// text area keeps them as bare line feeds. A store asks for the text more
// than once, which for a large note is a pass over all of it each time: the
// owner makes it once and keeps it until the text changes.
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
    if (QLayout *l = layout())
        l->activate();
    layoutTextArea(*this, editor, PicBar, StatutBar);
    for (QWidget *w : {static_cast<QWidget *>(editor), editor->viewport()}) {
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
    return m_text->font().family();
}

bool Feuille1::setFontName(const QString &name)
{
    if (!isUsableFontName(name))
        return false;
    QFont f = m_text->font();
    f.setFamily(name);
    m_text->setFont(f);
    return true;
}

double Feuille1::fontSize() const
{
    return m_text->font().pointSizeF();
}

bool Feuille1::setFontSize(double points)
{
    if (!isUsableFontSize(points))
        return false;
    QFont f = m_text->font();
    f.setPointSizeF(points);
    m_text->setFont(f);
    return true;
}

bool Feuille1::fontBold() const
{
    return m_text->font().bold();
}

void Feuille1::setFontBold(bool bold)
{
    QFont f = m_text->font();
    f.setBold(bold);
    m_text->setFont(f);
}

bool Feuille1::fontItalic() const
{
    return m_text->font().italic();
}

void Feuille1::setFontItalic(bool italic)
{
    QFont f = m_text->font();
    f.setItalic(italic);
    m_text->setFont(f);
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
