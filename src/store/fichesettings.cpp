#include "store/fichesettings.h"

#include "shell/iniaccess.h"
#include "shell/numbers.h"
#include "store/ficheview.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

const QString kDefaultFontName = QStringLiteral("MS Sans Serif");
constexpr double kDefaultFontSize = 8.25;

// The note number may carry spaces (a Tag of " 3"); the section never does.
QString sectionFor(const QString &number)
{
    int first = 0;
    int last = number.size();
    while (first < last && number.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && number.at(last - 1) == QLatin1Char(' '))
        --last;
    return QStringLiteral("fiche") + number.mid(first, last - first);
}

long long clampTo(long long value, long long low, long long high)
{
    return std::clamp(value, low, high);
}

// A display mode is a 16-bit flag. A stored value past that range is still
// "on": clamping keeps it non-zero where wrapping could turn 65536 into 0.
int modeValue(const QString &text)
{
    const long long m = Numbers::roundHalfEven(Numbers::parseLeading(text));
    return int(clampTo(m, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

int twipsValue(const QString &text, int defaultValue)
{
    if (text.isEmpty())
        return defaultValue;
    const long long v = Numbers::roundHalfEven(Numbers::parseLeading(text));
    return int(clampTo(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Colours are kept exactly as stored, system colours included; a value no
// colour can hold gives the key's default rather than a wrapped colour.
qint32 colorValue(const QString &text, qint32 defaultValue)
{
    const long long v = Numbers::roundHalfEven(Numbers::parseLeading(text));
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return defaultValue;
    return qint32(v);
}

QString flagText(bool on)
{
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

// A note's section as stored, from one read of the settings file; a key
// that is not there gives its default.
class StoredSection {
public:
    StoredSection(AppState &app, const QString &section)
    {
        QList<QPair<QString, QString>> asked;
        for (const auto &k : kKeys)
            asked.append({QLatin1String(k.name), QLatin1String(k.defaultValue)});
        m_values = readIniKeys(app, section, asked);
    }

    QString value(const char *key) const
    {
        for (qsizetype i = 0; i < qsizetype(std::size(kKeys)); ++i) {
            if (qstrcmp(kKeys[i].name, key) == 0)
                return m_values.at(i);
        }
        Q_UNREACHABLE();
        return QString();
    }

private:
    struct Key {
        const char *name;
        const char *defaultValue;
    };
    static constexpr Key kKeys[] = {
        {"PicBar_Visible", "-1"},    {"Aide_Statut", "-1"},      {"Menus_Visibles", "-1"},
        {"Fiche_top", "1890"},       {"Fiche_Left", "2220"},     {"Fiche_width", "6315"},
        {"Fiche_Height", "3990"},    {"texte_FontName", "MS Sans Serif"},
        {"texte_FontSize", "8,25"},  {"texte_FontBold", "0"},    {"texte_FontItalic", "0"},
        {"texte_Col_fond", "65535"}, {"texte_Col_car", "-2147483640"},
    };
    QStringList m_values;
};

} // namespace

void loadFicheSettings(AppState &app, FicheView &self, const QString &number, FicheView &target)
{
    const StoredSection stored(app, sectionFor(number));
    auto read = [&](const char *key) { return stored.value(key); };

    // The modes travel through this window's working fields, which the apply
    // procedures read; the target's lasting record is its own Tags.
    int m = modeValue(read("PicBar_Visible"));
    self.setToolbarMode(m);
    target.setToolbarVisible(m != 0);
    target.setToolbarItemChecked(m != 0);

    m = modeValue(read("Aide_Statut"));
    self.setHelpMode(m);
    target.setHelpItemChecked(m != 0);
    self.applyHelpMode(target);

    m = modeValue(read("Menus_Visibles"));
    self.setMenusMode(m);
    self.applyMenusMode(target);

    target.setTopTwips(twipsValue(read("Fiche_top"), 1890));
    target.setLeftTwips(twipsValue(read("Fiche_Left"), 2220));
    target.setWidthTwips(twipsValue(read("Fiche_width"), 6315));
    target.setHeightTwips(twipsValue(read("Fiche_Height"), 3990));
    // A note saved on a screen that is gone must not open out of reach.
    target.keepOnScreen();

    // A refused name falls back to the default face; then the size is the
    // default too, since a stored size belongs with the stored face.
    const bool nameTaken = target.setFontName(read("texte_FontName"));
    if (!nameTaken)
        target.setFontName(kDefaultFontName);
    const bool sizeTaken = target.setFontSize(Numbers::parseLeading(read("texte_FontSize")));
    if (!nameTaken || !sizeTaken)
        target.setFontSize(kDefaultFontSize);

    target.setFontBold(Numbers::parseLeading(read("texte_FontBold")) != 0);
    target.setFontItalic(Numbers::parseLeading(read("texte_FontItalic")) != 0);
    target.setBackColor(colorValue(read("texte_Col_fond"), 65535));
    target.setForeColor(colorValue(read("texte_Col_car"), qint32(0x80000008u)));
}

void saveFicheSettings(AppState &app, FicheView &self, const QString &number)
{
    const bool helpOn = self.helpModeTag() == QLatin1String("True");
    const bool menusOn = self.menusModeTag() == QLatin1String("True");
    const bool toolbarOn = self.toolbarVisible();
    self.setHelpMode(helpOn ? -1 : 0);
    self.setMenusMode(menusOn ? -1 : 0);
    self.setToolbarMode(toolbarOn ? -1 : 0);

    // One replace of the file for the whole section: thirteen single writes
    // would rewrite the settings file thirteen times per closed note.
    const QList<QPair<QString, QString>> keys = {
        {QStringLiteral("Fiche_top"), Numbers::formatGeneral(self.topTwips())},
        {QStringLiteral("Fiche_Left"), Numbers::formatGeneral(self.leftTwips())},
        {QStringLiteral("Fiche_width"), Numbers::formatGeneral(self.widthTwips())},
        {QStringLiteral("Fiche_Height"), Numbers::formatGeneral(self.heightTwips())},
        {QStringLiteral("texte_FontName"), self.fontName()},
        {QStringLiteral("texte_FontSize"), Numbers::formatGeneral(self.fontSize())},
        {QStringLiteral("texte_FontBold"), flagText(self.fontBold())},
        {QStringLiteral("texte_FontItalic"), flagText(self.fontItalic())},
        // Colours go out with every digit: seven significant digits would
        // turn a system colour into another colour.
        {QStringLiteral("texte_Col_fond"), QString::number(self.backColor())},
        {QStringLiteral("texte_Col_car"), QString::number(self.foreColor())},
        {QStringLiteral("Aide_Statut"), flagText(helpOn)},
        {QStringLiteral("Menus_Visibles"), flagText(menusOn)},
        {QStringLiteral("PicBar_Visible"), flagText(toolbarOn)},
    };
    writeIniKeys(app, sectionFor(number), keys);
}
