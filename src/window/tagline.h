#pragma once

#include <QFrame>
#include <QString>

// A hidden line whose only use is the free text it carries: the note window
// records its display modes in the Tag of two of these.
class TagLine : public QFrame {
public:
    TagLine(const QString &name, QWidget *parent) : QFrame(parent)
    {
        setObjectName(name);
        setFrameShape(QFrame::HLine);
        setVisible(false);
    }
    QString Tag = QStringLiteral("True");
};
