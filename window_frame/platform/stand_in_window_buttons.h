#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

// Stand-ins for the standard close, minimise and zoom buttons that this
// window system does not draw for a frameless window: coloured discs whose
// glyphs (x, -, +) show while the pointer is over the group.
class StandInWindowButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { CLOSE, MINIATURIZE, ZOOM };

    static constexpr int WIDTH = 14;
    static constexpr int HEIGHT = 16;
    static constexpr int DISC_DIAMETER = 12;
    static constexpr QColor CLOSE_COLOR{255, 95, 87};
    static constexpr QColor MINIATURIZE_COLOR{254, 188, 46};
    static constexpr QColor ZOOM_COLOR{40, 200, 64};
    static constexpr QColor GLYPH_COLOR{0, 0, 0, 150};

    StandInWindowButton(Kind kind, QWidget *parent);

    Kind kind() const { return m_kind; }
    QColor discColor() const;
    bool showsGlyph() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Kind m_kind;
};

// The strip across the top of the window that holds the stand-in buttons. Only
// the buttons take the pointer: the rest of the strip lets presses through to
// the drawn title bar below it.
class StandInButtonStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int HEIGHT = 28;

    explicit StandInButtonStrip(QWidget *window);

    StandInWindowButton *button(StandInWindowButton::Kind kind) const;
    // Clips the strip to its visible buttons; hides it when none is visible.
    void updateMask();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void onButtonClicked(StandInWindowButton::Kind kind);

    StandInWindowButton *m_close;
    StandInWindowButton *m_miniaturize;
    StandInWindowButton *m_zoom;
};
