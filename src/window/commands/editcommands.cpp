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
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void clearClipboardIfText()
{
    if (clipboardHasText())
        QGuiApplication::clipboard()->clear();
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
