// A log of edits folded as typing goes and applied to the text it started
// from: folding must never change what the log gives.
#include "text/textedits.h"

#include <gtest/gtest.h>

namespace {

struct FoldCase {
    const char *name;
    QList<TextEdit> edits;
    qsizetype foldedTo; // edits the log keeps
};

class TextEditsFold : public testing::TestWithParam<FoldCase> {};

TEST_P(TextEditsFold, FoldedLogGivesWhatTheEditsGiveOneByOne)
{
    const QString start = QStringLiteral("Bonjour à tous\nligne deux");
    QList<TextEdit> folded;
    QString oneByOne = start;
    for (const TextEdit &edit : GetParam().edits) {
        appendEdit(folded, edit);
        oneByOne = *applyEdits(oneByOne, {edit});
    }
    EXPECT_EQ(folded.size(), GetParam().foldedTo);
    EXPECT_EQ(applyEdits(start, folded), oneByOne);
}

INSTANTIATE_TEST_SUITE_P(
    Typing, TextEditsFold,
    testing::Values(
        FoldCase{"keysInARow", {{7, 0, "a"}, {8, 0, "b"}, {9, 0, "c"}}, 1},
        FoldCase{"backspaceOverTyped", {{7, 0, "abc"}, {9, 1, ""}, {8, 1, ""}}, 1},
        FoldCase{"backspacePastTyped", {{7, 0, "ab"}, {6, 3, ""}}, 2},
        FoldCase{"replacedThenTypedOn", {{0, 7, "Salut"}, {5, 0, " !"}}, 1},
        FoldCase{"elsewhere", {{7, 0, "a"}, {2, 0, "b"}, {3, 0, "c"}}, 2},
        FoldCase{"deleteForward", {{7, 0, "a"}, {8, 1, ""}}, 2},
        FoldCase{"lineEndTyped", {{25, 0, QString(QChar::ParagraphSeparator)}, {26, 0, "x"}}, 1}),
    [](const testing::TestParamInfo<FoldCase> &info) { return std::string(info.param.name); });

TEST(TextEditsApply, EditOutsideTheTextGivesNothing)
{
    const QString text = QStringLiteral("abc");
    EXPECT_FALSE(applyEdits(text, {{4, 0, "x"}}).has_value());
    EXPECT_FALSE(applyEdits(text, {{2, 2, ""}}).has_value());
    EXPECT_FALSE(applyEdits(text, {{-1, 0, "x"}}).has_value());
    // The end itself is inside: typing at the end of the text.
    EXPECT_EQ(applyEdits(text, {{3, 0, "d"}, {0, 1, ""}}), QStringLiteral("bcd"));
}

} // namespace
