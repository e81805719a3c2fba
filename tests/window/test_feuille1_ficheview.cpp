// The note window as the store sees it (its FicheView): the text it shows
// and hands out, line ends and edits included, read from and written to a
// note file through the window; and the timing of a typed key.
#include "fakeficheview.h"
#include "windowsupport.h"

#include "store/fichefiles.h"
#include "window/app/keytiming.h"
#include "window/commands/notecontrols.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

// The note text of a text area, block by block: each block's characters as
// they stand (a no-break space stays one), each line end as CR LF.
QString noteTextOfBlocks(const QPlainTextEdit &edit)
{
    QStringList lines;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    QString text = lines.join(QStringLiteral("\r\n"));
    text.replace(QChar(QChar::LineSeparator), QStringLiteral("\r\n"));
    return text;
}

QString u(const char16_t *text)
{
    return QString::fromUtf16(text);
}

QString longLine(int size)
{
    QString line;
    for (int i = 0; i < size; ++i)
        line.append(QChar(u'a' + i % 26));
    return line;
}

// The lines the text area holds, one a block, exactly as stored.
QStringList blocksOf(const QPlainTextEdit &edit)
{
    QStringList blocks;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        blocks.append(b.text());
    return blocks;
}

class FicheTextShown : public WindowFixture {};

// A note is shown line for line as when every CR LF was first turned into
// LF, and handed back with CR LF.
TEST_F(FicheTextShown, EveryTextShowsTheLinesOfItsLineEnds)
{
    const QList<QString> texts = {
        QString(),
        u(u"a"),
        u(u"a\r\nb"),
        u(u"a\r\n"),
        u(u"\r\n"),
        u(u"\r\n\r\n"),
        u(u"a\rb"),     // a lone CR
        u(u"a\r"),      // ending in CR
        u(u"\r"),
        u(u"a\nb"),     // a lone LF
        u(u"a\n"),
        u(u"a\n\rb"),
        u(u"a\r\r\nb"), // CR CR LF: one line break once CR LF is turned into LF
        u(u"a\r\r\r\nb"),
        u(u"\r\r\n"),
        u(u"a\n\r\nb"),
        u(u"x\u00A0y"),
        u(u"x\u2028y"),
        u(u"x\u2029y"),
        u(u"K\u0151 \U0001F600\r\n\u03A9 \u20AC"),
        u(u"tab\there\r\n end \r\n\r\nlast"),
    };
    Feuille1 *window = bareWindow();
    QPlainTextEdit turned;
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toUtf8().toHex().toStdString());
        window->setFicheText(text);
        QString lines = text;
        // Only whole pairs are replaced: "a\r\r\nb" becomes "a\r\nb", which Qt takes as one break
        // and shows as two lines. With one more CR there are three lines, the middle one empty.
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        turned.setPlainText(lines);
        EXPECT_EQ(blocksOf(*controlsOf(*window).Texte1), blocksOf(turned));
        EXPECT_EQ(window->ficheText(), noteTextOfBlocks(turned));
    }
}

// The note text a window hands out is kept between changes: every change
// of the document must be seen in it, asked for before and after.
class FicheTextEdits : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        window = bareWindow();
        QString text;
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("line %1 with some words\r\n").arg(i);
        text += QStringLiteral("last line");
        window->setFicheText(text);
        // Besides checking the start, this asks for the text before the first edit, so each test
        // begins with a text already handed out that an edit can make stale.
        ASSERT_EQ(window->ficheText(), text);
    }

    void expectInStep(const char *step)
    {
        EXPECT_EQ(window->ficheText(), noteTextOfBlocks(edit())) << step;
    }

    QPlainTextEdit &edit() const { return *controlsOf(*window).Texte1; }

    // Positions count a block break as one character, while the note text has two for it. After a
    // first line of 22 characters the second begins at position 23, but at offset 24 of
    // ficheText().
    QTextCursor cursorAt(int position)
    {
        QTextCursor c(edit().document());
        c.setPosition(position);
        return c;
    }

    QTextCursor selection(int from, int to)
    {
        QTextCursor c = cursorAt(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        return c;
    }

    // characterCount() includes the separator that closes the last block. It is 1 for an empty
    // document, so the last cursor position there is 0.
    int end() const { return edit().document()->characterCount() - 1; }

    Feuille1 *window = nullptr;
};

TEST_F(FicheTextEdits, TypingAndEditingAnywhere)
{
    // The steps run in this order on one document and lean on each other: undo and redo need the
    // edits before them, and each position must exist in the text left so far. A step added in the
    // middle shifts what the later ones hit.
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"a character at the start", [&] { cursorAt(0).insertText(QStringLiteral("X")); }},
        {"one in the middle", [&] { cursorAt(120).insertText(QStringLiteral("Y")); }},
        {"one at the end", [&] { cursorAt(end()).insertText(QStringLiteral("Z")); }},
        {"a new line", [&] { cursorAt(50).insertBlock(); }},
        {"a new line at the end", [&] { cursorAt(end()).insertBlock(); }},
        {"a new line at the start", [&] { cursorAt(0).insertBlock(); }},
        {"pasted lines", [&] { cursorAt(70).insertText(u(u"one\r\ntwo\rthree\nfour")); }},
        {"a range over three lines removed", [&] { selection(30, 110).removeSelectedText(); }},
        {"a range replaced", [&] { selection(10, 90).insertText(QStringLiteral("new\nlines")); }},
        {"the last line break removed", [&] { selection(end() - 1, end()).removeSelectedText(); }},
        {"a no-break space", [&] { cursorAt(5).insertText(u(u"a\u00A0b")); }},
        {"asked for inside an edit block", [&] {
             // QTextDocument holds back its change signals until the edit block ends, so the text
             // is asked for while the "w" is in the document but not yet announced. The loop asks
             // once more after the end.
             QTextCursor c = cursorAt(7);
             c.beginEditBlock();
             c.insertText(QStringLiteral("w"));
             expectInStep("before the block ends");
             c.endEditBlock();
         }},
        {"undo", [&] { edit().undo(); }},
        {"undo again", [&] { edit().undo(); }},
        {"redo", [&] { edit().redo(); }},
        {"a line separator", [&] { cursorAt(20).insertText(u(u"\u2028")); }},
        {"typing with a line separator present", [&] { cursorAt(3).insertText(QStringLiteral("q")); }},
        {"the line separator removed", [&] {
             // toRawText() keeps U+2028, which toPlainText() would turn into a line feed, and has
             // one character for each position, so the index found serves as a cursor position.
             // The separator went in at 20, and the "q" typed at 3 moved it to 21.
             const QString all = edit().document()->toRawText();
             const int at = int(all.indexOf(QChar(0x2028)));
             ASSERT_GE(at, 0);
             selection(at, at + 1).removeSelectedText();
         }},
        {"typing after it went", [&] { cursorAt(4).insertText(QStringLiteral("r")); }},
        {"a paste larger than is followed", [&] { cursorAt(60).insertText(longLine(9000) + QStringLiteral("\n") + longLine(100)); }},
        {"typing after the paste", [&] { cursorAt(61).insertText(QStringLiteral("s")); }},
        {"everything selected and typed over", [&] { selection(0, end()).insertText(QStringLiteral("t")); }},
        {"everything undone", [&] { edit().undo(); }},
        {"text set directly", [&] { edit().setPlainText(QStringLiteral("direct\nlines")); }},
        {"typing into it", [&] { cursorAt(2).insertText(QStringLiteral("u")); }},
        {"appended", [&] { edit().appendPlainText(QStringLiteral("appended")); }},
        {"cleared", [&] { edit().clear(); }},
        {"typing into nothing", [&] { cursorAt(0).insertText(QStringLiteral("v")); }},
    };
    for (const auto &[name, step] : steps) {
        step();
        expectInStep(name);
    }
}

TEST_F(FicheTextEdits, KeysTypedIntoTheTextArea)
{
    // The keys work on the text area's own cursor, so each step starts where the last one left it.
    // Enter makes a new block and Shift+Enter a line separator within the block; Backspace has to
    // take back both.
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"a letter", [&] { QTest::keyClick(&edit(), Qt::Key_A); }},
        {"Enter", [&] { QTest::keyClick(&edit(), Qt::Key_Return); }},
        {"Backspace joining two lines", [&] { QTest::keyClick(&edit(), Qt::Key_Backspace); }},
        {"Shift+Enter", [&] { QTest::keyClick(&edit(), Qt::Key_Return, Qt::ShiftModifier); }},
        {"Backspace over it", [&] { QTest::keyClick(&edit(), Qt::Key_Backspace); }},
        {"Delete at a line's end", [&] {
             QTest::keyClick(&edit(), Qt::Key_End);
             QTest::keyClick(&edit(), Qt::Key_Delete);
         }},
        {"Ctrl+End, then a letter", [&] {
             QTest::keyClick(&edit(), Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(&edit(), Qt::Key_B);
         }},
        {"Ctrl+Z", [&] { QTest::keyClick(&edit(), Qt::Key_Z, Qt::ControlModifier); }},
    };
    for (const auto &[name, step] : steps) {
        step();
        expectInStep(name);
    }
}

TEST_F(FicheTextEdits, ACopyHandedOutIsNotChangedByLaterEdits)
{
    // QString shares its data between copies, so an edit made in place to the window's kept text
    // could show through in this one. The expected text is built from the blocks and shares
    // nothing with it.
    const QString copy = window->ficheText();
    const QString expected = noteTextOfBlocks(edit());
    cursorAt(3).insertText(QStringLiteral("changed"));
    EXPECT_EQ(copy, expected);
    expectInStep("after the edit");
}

// Random edits, with line separators among them the second time.
TEST_F(FicheTextEdits, ManyRandomEdits)
{
    // The fixed seed gives the same edits on each run, so the edit number in a failure message
    // leads back to the same edit.
    QRandomGenerator random(20240613);
    const QList<QString> pieces = {
        QStringLiteral("a"), QStringLiteral("word "), QStringLiteral("\n"), QStringLiteral("\r\n"),
        QStringLiteral("\r"), u(u"\u00A0"), u(u"\u00E9\u20AC"), QStringLiteral("x\ny\nz"), QString(),
    };
    for (const QString &extra : {QString(), u(u"\u2028")}) {
        QList<QString> vocabulary = pieces;
        // Replaces the empty last piece, so the number of pieces stays the same. The second round
        // carries on with the document and undo history of the first.
        vocabulary.last() = extra;
        for (int i = 0; i < 300; ++i) {
            const int op = int(random.bounded(10));
            // bounded() excludes its limit. The + 1 lets the end of the document be drawn, and an
            // empty document gives 0.
            const int a = int(random.bounded(end() + 1));
            const int b = int(random.bounded(end() + 1));
            if (op < 5) {
                cursorAt(a).insertText(vocabulary.at(random.bounded(int(vocabulary.size()))));
            } else if (op < 8) {
                // Takes the lower position first and removes at most 30 characters: a = 100 and b
                // = 40 select 40 to 70. Equal positions remove nothing.
                selection(qMin(a, b), qMin(qMax(a, b), qMin(a, b) + 30)).removeSelectedText();
            } else if (op == 8) {
                edit().undo();
            } else {
                edit().redo();
            }
            const QString expected = noteTextOfBlocks(edit());
            ASSERT_EQ(window->ficheText(), expected) << "after edit " << i << ", operation " << op;
            // Asked twice in a row, the same.
            ASSERT_EQ(window->ficheText(), expected);
        }
    }
}

// A note file read into a real note window and written back gives the bytes
// it always gave: the window's line breaks become CR LF.
class NoteWindowFileTest : public WindowFixture {};

TEST_F(NoteWindowFileTest, ReadThenWrittenThroughTheWindow)
{
    const QByteArray bom("\xEF\xBB\xBF");
    struct Case {
        QByteArray read;
        QByteArray written;
    };
    // Reading drops the CR LF that closes the file and writing puts one back, so "a\r\nb\r\n" is
    // two lines in the window, not three. An empty file and a lone CR LF both come out as CR LF.
    // "a\r" shows "a" and an empty line, hence the two CR LF written.
    const QList<Case> cases = {
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"", "\r\n"},
        {"\r\n", "\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
        {"a\rb\r\n", "a\r\nb\r\n"},       // a lone CR ends a line
        {"a\nb\r\n", "a\r\nb\r\n"},       // so does a lone LF
        {"a\r\r\nb\r\n", "a\r\nb\r\n"},   // CR CR LF ends one line
        {"a\r\r\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"a\r", "a\r\n\r\n"},             // a text ending in CR ends with an empty line
        {"a\n", "a\r\n\r\n"},
        {"caf\xE9\xA0!\r\n", "caf\xE9\xA0!\r\n"}, // a no-break space stays one
        {bom + "K\xC5\x91 \xE2\x82\xAC\r\n", bom + "K\xC5\x91 \xE2\x82\xAC\r\n"},
    };
    Feuille1 *window = bareWindow();
    for (const Case &c : cases) {
        writeBytes(QStringLiteral("PINVL1.TXT"), c.read);
        ASSERT_TRUE(readNoteFile(*app, QStringLiteral("PINVL1.TXT"), *window));
        EXPECT_EQ(window->isDirty(), false);
        ASSERT_TRUE(writeFicheText(*app, *window, noteFileNamed(*app, QStringLiteral("PINVL2.TXT"))));
        EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), c.written) << c.read.toHex().toStdString();
    }
    EXPECT_TRUE(platform->messages().isEmpty());
}

TEST_F(NoteWindowFileTest, ALargeNoteEditedAndWrittenBack)
{
    QByteArray bytes;
    // The string is split after \xE9 because a hex escape takes in the hex digits that follow it,
    // and e is one.
    for (int i = 0; i < 5000; ++i)
        bytes += "ligne " + QByteArray::number(i) + " de la note, accentu\xE9""e\r\n";
    writeBytes(QStringLiteral("PINVL1.TXT"), bytes);
    Feuille1 *window = bareWindow();
    ASSERT_TRUE(readNoteFile(*app, QStringLiteral("PINVL1.TXT"), *window));

    QTextCursor c(controlsOf(*window).Texte1->document());
    c.insertText(QString::fromUtf8("d\xC3\xA9" "but "));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("fin"));
    EXPECT_EQ(window->isDirty(), true);

    ASSERT_TRUE(writeFicheText(*app, *window, noteFileNamed(*app, QStringLiteral("PINVL1.TXT"))));
    // The closing CR LF is not part of the text, so chopped(2) takes it off, "fin" joins the last
    // line and one CR LF follows. Comparing with == keeps a failure from printing two arrays of
    // about 169,000 bytes each.
    EXPECT_TRUE(readBytes(QStringLiteral("PINVL1.TXT")) == "d\xE9" "but " + bytes.chopped(2) + "fin\r\n");
    EXPECT_EQ(window->isDirty(), false);
}

class KeyTimingTest : public WindowFixture {};

TEST_F(KeyTimingTest, ATypedCharacterIsTimedUntilTheTextAreaHasPaintedIt)
{
    Feuille1 *window = bareWindow();
    window->show();
    // A key sent to the window goes to its focus object, so the window must be exposed and active,
    // and the text area focused, before the first key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    controlsOf(*window).Texte1->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(window->windowHandle()->focusObject(), controlsOf(*window).Texte1);

    // open_memstream() brings buffer and length up to date when the stream is flushed or closed.
    // The buffer is the caller's to free, after fclose().
    char *buffer = nullptr;
    size_t length = 0;
    std::FILE *out = open_memstream(&buffer, &length);
    ASSERT_NE(out, nullptr);
    {
        // The inner scope ends the filter's life before the stream it was given is closed.
        KeyTiming timing(out);
        qApp->installEventFilter(&timing);
        // Through the window, as keys from the system arrive.
        QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::NoModifier);
        // The paint comes later, from the event loop, hence the wait. length stays 0 until the
        // timing line is flushed, so the wait depends on that flush too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return length > 0; }, 5000));
        EXPECT_EQ(controlsOf(*window).Texte1->toPlainText(), QStringLiteral("a"));

        // No typed character: nothing timed.
        QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        controlsOf(*window).Texte1->viewport()->repaint();
        QTest::qWait(50);
        qApp->removeEventFilter(&timing);
    }
    std::fclose(out);
    const QString written = QString::fromUtf8(buffer, qsizetype(length));
    std::free(buffer);
    // Anchored at both ends, so a second line, such as one for the Ctrl+A, makes the match fail.
    // The time needs one decimal: "3.2 ms" passes, "3.25 ms" does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^pinvelo-timing: key painted in \\d+\\.\\d ms\\n$")).match(written).hasMatch())
        << written.toStdString();
}

TEST(KeyTiming, NotInstalledUnlessAskedFor)
{
    const QByteArray saved = qgetenv("PINVELO_TIMING");
    // qgetenv() gives an empty array both for an unset variable and for one set to nothing. This
    // flag tells them apart, so that an unset variable is not left set.
    const bool wasSet = qEnvironmentVariableIsSet("PINVELO_TIMING");
    qunsetenv("PINVELO_TIMING");
    EXPECT_EQ(installKeyTimingIfAsked(*qApp), nullptr);
    if (wasSet)
        qputenv("PINVELO_TIMING", saved);
}

} // namespace
