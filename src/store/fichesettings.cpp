#include "store/fichesettings.h"

#include "shell/iniaccess.h"
#include "text/numbers.h"
#include "store/ficheview.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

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

bool isUsableFontName(const QString &name)
{
    return !name.trimmed().isEmpty();
}

bool isUsableFontSize(double points)
{
    return points > 0.0 && points <= 1000.0;
}

FicheSettingsValues usableFicheSettings(const FicheSettingsValues &values)
{
    const FicheSettingsValues defaults;
    FicheSettingsValues v = values;
    const bool nameTaken = isUsableFontName(v.fontName);
    if (!nameTaken)
        v.fontName = defaults.fontName;
    if (!nameTaken || !isUsableFontSize(v.fontSize))
        v.fontSize = defaults.fontSize;
    return v;
}

void loadFicheSettings(AppState &app, const NoteFile &file, FicheView &target)
{
    applyFicheSettings(target,
                       ficheSettingsFromTexts(readIniKeys(app, file.sectionToErase(), ficheSettingsKeyDefaults())));
}

void applyFicheSettings(FicheView &target, const FicheSettingsValues &values)
{
    target.showFicheSettings(usableFicheSettings(values));
    // A note saved on a screen that is gone must not open out of reach.
    target.keepOnScreen();
}

void saveFicheSettings(AppState &app, const FicheView &window)
{
    // One replace of the file for the whole section: thirteen single writes
    // would rewrite the settings file thirteen times per closed note.
    writeIniKeys(app, window.noteFile().section(), ficheSettingsToTexts(window.ficheSettings()));
}
