#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct AppState;
class FicheView;

// The thirteen settings keys of a note, in the section "fiche" + number.

// A note's settings as plain values, with each key's default. The display
// modes keep the number read (any non-zero number is "on"), as the window's
// working fields hold it.
struct FicheSettingsValues {
    int toolbarMode = -1; // PicBar_Visible
    int helpMode = -1;    // Aide_Statut
    int menusMode = -1;   // Menus_Visibles
    int top = 1890;       // the outer frame, in twips
    int left = 2220;
    int width = 6315;
    int height = 3990;
    QString fontName = QStringLiteral("MS Sans Serif");
    double fontSize = 8.25;
    bool fontBold = false;
    bool fontItalic = false;
    qint32 backColor = 65535;                // 00BBGGRR, top bit: a system colour
    qint32 foreColor = qint32(0x80000008u); // the window-text colour

    bool operator==(const FicheSettingsValues &) const = default;
};

// The keys in the order they are read, each with the text that stands for a
// missing key.
QList<QPair<QString, QString>> ficheSettingsKeyDefaults();

// The values of a section from the texts of its keys, given in the order of
// ficheSettingsKeyDefaults() (a missing key given as its default).
FicheSettingsValues ficheSettingsFromTexts(const QStringList &texts);

// The section's keys and texts as they are written, in the order they are
// written.
QList<QPair<QString, QString>> ficheSettingsToTexts(const FicheSettingsValues &values);

// The section's name for a note number, which may carry spaces (" 3").
QString ficheSection(const QString &number);

// Applies the note's section to the target window. The modes go through the
// fields of `self` (the window in which this runs), which afterwards hold
// the target's values.
void loadFicheSettings(AppState &app, FicheView &self, const QString &number, FicheView &target);

// Applies the values to the target window, as loadFicheSettings applies
// those of a section.
void applyFicheSettings(FicheView &self, const FicheSettingsValues &values, FicheView &target);

// What the window shows now, as the values its section would be written with.
FicheSettingsValues ficheSettingsOf(const FicheView &window);

// Writes this window's thirteen keys into the note's section, in one replace
// of the settings file; sets this window's HelpMode, MenusMode and
// ToolbarMode from its own state as it writes them.
void saveFicheSettings(AppState &app, FicheView &self, const QString &number);
