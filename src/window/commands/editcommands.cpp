#include "window/commands/editcommands.h"

#include "text/dates.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>

int selectionLength(const QPlainTextEdit *text)
{
    const QTextCursor c = text->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

bool clipboardHasText()
{
    // An empty text is what emptying the clipboard leaves (below).
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

void clearClipboardIfText()
{
    // An empty text of our own, not QClipboard::clear() (nor a content with
    // no format at all): on X11 the text area's next Ctrl+V then crashes in
    // the toolkit; an empty text pastes nothing, as an empty clipboard does.
    if (clipboardHasText())
        QGuiApplication::clipboard()->setText(QString());
}

void cutSelection(QPlainTextEdit *text)
{
    if (selectionLength(text) == 0)
        return;
    text->setFocus();
    text->cut();
}

void copySelection(QPlainTextEdit *text)
{
    if (selectionLength(text) == 0)
        return;
    text->setFocus();
    text->copy();
}

void deleteSelection(QPlainTextEdit *text)
{
    if (selectionLength(text) == 0)
        return;
    text->setFocus();
    text->textCursor().removeSelectedText();
}

void pasteText(QPlainTextEdit *text)
{
    if (!clipboardHasText())
        return;
    text->setFocus();
    text->paste();
}

void selectAllText(QPlainTextEdit *text)
{
    if (text->document()->isEmpty())
        return;
    text->setFocus();
    text->selectAll();
}

void insertDateTime(QPlainTextEdit *text, const QDateTime &now)
{
    text->insertPlainText(Dates::insertedDateTime(now));
}
