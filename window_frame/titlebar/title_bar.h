#pragma once

#include "window_frame/titlebar/title_bar_buttons.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QWidget>

// Behaviour of the drawn title bar: its caption buttons, dragging the window from
// the free part of the bar, double-click maximise and following the window state.
class TitleBarBase : public QWidget
{
    Q_OBJECT
public:
    static constexpr int HEIGHT = 32;
    static constexpr int INITIAL_WIDTH = 200;

    explicit TitleBarBase(QWidget *parent);

    bool canDrag(const QPoint &pos) const;
    void setDoubleClickEnabled(bool isEnabled);
    bool isDoubleClickEnabled() const { return _isDoubleClickEnabled; }

    bool eventFilter(QObject *obj, QEvent *e) override;

    MinimizeButton *minBtn;
    CloseButton *closeBtn;
    MaximizeButton *maxBtn;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

    bool _isDragRegion(const QPoint &pos) const;
    bool _hasButtonPressed() const;

    bool _isDoubleClickEnabled = true;

private:
    void toggleMaxState();
};

class TitleBar : public TitleBarBase
{
    Q_OBJECT
public:
    explicit TitleBar(QWidget *parent);

    QHBoxLayout *hBoxLayout;
};

// A title bar that also shows the window's icon and title.
class StandardTitleBar : public TitleBar
{
    Q_OBJECT
public:
    static constexpr int ICON_SIZE = 20;

    explicit StandardTitleBar(QWidget *parent);

    void setTitle(const QString &title);
    void setIcon(const QIcon &icon);
    void setIcon(const QPixmap &pixmap) { setIcon(QIcon(pixmap)); }
    void setIcon(const QString &path) { setIcon(QIcon(path)); }

    QLabel *iconLabel;
    QLabel *titleLabel;
};
