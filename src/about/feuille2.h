#pragma once

#include "about/twipsplaced.h"

#include <QWidget>

class LineControl;
class PictureBox;
class QLabel;
class QPushButton;
struct AppState;

// The About window: five lines of product information in blue on a raised
// green panel, above an OK button. There is never more than one; it stays
// above all other windows while it is open, without being modal.
class feuille2 : public QWidget, public TwipsContainer {
    Q_OBJECT

public:
    explicit feuille2(AppState &app);
    ~feuille2() override;

    // The Load handling: the panel laid out, the window centred and shown
    // above the others. Whoever owns the windows makes it, connects it and
    // loads it, once.
    void load();

    // The inner (client) size, in twips: fixed by design.
    int innerWidthTwips() const override;
    int innerHeightTwips() const override;

    // Puts the window above all windows and shows it, or returns it among the
    // normal windows; both then tell that every note's always-visible mark
    // must go (aboveOthersChanged).
    void aboutSetTopMost();
    void aboutClearTopMost();
    bool staysOnTop() const;

    // The label's caption as built, its lines joined by CR LF.
    QString infoCaption() const { return m_infoCaption; }

    // ---- controls, under the names the program has always used ----
    PictureBox *Obj = nullptr;
    Placed<QLabel> *Lbl_info = nullptr;
    LineControl *L1 = nullptr;
    LineControl *L2 = nullptr;
    LineControl *L3 = nullptr;
    LineControl *L4 = nullptr;
    Placed<QPushButton> *Commande1 = nullptr;
    Placed<QLabel> *Mon_icone = nullptr;

signals:
    // The window has taken or left its place above all others: no note may
    // go on showing an always-visible mark.
    void aboveOthersChanged();
    // The window is asked to close; the owner of the loaded windows accepts
    // the close (an event is accepted unless ignored), or ignores it when the
    // program ends instead.
    void closeRequested(QCloseEvent *event);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildControls();
    void commande1Click();

    AppState &m_app;
    QString m_infoCaption;
    bool m_centredWithFrame = false;
};
