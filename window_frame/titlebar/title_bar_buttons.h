#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QDomDocument>
#include <QPair>

namespace bezelle {
// Interaction state of a caption button.
enum class TitleBarButtonState { NORMAL = 0, HOVER = 1, PRESSED = 2 };
} // namespace bezelle

// Common base of the drawn caption buttons: size, cursor, interaction state and
// the six colours a style sheet may override.
class TitleBarButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QColor normalColor READ getNormalColor WRITE setNormalColor)
    Q_PROPERTY(QColor hoverColor READ getHoverColor WRITE setHoverColor)
    Q_PROPERTY(QColor pressedColor READ getPressedColor WRITE setPressedColor)
    Q_PROPERTY(QColor normalBackgroundColor READ getNormalBackgroundColor WRITE setNormalBackgroundColor)
    Q_PROPERTY(QColor hoverBackgroundColor READ getHoverBackgroundColor WRITE setHoverBackgroundColor)
    Q_PROPERTY(QColor pressedBackgroundColor READ getPressedBackgroundColor WRITE setPressedBackgroundColor)

public:
    using State = bezelle::TitleBarButtonState;
    static constexpr int WIDTH = 46;
    static constexpr int HEIGHT = 32;
    static constexpr QColor DEFAULT_NORMAL_COLOR{0, 0, 0};
    static constexpr QColor DEFAULT_HOVER_COLOR{0, 0, 0};
    static constexpr QColor DEFAULT_PRESSED_COLOR{0, 0, 0};
    static constexpr QColor DEFAULT_NORMAL_BG_COLOR{0, 0, 0, 0};
    static constexpr QColor DEFAULT_HOVER_BG_COLOR{0, 0, 0, 26};
    static constexpr QColor DEFAULT_PRESSED_BG_COLOR{0, 0, 0, 51};

    explicit TitleBarButton(QWidget *parent = nullptr);

    // Repaints even when the state is unchanged.
    void setState(State state);
    State state() const { return _state; }
    bool isPressed() const;

    QColor getNormalColor() const { return _normalColor; }
    QColor getHoverColor() const { return _hoverColor; }
    QColor getPressedColor() const { return _pressedColor; }
    QColor getNormalBackgroundColor() const { return _normalBgColor; }
    QColor getHoverBackgroundColor() const { return _hoverBgColor; }
    QColor getPressedBackgroundColor() const { return _pressedBgColor; }

    void setNormalColor(const QColor &color) { storeColor(_normalColor, color); }
    void setHoverColor(const QColor &color) { storeColor(_hoverColor, color); }
    void setPressedColor(const QColor &color) { storeColor(_pressedColor, color); }
    void setNormalBackgroundColor(const QColor &color) { storeColor(_normalBgColor, color); }
    void setHoverBackgroundColor(const QColor &color) { storeColor(_hoverBgColor, color); }
    void setPressedBackgroundColor(const QColor &color) { storeColor(_pressedBgColor, color); }

protected:
    // (glyph colour, background colour) of the current state.
    QPair<QColor, QColor> _getColors() const;

    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    // Paints the background of the current state; subclasses add the glyph.
    void paintBackground(QPainter &painter, const QColor &background);
    // The background, then a pen one device pixel wide in the glyph colour, for
    // the line glyphs (drawn without antialiasing).
    void paintLineGlyphBase(QPainter &painter);

    // Every colour setter repaints, also when the colour is unchanged.
    void storeColor(QColor &field, const QColor &color);

    State _state = State::NORMAL;
    QColor _normalColor;
    QColor _hoverColor;
    QColor _pressedColor;
    QColor _normalBgColor;
    QColor _hoverBgColor;
    QColor _pressedBgColor;
};

// Paints an svg glyph recoloured with the state's glyph colour at every paint.
class SvgTitleBarButton : public TitleBarButton
{
    Q_OBJECT
public:
    explicit SvgTitleBarButton(const QString &iconPath, QWidget *parent = nullptr);

    // Takes effect at the next paint.
    void setIcon(const QString &iconPath);
    const QDomDocument &svgDom() const { return _svgDom; }

protected:
    void paintEvent(QPaintEvent *e) override;

    QDomDocument _svgDom;
};

class MinimizeButton : public TitleBarButton
{
    Q_OBJECT
public:
    using TitleBarButton::TitleBarButton;

protected:
    void paintEvent(QPaintEvent *e) override;
};

class MaximizeButton : public TitleBarButton
{
    Q_OBJECT
public:
    explicit MaximizeButton(QWidget *parent = nullptr);

    void setMaxState(bool isMax);
    bool isMax() const { return _isMax; }

    struct Glyph
    {
        QRect front;                 // the maximise square, or the restore glyph's front window
        QList<QPointF> backOutline;  // empty for the maximise glyph
    };
    // Geometry in device pixels at device pixel ratio r.
    static Glyph glyphGeometry(bool isMax, qreal r);

protected:
    void paintEvent(QPaintEvent *e) override;

    bool _isMax = false;
};

class CloseButton : public SvgTitleBarButton
{
    Q_OBJECT
public:
    static constexpr QColor HOVER_BG_COLOR{232, 17, 35};
    static constexpr QColor PRESSED_BG_COLOR{241, 112, 122};
    static constexpr const char *ICON_PATH = ":/bezelle/close.svg";

    explicit CloseButton(QWidget *parent = nullptr);
};
