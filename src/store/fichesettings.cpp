#include "store/fichesettings.h"

#include "shell/iniaccess.h"
#include "text/numbers.h"
#include "store/ficheview.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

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

struct Key {
    const char *name;
    const char *defaultValue;
};
// In the order they are read.
constexpr Key kKeys[] = {
    {"PicBar_Visible", "-1"},    {"Aide_Statut", "-1"},      {"Menus_Visibles", "-1"},
    {"Fiche_top", "1890"},       {"Fiche_Left", "2220"},     {"Fiche_width", "6315"},
    {"Fiche_Height", "3990"},    {"texte_FontName", "MS Sans Serif"},
    {"texte_FontSize", "8,25"},  {"texte_FontBold", "0"},    {"texte_FontItalic", "0"},
    {"texte_Col_fond", "65535"}, {"texte_Col_car", "-2147483640"},
};

} // namespace

QString ficheSection(const QString &number)
{
    return sectionFor(number);
}

QList<QPair<QString, QString>> ficheSettingsKeyDefaults()
{
    QList<QPair<QString, QString>> keys;
    for (const Key &k : kKeys)
        keys.append({QLatin1String(k.name), QLatin1String(k.defaultValue)});
    return keys;
}

FicheSettingsValues ficheSettingsFromTexts(const QStringList &texts)
{
    Q_ASSERT(texts.size() == qsizetype(std::size(kKeys)));
    const FicheSettingsValues defaults;
    FicheSettingsValues v;
    v.toolbarMode = modeValue(texts.at(0));
    v.helpMode = modeValue(texts.at(1));
    v.menusMode = modeValue(texts.at(2));
    v.top = twipsValue(texts.at(3), defaults.top);
    v.left = twipsValue(texts.at(4), defaults.left);
    v.width = twipsValue(texts.at(5), defaults.width);
    v.height = twipsValue(texts.at(6), defaults.height);
    v.fontName = texts.at(7);
    v.fontSize = Numbers::parseLeading(texts.at(8));
    v.fontBold = Numbers::parseLeading(texts.at(9)) != 0;
    v.fontItalic = Numbers::parseLeading(texts.at(10)) != 0;
    v.backColor = colorValue(texts.at(11), defaults.backColor);
    v.foreColor = colorValue(texts.at(12), defaults.foreColor);
    return v;
}

QList<QPair<QString, QString>> ficheSettingsToTexts(const FicheSettingsValues &v)
{
    return {
        {QStringLiteral("Fiche_top"), Numbers::formatGeneral(v.top)},
        {QStringLiteral("Fiche_Left"), Numbers::formatGeneral(v.left)},
        {QStringLiteral("Fiche_width"), Numbers::formatGeneral(v.width)},
        {QStringLiteral("Fiche_Height"), Numbers::formatGeneral(v.height)},
        {QStringLiteral("texte_FontName"), v.fontName},
        {QStringLiteral("texte_FontSize"), Numbers::formatGeneral(v.fontSize)},
        {QStringLiteral("texte_FontBold"), flagText(v.fontBold)},
        {QStringLiteral("texte_FontItalic"), flagText(v.fontItalic)},
        // Colours go out with every digit: seven significant digits would
        // turn a system colour into another colour.
        {QStringLiteral("texte_Col_fond"), QString::number(v.backColor)},
        {QStringLiteral("texte_Col_car"), QString::number(v.foreColor)},
        {QStringLiteral("Aide_Statut"), flagText(v.helpMode != 0)},
        {QStringLiteral("Menus_Visibles"), flagText(v.menusMode != 0)},
        {QStringLiteral("PicBar_Visible"), flagText(v.toolbarMode != 0)},
    };
}

void loadFicheSettings(AppState &app, FicheView &self, const QString &number, FicheView &target)
{
    applyFicheSettings(self, ficheSettingsFromTexts(readIniKeys(app, sectionFor(number), ficheSettingsKeyDefaults())),
                       target);
}

void applyFicheSettings(FicheView &self, const FicheSettingsValues &v, FicheView &target)
{

    // The modes travel through this window's working fields, which the apply
    // procedures read; the target's lasting record is its own Tags.
    self.setToolbarMode(v.toolbarMode);
    target.setToolbarVisible(v.toolbarMode != 0);
    target.setToolbarItemChecked(v.toolbarMode != 0);

    self.setHelpMode(v.helpMode);
    target.setHelpItemChecked(v.helpMode != 0);
    target.showHelpMode(v.helpMode != 0);

    self.setMenusMode(v.menusMode);
    target.showMenusMode(v.menusMode != 0);

    target.setTopTwips(v.top);
    target.setLeftTwips(v.left);
    target.setWidthTwips(v.width);
    target.setHeightTwips(v.height);
    // A note saved on a screen that is gone must not open out of reach.
    target.keepOnScreen();

    // A refused name falls back to the default face; then the size is the
    // default too, since a stored size belongs with the stored face.
    const FicheSettingsValues defaults;
    const bool nameTaken = target.setFontName(v.fontName);
    if (!nameTaken)
        target.setFontName(defaults.fontName);
    const bool sizeTaken = target.setFontSize(v.fontSize);
    if (!nameTaken || !sizeTaken)
        target.setFontSize(defaults.fontSize);

    target.setFontBold(v.fontBold);
    target.setFontItalic(v.fontItalic);
    target.setBackColor(v.backColor);
    target.setForeColor(v.foreColor);
}

FicheSettingsValues ficheSettingsOf(const FicheView &window)
{
    FicheSettingsValues v;
    v.helpMode = window.helpModeShown() ? -1 : 0;
    v.menusMode = window.menusModeShown() ? -1 : 0;
    v.toolbarMode = window.toolbarVisible() ? -1 : 0;
    v.top = window.topTwips();
    v.left = window.leftTwips();
    v.width = window.widthTwips();
    v.height = window.heightTwips();
    v.fontName = window.fontName();
    v.fontSize = window.fontSize();
    v.fontBold = window.fontBold();
    v.fontItalic = window.fontItalic();
    v.backColor = window.backColor();
    v.foreColor = window.foreColor();
    return v;
}

void saveFicheSettings(AppState &app, FicheView &self, const QString &number)
{
    const FicheSettingsValues v = ficheSettingsOf(self);
    self.setHelpMode(v.helpMode);
    self.setMenusMode(v.menusMode);
    self.setToolbarMode(v.toolbarMode);
    // One replace of the file for the whole section: thirteen single writes
    // would rewrite the settings file thirteen times per closed note.
    writeIniKeys(app, sectionFor(number), ficheSettingsToTexts(v));
}
