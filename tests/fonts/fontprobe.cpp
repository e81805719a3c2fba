// Prints how the program's fonts resolve, for the font test: run once with
// the font list made on a thread of its own as a start-up makes it
// (FontWarmUp), once without; both must print the same, byte for byte.
//
// Usage: pinvelo_font_probe warm|cold
#include "platform/fontwarmup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

struct Case {
    const char *family;
    double points;
    bool bold;
    bool italic;
};

// The note's text, status line and menus, the About window's text, the
// application's own font and fonts a user picks for a note.
const Case kCases[] = {
    {"MS Sans Serif", 8.25, false, false}, {"MS Sans Serif", 8.25, true, false},
    {"MS Sans Serif", 9.75, false, false}, {"", 0, false, false},
    {"Sans Serif", 12, false, true},       {"Monospace", 10, true, false},
    {"Courier New", 14, false, false},     {"Times New Roman", 11, false, true},
};

// Words the notes show, with accents and a character the code page lacks.
const char *const kSamples[] = {"Fichier", "Créer une nouvelle fiche", "note numero 1", "àéèçù € œ"};

QFont fontOf(const Case &c)
{
    QFont font = c.family[0] ? QFont(QString::fromUtf8(c.family)) : QApplication::font();
    if (c.points > 0)
        font.setPointSizeF(c.points);
    font.setBold(c.bold);
    font.setItalic(c.italic);
    return font;
}

void print(const Case &c)
{
    const QFont font = fontOf(c);
    const QFontInfo info(font);
    const QFontMetrics metrics(font);
    std::printf("%s %.2f%s%s -> %s / %s, %d px, bold %d, italic %d, height %d, ascent %d, descent %d, leading %d\n",
                c.family[0] ? c.family : "(application)", c.points, c.bold ? " bold" : "", c.italic ? " italic" : "",
                qPrintable(info.family()), qPrintable(info.styleName()), info.pixelSize(), info.bold(), info.italic(),
                metrics.height(), metrics.ascent(), metrics.descent(), metrics.leading());
    for (const char *sample : kSamples)
        std::printf("  \"%s\" %d px wide\n", sample, metrics.horizontalAdvance(QString::fromUtf8(sample)));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "warm") != 0 && std::strcmp(argv[1], "cold") != 0)) {
        std::fputs("usage: pinvelo_font_probe warm|cold\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    std::optional<FontWarmUp> fonts;
    if (std::strcmp(argv[1], "warm") == 0)
        fonts.emplace();
    // Asked at once, while the list is still being made on its thread: the
    // fonts asked for meanwhile must wait for it, and match the same.
    for (const Case &c : kCases)
        print(c);
    const QStringList families = QFontDatabase::families();
    std::printf("%lld families: %s\n", static_cast<long long>(families.size()), qPrintable(families.join(u',')));
    return 0;
}
