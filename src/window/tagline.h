#pragma once

#include <QFrame>

// A hidden line whose only use is the flag it carries: the note window
// records whether each display mode is shown in the Tag of two of these.
class TagLine : public QFrame {
public:
    TagLine(const QString &name, QWidget *parent) : QFrame(parent)
    {
        setObjectName(name);
        setFrameShape(QFrame::HLine);
        setVisible(false);
    }
    bool Tag = true;
};
