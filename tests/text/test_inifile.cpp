/*
 * Checks, byte for byte, how IniFile reads, writes and erases settings in a file held in memory as
 * a QByteArray. Each operation has a struct of inputs and expected bytes, a parameterised fixture
 * and a table of named cases, and one test body runs once per row. Writing and erasing change the
 * array in place through a pointer, so those bodies first copy the row's starting bytes. Plain
 * tests then tie the operations together: a written value is read back, and a batch write is
 * compared with the same writes done singly. File contents mostly pass through show() before
 * comparison, so that a failure prints line ends and odd bytes legibly.
 */
#include "text/inifile.h"

#include <gtest/gtest.h>

#include <ostream>

// The settings-file rules of the Windows profile routines, on bytes.
// B() builds byte strings that may hold NUL.

namespace {

// Taking the literal as an array gives its full size, so a NUL inside it does not end the string.
// N counts the closing NUL as well, hence N - 1: B("x\0y") has N = 4 and yields 3 bytes.
template <size_t N>
QByteArray B(const char (&s)[N])
{
    return QByteArray(s, N - 1);
}

// Turns control bytes and bytes from 0x7F up into escapes, so two files that differ just in a line
// end look different in a failure message. Byte 0x05 becomes \x05, padded to two digits, and 0xE9
// becomes \xe9.
std::string show(const QByteArray &bytes)
{
    std::string out;
    for (char c : bytes) {
        // Plain char may be signed, and 0xE9 would then be -23: the range tests would misjudge it
        // and its hex form would not be e9.
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r')
            out += "\\r";
        else if (u == '\n')
            out += "\\n";
        else if (u == '\t')
            out += "\\t";
        else if (u < 0x20 || u >= 0x7F)
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0').toStdString();
        else
            out += c;
    }
    return out;
}

// ---- Reading -------------------------------------------------------------

struct ReadCase {
    // Becomes the suffix of the test's name through the lambda at the end of the table, so it must
    // be unique in the table and hold only letters, digits and underscores, as GoogleTest demands.
    const char *name;
    QByteArray file;
    QByteArray section;
    QByteArray key;
    // Handed back when the key is not found, but not untouched: its trailing spaces go and it is
    // cut at 254 bytes like a value from the file.
    QByteArray defaultValue;
    QByteArray expected;
};

// GoogleTest prints a parameter through this operator. Without it a failing row would be described
// by the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const ReadCase &c)
{
    return os << c.name;
}

class IniFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniFileRead, GivesTheValueOrTheDefault)
{
    const ReadCase &c = GetParam();
    EXPECT_EQ(show(IniFile::readValue(c.file, c.section, c.key, c.defaultValue)), show(c.expected));
}

const QByteArray k300 = QByteArray(300, 'a');
// The longest value a read gives back: 300 bytes come back as these 254, whether they stood bare,
// in quotes or in the default.
const QByteArray k254 = QByteArray(254, 'a');
// 1,048,576 bytes with no line break, to show that line length has no limit even though a returned
// value has one.
const QByteArray kMegaLine = QByteArray(1 << 20, 'x');

// Names in the file lose tabs and other blanks around them, while the names asked for lose spaces
// only, so "\tk" finds nothing. A value is trimmed, then loses one matching pair of quotes, then
// is cut: a quoted run of 300 letters gives 254 letters, where cutting first would leave the
// opening quote and 253. A default loses trailing spaces only, so " \td\t  " keeps its last tab. A
// key with nothing after "=" counts as found and gives an empty value, not the default. Rows
// holding a NUL need B(), since a plain literal would stop there.
INSTANTIATE_TEST_SUITE_P(
    Vectors, IniFileRead,
    ::testing::Values(
        ReadCase{"v1_case_blind_names", B("[Sec]\r\nKey=Val\r\n"), "SEC", "key", "d", "Val"},
        ReadCase{"v2_trimmed_names_and_value", B("[ S ]tail\r\n\t k \t=\t v w \t\r\n"), " S ", "k", "d", "v w"},
        ReadCase{"v3_matching_quotes_removed", B("[S]\r\na= \" x \" \r\nb='y\"\r\n"), "S", "a", "d", " x "},
        ReadCase{"v3_mismatched_quotes_stay", B("[S]\r\na= \" x \" \r\nb='y\"\r\n"), "S", "b", "d", "'y\""},
        ReadCase{"v4_first_key_wins", B("[S]\r\nk=1\r\nk=2\r\n[S]\r\nj=3\r\n"), "S", "k", "d", "1"},
        ReadCase{"v4_second_section_unseen", B("[S]\r\nk=1\r\nk=2\r\n[S]\r\nj=3\r\n"), "S", "j", "d", "d"},
        ReadCase{"v5_comment_is_not_a_key", B("[S]\r\n ;k=1\r\nn\r\ne=\r\n"), "S", ";k", "d", "d"},
        ReadCase{"v5_commented_key_unseen", B("[S]\r\n ;k=1\r\nn\r\ne=\r\n"), "S", "k", "d", "d"},
        ReadCase{"v5_line_without_equals", B("[S]\r\n ;k=1\r\nn\r\ne=\r\n"), "S", "n", "d", "d"},
        ReadCase{"v5_empty_value_not_default", B("[S]\r\n ;k=1\r\nn\r\ne=\r\n"), "S", "e", "d", ""},
        ReadCase{"v6_before_first_header", B("k=v\r\n[S]\r\n"), "S", "k", "d", "d"},
        ReadCase{"v7_cr_line_ends", B("[S]\rk=v\r"), "S", "k", "d", "v"},
        ReadCase{"v8_long_value_cut", B("[S]\r\nk=") + k300, "S", "k", "d", k254},
        ReadCase{"v9_no_file_trims_default", B(""), "S", "k", "def  ", "def"},
        ReadCase{"long_default_cut", B(""), "S", "k", k300, k254},
        ReadCase{"default_keeps_leading_and_tab", B("[S]\r\n"), "S", "k", " \td\t  ", " \td\t"},
        ReadCase{"lf_line_ends", B("[A]\na=1\n[S]\nk=v\n"), "S", "k", "d", "v"},
        ReadCase{"lf_cr_is_two_breaks", B("[S]\n\rk=v"), "S", "k", "d", "v"},
        ReadCase{"mixed_line_ends", B("[A]\ra=1\n[S]\r\nk=v"), "S", "k", "d", "v"},
        ReadCase{"header_without_bracket", B("[S\r\nk=v\r\n"), "S", "k", "d", "v"},
        ReadCase{"indented_header", B("[A]\r\nk=1\r\n \t[S]\r\nk=2\r\n"), "S", "k", "d", "2"},
        ReadCase{"asked_names_trim_spaces_only", B("[S]\r\nk=v\r\n"), "S", "\tk", "d", "d"},
        ReadCase{"key_trims_vertical_tab", B("[S]\r\n\vk\v=\vv\v\r\n"), "S", "k", "d", "v"},
        ReadCase{"value_keeps_inner_equals_and_semicolon", B("[S]\r\nk=a=b ;c #d\r\n"), "S", "k", "d", "a=b ;c #d"},
        ReadCase{"hash_is_not_a_comment", B("[S]\r\n#k=v\r\n"), "S", "#k", "d", "v"},
        ReadCase{"single_quote_alone", B("[S]\r\nk=\"\r\n"), "S", "k", "d", "\""},
        ReadCase{"empty_quotes", B("[S]\r\nk=''\r\n"), "S", "k", "d", ""},
        ReadCase{"only_one_pair_removed", B("[S]\r\nk=\"\"x\"\"\r\n"), "S", "k", "d", "\"x\""},
        ReadCase{"value_cut_after_quotes", B("[S]\r\nk=\"") + k300 + "\"", "S", "k", "d", k254},
        ReadCase{"section_ends_at_next_header", B("[S]\r\n[T]\r\nk=v\r\n"), "S", "k", "d", "d"},
        ReadCase{"eight_bit_names", B("[F\xE9]\r\n\xC9t\xE9=\x80\r\n"), "F\xE9", "\xC9t\xE9", "d", "\x80"},
        ReadCase{"ascii_case_only", B("[S]\r\n\xC9=v\r\n"), "S", "\xE9", "d", "d"},
        // Bytes that are bad text in any encoding are just bytes here.
        ReadCase{"invalid_bytes_kept", B("[S]\r\nk=\xFF\xC3(\x81\r\n"), "S", "k", "d", "\xFF\xC3(\x81"},
        // A NUL byte is an ordinary byte of its line; the value handed back
        // ends at it, as the caller's zero-terminated buffer shows it.
        ReadCase{"nul_in_other_line", B("[S]\r\nx\0y=1\r\nk=v\r\n"), "S", "k", "d", "v"},
        ReadCase{"nul_in_header_line", B("[S]\0junk\r\nk=v\r\n"), "S", "k", "d", "v"},
        ReadCase{"nul_ends_value", B("[S]\r\nk=ab\0cd\r\n"), "S", "k", "d", "ab"},
        ReadCase{"megabyte_line_before", B("[S]\r\n") + kMegaLine + "\r\nk=v\r\n", "S", "k", "d", "v"},
        ReadCase{"megabyte_value_cut", B("[S]\r\nk=") + kMegaLine, "S", "k", "d", QByteArray(254, 'x')},
        ReadCase{"megabyte_line_without_end", B("[S]\r\nk=v\r\n") + kMegaLine, "S", "k", "d", "v"}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

// ---- Writing -------------------------------------------------------------

struct WriteCase {
    const char *name;
    QByteArray before;
    QByteArray section;
    QByteArray key;
    // Goes into the file exactly as given, spaces included, unlike the section and key, which are
    // trimmed first.
    QByteArray value;
    // The whole file after the write, so a change to any byte outside the written line fails the
    // row too.
    QByteArray after;
};

std::ostream &operator<<(std::ostream &os, const WriteCase &c)
{
    return os << c.name;
}

class IniFileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniFileWrite, LeavesTheFileExactly)
{
    const WriteCase &c = GetParam();
    // writeValue edits the array it is given, and the row is const, so the test works on a copy.
    QByteArray file = c.before;
    // ASSERT rather than EXPECT: after a refused write the comparison below would say nothing
    // useful.
    ASSERT_TRUE(IniFile::writeValue(&file, c.section, c.key, c.value));
    EXPECT_EQ(show(file), show(c.after));
}

// The first section of the name is the one written to. A new key goes right after that section's
// last key line, or right after the header if it has none, so comments and blank lines at the end
// stay below it: with "a=2" followed by ";t", "z=3" lands between them. A replaced line keeps the
// file's spelling of the key but loses the blanks around it. A written line ends in CR LF even in
// a file of bare CRs, and an unfinished last line is closed before something is added after it.
// Other lines keep their bytes.
INSTANTIATE_TEST_SUITE_P(
    Vectors, IniFileWrite,
    ::testing::Values(
        WriteCase{"v10_new_file", B(""), "S", "k", "v", B("[S]\r\nk=v\r\n")},
        WriteCase{"v11_new_section_appended", B("[A]\r\na=1\r\n"), "B", "b", "2", B("[A]\r\na=1\r\n[B]\r\nb=2\r\n")},
        WriteCase{"v12_after_last_key_line", B("[S]\r\nb=1\r\n;c\r\na=2\r\n;t\r\n"), "S", "z", "3",
                  B("[S]\r\nb=1\r\n;c\r\na=2\r\nz=3\r\n;t\r\n")},
        WriteCase{"v13_replace_keeps_spelling", B("[Sec]\r\nKey=old"), "SEC", "KEY", "new", B("[Sec]\r\nKey=new\r\n")},
        WriteCase{"v14_names_trimmed_value_exact", B(""), " S ", " k ", "  v  ", B("[S]\r\nk=  v  \r\n")},
        WriteCase{"section_after_last_line_without_end", B("[A]\r\na=1"), "B", "b", "2", B("[A]\r\na=1\r\n[B]\r\nb=2\r\n")},
        WriteCase{"section_after_cr_line_end", B("[A]\ra=1\r"), "B", "b", "2", B("[A]\ra=1\r[B]\r\nb=2\r\n")},
        WriteCase{"section_after_lf_line_end", B("[A]\na=1\n"), "B", "b", "2", B("[A]\na=1\n[B]\r\nb=2\r\n")},
        WriteCase{"section_without_keys", B("[S]\r\n;c\r\n[T]\r\n"), "S", "k", "v", B("[S]\r\nk=v\r\n;c\r\n[T]\r\n")},
        WriteCase{"header_last_without_end", B("[S]"), "S", "k", "v", B("[S]\r\nk=v\r\n")},
        WriteCase{"key_before_next_section", B("[S]\r\na=1\r\n\r\n[T]\r\nt=1\r\n"), "S", "b", "2",
                  B("[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\nt=1\r\n")},
        WriteCase{"insert_in_cr_file", B("[S]\ra=1\r[T]\r"), "S", "b", "2", B("[S]\ra=1\rb=2\r\n[T]\r")},
        WriteCase{"insert_after_last_line_without_end", B("[S]\r\na=1"), "S", "b", "2", B("[S]\r\na=1\r\nb=2\r\n")},
        WriteCase{"replace_trims_file_key", B("[S]\r\n\t K \t=\t old\r\nz=1\r\n"), "S", "k", "new",
                  B("[S]\r\nK=new\r\nz=1\r\n")},
        WriteCase{"replace_cr_line", B("[S]\rk=old\rz=1\r"), "S", "k", "new", B("[S]\rk=new\r\nz=1\r")},
        WriteCase{"replace_first_duplicate_only", B("[S]\r\nk=1\r\nk=2\r\n"), "S", "k", "3", B("[S]\r\nk=3\r\nk=2\r\n")},
        WriteCase{"first_section_of_the_name", B("[S]\r\na=1\r\n[S]\r\nk=2\r\n"), "S", "k", "3",
                  B("[S]\r\na=1\r\nk=3\r\n[S]\r\nk=2\r\n")},
        WriteCase{"comment_is_not_the_key", B("[S]\r\n;k=1\r\n"), "S", "k", "2", B("[S]\r\nk=2\r\n;k=1\r\n")},
        WriteCase{"key_before_any_section_untouched", B("k=1\r\n[S]\r\n"), "S", "k", "2", B("k=1\r\n[S]\r\nk=2\r\n")},
        WriteCase{"empty_value", B("[S]\r\nk=1\r\n"), "S", "k", "", B("[S]\r\nk=\r\n")},
        WriteCase{"nul_bytes_elsewhere_kept", B("[S]\r\nx\0y\r\nk=1\r\n\0"), "S", "k", "2", B("[S]\r\nx\0y\r\nk=2\r\n\0")},
        WriteCase{"invalid_bytes_elsewhere_kept", B("[\xFF]\r\nk=\xC3(\r\n[S]\r\nk=1\r\n"), "S", "k", "2",
                  B("[\xFF]\r\nk=\xC3(\r\n[S]\r\nk=2\r\n")},
        WriteCase{"megabyte_line_kept", B("[S]\r\nbig=") + kMegaLine + "\r\nk=1\r\n", "S", "k", "2",
                  B("[S]\r\nbig=") + kMegaLine + "\r\nk=2\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

// Writing and reading are deliberately not mirror images: the file holds "k=  v  " with its
// spaces, and it is the read that trims them.
TEST(IniFileRoundTrip, V14WrittenValueReadsBackTrimmed)
{
    QByteArray file;
    ASSERT_TRUE(IniFile::writeValue(&file, " S ", " k ", "  v  "));
    EXPECT_EQ(IniFile::readValue(file, "S", "k", "d"), QByteArray("v"));
}

// Each row has exactly one unsafe part among section, key and value, so a refusal can be put down
// to that part. No expected file is needed, as the test body uses one fixed file that must not
// change.
struct RefusedCase {
    const char *name;
    QByteArray section;
    QByteArray key;
    QByteArray value;
};

std::ostream &operator<<(std::ostream &os, const RefusedCase &c)
{
    return os << c.name;
}

class IniFileRefused : public ::testing::TestWithParam<RefusedCase> {};

// A value holding a line break would split its line and plant keys or
// sections: refused, and the file stays as it was.
TEST_P(IniFileRefused, LeavesTheFileUntouched)
{
    const RefusedCase &c = GetParam();
    const QByteArray before = B("[A]\r\na=1\r\n");
    QByteArray file = before;
    // Both halves matter: the caller learns of the refusal from the result, and the file must not
    // have been partly edited by then.
    EXPECT_FALSE(IniFile::writeValue(&file, c.section, c.key, c.value));
    EXPECT_EQ(file, before);

    // One unsafe pair spoils the whole batch.
    file = before;
    // The good pair "ok" stands before the bad one on purpose: a batch that checked each pair just
    // before writing it would already have left "ok=1" in the file. So all pairs must be checked
    // before the first change.
    EXPECT_FALSE(IniFile::writeValues(&file, c.section, {{"ok", "1"}, {c.key, c.value}, {"ok2", "2"}}));
    EXPECT_EQ(file, before);
}

// Line breaks and NUL are tried in each of the three parts. The closing bracket is refused in a
// section name alone, because text after a header's bracket does not belong to the name. B()
// matters here: a plain "a\0" would arrive as the harmless key "a", while B("a\0") keeps both
// bytes.
INSTANTIATE_TEST_SUITE_P(
    UnsafeForms, IniFileRefused,
    ::testing::Values(RefusedCase{"v17_value_plants_a_section", "A", "a", "x\n[B]"},
                      RefusedCase{"value_cr", "A", "a", "x\ry"},
                      RefusedCase{"value_crlf", "A", "a", "x\r\nb=2"},
                      RefusedCase{"value_nul", "A", "a", B("x\0y")},
                      RefusedCase{"key_lf", "A", "a\nb", "1"},
                      RefusedCase{"key_cr", "A", "a\r", "1"},
                      RefusedCase{"key_nul", "A", B("a\0"), "1"},
                      RefusedCase{"section_bracket", "A]x", "a", "1"},
                      RefusedCase{"section_lf", "A\n", "a", "1"},
                      RefusedCase{"section_nul", B("A\0"), "a", "1"}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

// The same character can be fit for one part and not for another: "]" is refused in a section but
// accepted in a key, and a value may also hold "=", "[", ";", tabs, quotes and bytes above 0x7F.
TEST(IniFileWritable, TellsSafeNamesAndValues)
{
    EXPECT_TRUE(IniFile::isWritableSection("fiche12"));
    EXPECT_TRUE(IniFile::isWritableSection(""));
    EXPECT_FALSE(IniFile::isWritableSection("a]"));
    EXPECT_TRUE(IniFile::isWritableKey("a]"));
    EXPECT_TRUE(IniFile::isWritableValue("a]=[b];\t\"'\xFF"));
    EXPECT_FALSE(IniFile::isWritableValue(B("\0")));
}

// writeValues promises exactly what single writes in turn would leave.
TEST(IniFileWriteValues, MatchesSingleWritesInTurn)
{
    // Starting points that make a batch choose different places to write: no file, a comment after
    // the last key, a second section of the same name that must stay as it is, bare CR line ends,
    // a lone header, and a last key line without an end.
    const QByteArray files[] = {
        B(""),
        B("[fiche1]\r\nFiche_top=1\r\n;c\r\n"),
        B("[x]\r\n[FICHE1]\r\nfiche_TOP=1\r\nb=2\r\n;c\r\n\r\n[fiche1]\r\nc=3"),
        B("[fiche1]\rFiche_top=1\rlast=2"),
        B("[fiche1]"),
        B("[fiche1]\r\nb=1"), // the last key line is replaced and has no line end
    };
    // The pairs mix new keys with ones some of the files already hold, and their order counts: a
    // later pair may have to replace a line that an earlier pair of the same batch added.
    QList<QPair<QByteArray, QByteArray>> keys;
    for (int i = 0; i < 13; ++i)
        keys.append({"key" + QByteArray::number(i), "value " + QByteArray::number(i)});
    using KV = QPair<QByteArray, QByteArray>;
    keys.append(KV("Fiche_top", "100"));
    keys.append(KV(" KEY3 ", "again")); // the same key twice: the last value, the first spelling
    keys.append(KV("b", " spaced "));

    for (const QByteArray &before : files) {
        SCOPED_TRACE(show(before));
        // Single writes in turn serve as the reference, so no expected bytes are spelled out here;
        // their own correctness rests on the IniFileWrite table.
        QByteArray oneByOne = before;
        for (const auto &kv : keys)
            ASSERT_TRUE(IniFile::writeValue(&oneByOne, "fiche1", kv.first, kv.second));
        QByteArray together = before;
        ASSERT_TRUE(IniFile::writeValues(&together, "fiche1", keys));
        EXPECT_EQ(show(together), show(oneByOne));
    }
}

// An empty batch succeeds, yet it neither creates the section "S" nor closes the unfinished last
// line.
TEST(IniFileWriteValues, NoKeysChangesNothing)
{
    QByteArray file = B("[A]\r\na=1");
    EXPECT_TRUE(IniFile::writeValues(&file, "S", {}));
    EXPECT_EQ(file, B("[A]\r\na=1"));
}

// ---- Deleting a section --------------------------------------------------

struct EraseCase {
    const char *name;
    QByteArray before;
    // Erased one after the other from the same copy, so a row can show what a second erase makes
    // of lines the first one left behind.
    QList<QByteArray> sections;
    QByteArray after;
};

std::ostream &operator<<(std::ostream &os, const EraseCase &c)
{
    return os << c.name;
}

class IniFileErase : public ::testing::TestWithParam<EraseCase> {};

TEST_P(IniFileErase, LeavesTheFileExactly)
{
    const EraseCase &c = GetParam();
    QByteArray file = c.before;
    for (const QByteArray &section : c.sections)
        IniFile::eraseSection(&file, section);
    EXPECT_EQ(show(file), show(c.after));
}

// Erasing takes the header and the key lines of the first section of that name. Comments, blank
// lines and lines without "=" stay and so fall under whatever stands above them: from "[S]",
// "x=1", a blank line, "note" and " ;y=2" the last three remain. A second section of the same name
// survives, and a section that is not there leaves the file as it was.
INSTANTIATE_TEST_SUITE_P(
    Vectors, IniFileErase,
    ::testing::Values(
        EraseCase{"v15_first_section", B("[A]\r\na=1\r\n[B]\r\nb=2\r\n"), {"A"}, B("[B]\r\nb=2\r\n")},
        EraseCase{"v16_comments_stay", B(";c0\r\n[A]\r\n;c1\r\n[B]\r\n;c2\r\n"), {"A", "B"}, B(";c0\r\n;c1\r\n;c2\r\n")},
        EraseCase{"missing_section", B("[A]\r\na=1"), {"B"}, B("[A]\r\na=1")},
        EraseCase{"empty_file", B(""), {"A"}, B("")},
        EraseCase{"middle_section", B("[A]\r\na=1\r\n[S]\r\nx=1\r\ny=2\r\n[B]\r\nb=2\r\n"), {"s"},
                  B("[A]\r\na=1\r\n[B]\r\nb=2\r\n")},
        EraseCase{"blank_and_plain_lines_stay", B("[S]\r\nx=1\r\n\r\nnote\r\n ;y=2\r\n[B]\r\n"), {"S"},
                  B("\r\nnote\r\n ;y=2\r\n[B]\r\n")},
        EraseCase{"only_first_of_duplicates", B("[S]\r\na=1\r\n[S]\r\nb=2\r\n"), {" S "}, B("[S]\r\nb=2\r\n")},
        EraseCase{"last_section_without_end", B("[A]\r\na=1\r\n[S]\r\nk=v"), {"S"}, B("[A]\r\na=1\r\n")},
        EraseCase{"spaced_header", B("[ S ]x\r\nk=1\r\n"), {"S"}, B("")},
        EraseCase{"keys_before_headers_stay", B("k=1\r\n[S]\r\nk=2\r\n"), {"S"}, B("k=1\r\n")},
        EraseCase{"cr_and_lf_files", B("[S]\rk=1\r[T]\nt=1\n"), {"S"}, B("[T]\nt=1\n")},
        EraseCase{"nul_and_invalid_bytes_elsewhere", B("[\xFF]\r\n\0\r\n[S]\r\nk=\0\r\n[T]\r\nt=\xC3(\r\n"), {"S"},
                  B("[\xFF]\r\n\0\r\n[T]\r\nt=\xC3(\r\n")}),
    [](const ::testing::TestParamInfo<EraseCase> &info) { return std::string(info.param.name); });

} // namespace
