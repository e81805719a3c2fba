#pragma once

class QWidget;

// The About window keeps the place and size of its controls in twips, as
// they were designed, and only rounds to pixels when it shows them: the
// centring arithmetic works on the twips and must read them back unchanged.

// Anything whose inner area a control can be centred in.
class TwipsContainer {
public:
    virtual ~TwipsContainer() = default;
    virtual int innerWidthTwips() const = 0;
    virtual int innerHeightTwips() const = 0;
};

// A control placed in twips inside its container.
class TwipsPlaced {
public:
    virtual ~TwipsPlaced() = default;

    int leftTwips() const { return m_left; }
    int topTwips() const { return m_top; }
    int widthTwips() const { return m_width; }
    int heightTwips() const { return m_height; }

    void setLeftTwips(int left);
    void setTopTwips(int top);
    void setGeometryTwips(int left, int top, int width, int height);

protected:
    virtual QWidget *placedWidget() = 0;

private:
    void applyGeometry();

    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
};

// Any Qt widget with its place kept in twips.
template <class W>
class Placed : public W, public TwipsPlaced {
public:
    using W::W;

protected:
    QWidget *placedWidget() override { return this; }
};
