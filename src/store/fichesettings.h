#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct AppState;
class FicheView;
class NoteFile;

// The thirteen settings keys of a note, in its section (NoteFile::section).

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

// Whether the text area takes a stored face or size: a face that is not
// blank, a size above 0 and up to 1000 points.
bool isUsableFontName(const QString &name);
bool isUsableFontSize(double points);

// The values as a window shows them: a face the text area refuses falls
// back to the default face, and then the size to the default size, since a
// stored size belongs with the stored face; a refused size alone falls back
// to the default size.
FicheSettingsValues usableFicheSettings(const FicheSettingsValues &values);

// Applies the section of the note file to the target window.
void loadFicheSettings(AppState &app, const NoteFile &file, FicheView &target);

// Shows the values in the target window, as loadFicheSettings shows those of
// a section, and keeps it on a screen.
void applyFicheSettings(FicheView &target, const FicheSettingsValues &values);

// Writes the window's thirteen keys into its note file's section, in one
// replace of the settings file.
void saveFicheSettings(AppState &app, const FicheView &window);
