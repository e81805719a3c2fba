// A note's text area before and after its editor is made: a note only looked
// at is drawn by a light view and must be stored, printed and read exactly as
// one that was edited, and the editor must take over where the user put the
// caret, the selection and the scroll.
#include "pagesupport.h"
#include "windowsupport.h"

#include "platform/recordingprinter.h"
#include "store/fichesave.h"
#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/notetext.h"
#include "window/note/notetextview.h"
#include "window/note/printing.h"

#include <QDir>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>

namespace {

QString u(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// A note long enough to wrap and to scroll at the design size.
QString longNote()
{
    QString text;
    for (int i = 0; i < 60; ++i) {
        text += QStringLiteral("Ligne %1 : ").arg(i);
        for (int w = 0; w < i % 7 + 1; ++w)
            text += QStringLiteral("quelques mots assez longs pour la coupure ");
        if (i % 9 == 4)
            text += QStringLiteral("motsansespaceextremementlongquinetientpassurunelignedutoutdutout");
        text += QStringLiteral("\r\n");
    }
    return text + QStringLiteral("fin");
}

// The lines an editor shows, from its first visible one down to the bottom
// of its viewport, as its own document layout wrapped them.
QStringList editorVisibleLines(QPlainTextEdit &editor)
{
    QStringList shown;
    const int height = editor.viewport()->height();
    const QTextCursor top = editor.cursorForPosition(QPoint(0, 2)); // below the line above
    QTextBlock block = top.block();
    int line = block.layout()->lineForTextPosition(top.positionInBlock()).lineNumber();
    // Where the first block shown stands in the viewport.
    qreal y = editor.cursorRect(top).top() - block.layout()->lineAt(line).y();
    for (; block.isValid(); block = block.next(), line = 0) {
        editor.document()->documentLayout()->blockBoundingRect(block); // lays it out
        const QTextLayout *layout = block.layout();
        for (int i = line; i < layout->lineCount(); ++i) {
            const QTextLine l = layout->lineAt(i);
            if (y + l.y() > height)
                return shown;
            shown.append(block.text().mid(l.textStart(), l.textLength()));
        }
        y += layout->boundingRect().bottom();
        if (y > height)
            break;
    }
    return shown;
}

// Scrolls an editor to a line counted over its text wholly laid out: before
// it has laid a block out, an editor counts it as one line.
void scrollFullyLaidOut(QPlainTextEdit &editor, int line)
{
    QAbstractTextDocumentLayout *layout = editor.document()->documentLayout();
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next())
        layout->blockBoundingRect(b);
    emit layout->documentSizeChanged(layout->documentSize());
    editor.verticalScrollBar()->setValue(line);
}

} // namespace

class NoteTextTest : public WindowFixture {
protected:
    // A note window at the design size, shown, with a note read into it as a
    // restore does: its dirty flag cleared after.
    Feuille1 *shownNote(const QString &text)
    {
        Feuille1 *w = bareWindow();
        w->setFicheText(text);
        w->setDirty(false);
        w->layoutFiche();
        // The test platform activates every window it shows, which a window
        // manager does not do for a note shown behind the others: the view
        // takes no focus meanwhile, or its editor would be made.
        QWidget *view = viewOf(w);
        view->setFocusPolicy(Qt::NoFocus);
        w->showNoteBehind();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        view->setFocusPolicy(Qt::StrongFocus);
        return w;
    }
    NoteTextView *viewOf(Feuille1 *w) { return w->noteText().view(); }
};

// ---- a note never focused acts as one that was ----

// Every way the program reads a note's text, font and colours gives the same
// result on a note whose editor is not made, and makes none.
TEST_F(NoteTextTest, ANeverFocusedNoteIsStoredPrintedAndReadAsAnEditedOne)
{
    const QList<QString> texts = {
        QString(),
        u(u"  "),
        u(u"a\r\nb"),
        u(u"a\rb\nc\r\r\nd"),
        u(u"x\u00A0y\u2028z\u2029w"),
        u(u"tab\there\r\n end \r\n\r\n"),
        u(u"K\u0151 \U0001F600 \u20AC \uFDD0 fin"),
        longNote(),
    };
    platform->setPrinterSetup([](RecordingPrinter &) {});
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(40).toUtf8().toHex().toStdString());
        Feuille1 *light = bareWindow();
        Feuille1 *edited = bareWindow();
        for (Feuille1 *w : {light, edited}) {
            w->setFicheText(text);
            w->setDirty(false);
            w->look().setFontName(QStringLiteral("DejaVu Serif"));
            w->look().setFontSize(11.5);
            w->look().setFontItalic(true);
            w->look().setForeColor(0x00336699);
            w->look().setBackColor(0x00CCFFFF);
        }
        ASSERT_NE(controlsOf(*edited).Texte1->document(), nullptr); // its editor made
        ASSERT_FALSE(light->noteText().hasEditor());

        EXPECT_EQ(light->ficheText(), edited->ficheText());
        EXPECT_EQ(light->ficheText(), noteTextOfDocument(*controlsOf(*edited).Texte1->document()));
        EXPECT_EQ(light->look().fontName(), edited->look().fontName());
        EXPECT_EQ(light->look().fontSize(), edited->look().fontSize());
        EXPECT_EQ(light->look().fontBold(), edited->look().fontBold());
        EXPECT_EQ(light->look().fontItalic(), edited->look().fontItalic());
        EXPECT_EQ(light->noteText().baseColor(), controlsOf(*edited).Texte1->palette().color(QPalette::Base));
        EXPECT_EQ(light->noteText().textColor(), controlsOf(*edited).Texte1->palette().color(QPalette::Text));

        // The commands' rule reads the text and the selection.
        for (Command command : {Command::SaveNow, Command::SelectAll, Command::Cut, Command::Copy,
                                Command::Delete, Command::DestroyFiche}) {
            for (Feuille1 *w : {light, edited})
                w->setDirty(true);
            EXPECT_EQ(NoteCommands::of(*light)->allowed(command, CommandPath::Key),
                      NoteCommands::of(*edited)->allowed(command, CommandPath::Key))
                << int(command);
        }

        // The printed page.
        printFiche(*app, *light);
        const QStringList lightPage = pagesupport::pageOf(*platform->lastPrinter());
        printFiche(*app, *edited);
        EXPECT_EQ(pagesupport::joined(lightPage), pagesupport::joined(pagesupport::pageOf(*platform->lastPrinter())));

        // The stored note: its file's bytes and its settings.
        saveFicheNow(*app, *light);
        saveFicheNow(*app, *edited);
        EXPECT_EQ(light->noteFile().tag().isEmpty(), edited->noteFile().tag().isEmpty());
        if (!light->noteFile().tag().isEmpty()) {
            EXPECT_EQ(readBytes(QStringLiteral("PINVL%1.TXT").arg(light->noteFile().tag().trimmed())),
                      readBytes(QStringLiteral("PINVL%1.TXT").arg(edited->noteFile().tag().trimmed())));
        }
        EXPECT_EQ(light->isDirty(), edited->isDirty());

        EXPECT_FALSE(light->noteText().hasEditor()) << "reading the note made its editor";
        light->close();
        edited->close();
    }
}

// The key handling runs ahead of the text area, editor or not: Ctrl+F3
// stores a note that was never focused, without waiting for its editor.
TEST_F(NoteTextTest, KeyPreviewRunsOnANoteWithoutItsEditor)
{
    Feuille1 *w = bareWindow();
    w->enableKeyPreview();
    w->setFicheText(QStringLiteral("à garder"));
    ASSERT_TRUE(w->isDirty());
    NoteCommands::of(*w)->keyDown(Qt::Key_F3, KeyShiftState::Ctrl);
    EXPECT_FALSE(w->isDirty());
    EXPECT_FALSE(w->noteFile().tag().isEmpty());
    EXPECT_EQ(readBytes(QStringLiteral("PINVL%1.TXT").arg(w->noteFile().tag().trimmed())), QByteArray("\xe0 garder\r\n"));
    EXPECT_FALSE(w->noteText().hasEditor());
}

// Making the editor is no change of the note: the dirty flag stays as the
// restore left it, and the first key typed sets it.
TEST_F(NoteTextTest, MakingTheEditorLeavesTheDirtyFlag)
{
    Feuille1 *w = shownNote(QStringLiteral("lu du fichier"));
    ASSERT_FALSE(w->isDirty());
    w->focusText();
    ASSERT_TRUE(w->noteText().hasEditor());
    EXPECT_FALSE(w->isDirty());
    EXPECT_EQ(w->ficheText(), QStringLiteral("lu du fichier"));
    QTest::keyClicks(controlsOf(*w).Texte1, QStringLiteral("x"));
    EXPECT_TRUE(w->isDirty());
}

// The editor made in the view's place holds the document an editor given
// the same text by its setPlainText holds: blocks, formats down to each
// fragment, caret, undo history and modified mark; and a key typed into
// either gives the same document again, undone to the text read.
TEST_F(NoteTextTest, TheEditorMadeHoldsTheDocumentItsOwnSettingWouldMake)
{
    const QList<QString> texts = {
        u(u"a"),
        u(u"a\r\nb\rc\nd\r\r\ne"),
        u(u"x\u00A0y\u2028z\u2029w\uFDD0v"),
        u(u"\r\n\r\nfin sans fin de ligne"),
        longNote(),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(40).toUtf8().toHex().toStdString());
        Feuille1 *w = bareWindow();
        w->setFicheText(text);
        QPlainTextEdit *made = w->noteText().editor();
        QPlainTextEdit given(made->parentWidget());
        given.setGeometry(made->geometry());
        given.setFont(made->font());
        given.setPlainText(plainBlocksOfNoteText(text));

        const auto sameDocuments = [&] {
            const QTextDocument *a = made->document();
            const QTextDocument *b = given.document();
            ASSERT_EQ(a->toRawText(), b->toRawText());
            ASSERT_EQ(a->blockCount(), b->blockCount());
            for (QTextBlock x = a->begin(), y = b->begin(); x.isValid(); x = x.next(), y = y.next()) {
                ASSERT_EQ(x.blockFormat(), y.blockFormat()) << x.blockNumber();
                ASSERT_EQ(x.charFormat(), y.charFormat()) << x.blockNumber();
                QTextBlock::iterator f = x.begin(), g = y.begin();
                for (; !f.atEnd() && !g.atEnd(); ++f, ++g) {
                    ASSERT_EQ(f.fragment().text(), g.fragment().text()) << x.blockNumber();
                    ASSERT_EQ(f.fragment().charFormat(), g.fragment().charFormat()) << x.blockNumber();
                }
                ASSERT_TRUE(f.atEnd() && g.atEnd()) << x.blockNumber();
            }
            EXPECT_EQ(a->isModified(), b->isModified());
            EXPECT_EQ(a->availableUndoSteps(), b->availableUndoSteps());
            EXPECT_EQ(a->availableRedoSteps(), b->availableRedoSteps());
            EXPECT_EQ(made->textCursor().position(), given.textCursor().position());
            EXPECT_EQ(made->textCursor().anchor(), given.textCursor().anchor());
            EXPECT_EQ(made->currentCharFormat(), given.currentCharFormat());
        };
        sameDocuments();
        EXPECT_FALSE(made->document()->isModified());
        EXPECT_EQ(made->document()->availableUndoSteps(), 0);

        for (QPlainTextEdit *editor : {made, &given}) {
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, QStringLiteral("k"));
        }
        sameDocuments();
        made->undo();
        given.undo();
        sameDocuments();
        EXPECT_EQ(noteTextOfDocument(*made->document()), noteTextOfDocument(*given.document()));
        w->close();
    }
}

// Emptying a note without its editor (destroying it, or every note) is a
// change of its text, as it is with the editor.
TEST_F(NoteTextTest, EmptyingANoteWithoutItsEditorMarksItDirty)
{
    Feuille1 *w = bareWindow();
    w->setFicheText(QStringLiteral("texte"));
    w->setDirty(false);
    w->noteText().setText(QString());
    EXPECT_TRUE(w->isDirty());
    EXPECT_EQ(w->ficheText(), QString());
    EXPECT_FALSE(w->noteText().hasEditor());
}

// ---- the drawing ----

// The light view wraps the text as the editor does, at the same width, and
// draws the same pixels: font, colours, margin and scroll bar.
TEST_F(NoteTextTest, TheViewDrawsTheTextAsTheEditorDoes)
{
    Feuille1 *light = shownNote(longNote());
    Feuille1 *edited = shownNote(longNote());
    QPlainTextEdit *editor = controlsOf(*edited).Texte1;
    QCoreApplication::processEvents();
    NoteTextView *view = viewOf(light);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->size(), editor->size());
    EXPECT_EQ(view->textAreaWidth(), editor->viewport()->width());
    const QStringList lines = view->visibleLines();
    EXPECT_GT(lines.size(), 5);
    EXPECT_EQ(lines, editorVisibleLines(*editor));
    const QImage drawn = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage reference = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(drawn.copy(0, 0, view->textAreaWidth(), view->height()),
              reference.copy(0, 0, view->textAreaWidth(), view->height()))
        << "the text is drawn differently";
    EXPECT_EQ(drawn, reference) << "the scroll bar is drawn differently";
    EXPECT_FALSE(light->noteText().hasEditor()) << "painting made the editor";
}

// A note shown from a later line (its text replaced from outside while it
// was scrolled) is drawn from that line, as the editor shows it.
TEST_F(NoteTextTest, TheViewDrawsFromItsFirstVisibleLine)
{
    Feuille1 *light = shownNote(longNote());
    Feuille1 *edited = shownNote(longNote());
    QPlainTextEdit *editor = controlsOf(*edited).Texte1;
    QCoreApplication::processEvents();
    for (int line : {1, 7, 30}) {
        SCOPED_TRACE(line);
        viewOf(light)->setFirstVisibleLine(line);
        scrollFullyLaidOut(*editor, line);
        EXPECT_EQ(viewOf(light)->visibleLines(), editorVisibleLines(*editor));
    }
}

// ---- the editor takes over ----

// A click puts the caret where the editor puts it for the same click, and a
// drag selects what it selects; the view gives way and the editor has the
// keyboard.
TEST_F(NoteTextTest, AClickOrADragPlacesTheCaretAndSelectionAsInTheEditor)
{
    struct Case {
        const char *name;
        QPoint press;
        QPoint release;
    };
    const Case cases[] = {
        {"click on a word", QPoint(60, 30), QPoint(60, 30)},
        {"click past a line's end", QPoint(390, 20), QPoint(390, 20)},
        {"drag over lines", QPoint(20, 10), QPoint(150, 70)},
    };
    Feuille1 *reference = shownNote(longNote());
    QPlainTextEdit *editor = controlsOf(*reference).Texte1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Feuille1 *w = shownNote(longNote());
        QWidget *view = viewOf(w);
        ASSERT_NE(view, nullptr);
        const int anchor = editor->cursorForPosition(c.press).position();
        const int position = editor->cursorForPosition(c.release).position();

        QTest::mousePress(view, Qt::LeftButton, {}, c.press);
        if (c.release != c.press) {
            QMouseEvent move(QEvent::MouseMove, QPointF(c.release), view->mapToGlobal(QPointF(c.release)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, c.release);

        ASSERT_TRUE(w->noteText().hasEditor());
        QPlainTextEdit *made = w->noteText().editorIfMade();
        EXPECT_EQ(made->textCursor().anchor(), anchor);
        EXPECT_EQ(made->textCursor().position(), position);
        EXPECT_EQ(made->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(made->isVisible());
        EXPECT_EQ(made->geometry(), editor->geometry());
        EXPECT_EQ(w->focusWidget(), made);
        EXPECT_FALSE(w->isDirty());
    }
}

// Whatever gives the note the focus makes its editor from the line it was
// shown from; the editor shows the same lines.
TEST_F(NoteTextTest, TheEditorTakesOverFromTheLineShown)
{
    for (int line : {0, 9, 25}) {
        SCOPED_TRACE(line);
        Feuille1 *w = shownNote(longNote());
        viewOf(w)->setFirstVisibleLine(line);
        const QStringList shown = viewOf(w)->visibleLines();
        w->focusText();
        ASSERT_TRUE(w->noteText().hasEditor());
        QPlainTextEdit *editor = w->noteText().editorIfMade();
        EXPECT_EQ(editor->verticalScrollBar()->value(), line);
        EXPECT_EQ(editorVisibleLines(*editor), shown);
        EXPECT_EQ(editor->textCursor().position(), 0);
        EXPECT_TRUE(editor->hasFocus());
    }
}

// The wheel turned over a note scrolls its editor as it would have scrolled
// had it been made: from the top, by the same lines.
TEST_F(NoteTextTest, TheWheelScrollsTheEditorItMakes)
{
    Feuille1 *reference = shownNote(longNote());
    QPlainTextEdit *editor = controlsOf(*reference).Texte1;
    Feuille1 *w = shownNote(longNote());
    const auto turn = [](QWidget *target) {
        QWheelEvent wheel(QPointF(50, 50), QPointF(target->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    };
    turn(viewOf(w));
    turn(editor->viewport());
    ASSERT_TRUE(w->noteText().hasEditor());
    EXPECT_GT(editor->verticalScrollBar()->value(), 0);
    EXPECT_EQ(w->noteText().editorIfMade()->verticalScrollBar()->value(), editor->verticalScrollBar()->value());
    EXPECT_FALSE(w->noteText().hasFocus()) << "the wheel gives no focus";
}

// Text dropped on a note that has no editor yet goes in where it is dropped,
// as into an editor.
TEST_F(NoteTextTest, TextDroppedOnTheViewGoesInWhereDropped)
{
    Feuille1 *w = shownNote(QStringLiteral("début fin"));
    QWidget *view = viewOf(w);
    QMimeData data;
    data.setText(QStringLiteral("[déposé]"));
    const QPoint at = view->rect().bottomLeft() + QPoint(20, -20); // below the text: at its end
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    ASSERT_TRUE(w->noteText().hasEditor());
    // The drop comes where the window system sends it: to the widget that
    // took the enter.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(w->ficheText(), QStringLiteral("début fin[déposé]"));
    EXPECT_TRUE(w->isDirty());
}

// ---- replacing the text from outside ----

// A text replaced from outside keeps the caret, the selection and the line
// shown as far as the new text allows, editor or not.
TEST_F(NoteTextTest, ReplacingTheTextKeepsCaretSelectionAndScroll)
{
    Feuille1 *edited = shownNote(longNote());
    QPlainTextEdit *editor = controlsOf(*edited).Texte1;
    QTextCursor c = editor->textCursor();
    c.setPosition(120);
    c.setPosition(140, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
    scrollFullyLaidOut(*editor, 12);
    const QStringList shown = editorVisibleLines(*editor);
    edited->noteText().setTextKeepingPosition(longNote() + QStringLiteral(" ajoutée"));
    EXPECT_EQ(editor->textCursor().anchor(), 120);
    EXPECT_EQ(editor->textCursor().position(), 140);
    EXPECT_EQ(editorVisibleLines(*editor), shown);
    EXPECT_TRUE(edited->ficheText().endsWith(QStringLiteral("fin ajoutée")));

    edited->noteText().setTextKeepingPosition(QStringLiteral("court"));
    EXPECT_EQ(editor->textCursor().position(), 5) << "the caret stays inside the shorter text";

    Feuille1 *light = shownNote(longNote());
    viewOf(light)->setFirstVisibleLine(8);
    light->noteText().setTextKeepingPosition(QStringLiteral("nouveau\r\n") + longNote());
    EXPECT_EQ(viewOf(light)->firstVisibleLine(), 8);
    EXPECT_EQ(light->ficheText(), QStringLiteral("nouveau\r\n") + longNote());
    EXPECT_FALSE(light->noteText().hasEditor());
}

// ---- who gets an editor at once ----

// The start-up window, which ends with the keyboard, has its editor from the
// start; the other restored notes are drawn until they are used.
TEST_F(NoteTextTest, OnlyTheStartupWindowHasItsEditorAtOnce)
{
    writeBytes(QStringLiteral("PINVL1.TXT"), "un\r\n");
    writeBytes(QStringLiteral("PINVL2.TXT"), "deux\r\n");
    writeBytes(QStringLiteral("PINVL3.TXT"), "trois\r\n");
    // The test platform activates every window it shows, which a window
    // manager does not do for the notes shown behind the start-up window:
    // their views take no focus here, or their editors would be made.
    notes = std::make_unique<TrackingCollection>(*app, [this](Feuille1 *w) {
        if (NoteTextView *view = w->noteText().view())
            view->setFocusPolicy(Qt::NoFocus);
        return track(w);
    });
    Feuille1 *startup = loadNote();
    QList<Feuille1 *> others;
    for (QWidget *lw : notes->windows().snapshot())
        if (auto *n = dynamic_cast<Feuille1 *>(lw); n && n != startup)
            others << n;
    ASSERT_EQ(others.size(), 2);
    EXPECT_TRUE(startup->noteText().hasEditor());
    EXPECT_EQ(startup->focusWidget(), startup->noteText().editorIfMade());
    for (Feuille1 *n : others) {
        EXPECT_FALSE(n->noteText().hasEditor()) << n->caption().toStdString();
        EXPECT_FALSE(n->isDirty());
    }
    EXPECT_EQ(others[0]->ficheText(), QStringLiteral("deux"));
}

// The text area given the keyboard in a window not on the screen yet (the
// start-up note, shown after) or in one drawn but not active (a window
// manager may keep the keyboard elsewhere) gets its editor once drawn, and
// the editor has the window's keyboard.
TEST_F(NoteTextTest, TheKeyboardsTextAreaGetsItsEditorOnceDrawn)
{
    for (const bool drawnFirst : {false, true}) {
        SCOPED_TRACE(drawnFirst ? "drawn, then given the keyboard" : "given the keyboard, then shown");
        Feuille1 *w = drawnFirst ? shownNote(QStringLiteral("note")) : bareWindow();
        if (!drawnFirst) {
            w->setFicheText(QStringLiteral("note"));
            w->setDirty(false);
            w->layoutFiche();
        }
        ASSERT_FALSE(w->noteText().hasEditor());
        if (drawnFirst) {
            // Another window is the active one.
            Feuille1 *other = shownNote(QStringLiteral("autre"));
            other->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([other] { return other->isActiveWindow(); }));
            ASSERT_FALSE(w->isActiveWindow());
        }
        w->noteText().setFocus(Qt::OtherFocusReason);
        EXPECT_FALSE(w->noteText().hasEditor()) << "not before the window is drawn and the program waits";
        EXPECT_EQ(w->focusWidget(), viewOf(w));
        if (!drawnFirst) {
            w->showNote();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->noteText().hasEditor(); })) << "no editor";
        EXPECT_EQ(w->focusWidget(), w->noteText().editorIfMade());
        EXPECT_EQ(controlsOf(*w).Texte1->toPlainText(), QStringLiteral("note"));
        EXPECT_EQ(controlsOf(*w).Texte1->textCursor().position(), 0);
        EXPECT_FALSE(w->isDirty());
    }
}

// While a screen reader listens, every note has its editor, made at once for
// a new note and in place for the notes already drawn.
TEST_F(NoteTextTest, EveryNoteHasItsEditorWhileAReaderListens)
{
    Feuille1 *before = shownNote(QStringLiteral("avant"));
    ASSERT_FALSE(before->noteText().hasEditor());
    NoteText::setEditorsForEveryNote(true);
    EXPECT_TRUE(before->noteText().hasEditor());
    EXPECT_EQ(controlsOf(*before).Texte1->toPlainText(), QStringLiteral("avant"));
    Feuille1 *after = bareWindow();
    EXPECT_TRUE(after->noteText().hasEditor());
    NoteText::setEditorsForEveryNote(false);
    EXPECT_FALSE(bareWindow()->noteText().hasEditor());
}
