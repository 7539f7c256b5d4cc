#pragma once

#include "window_frame/linux/native_interfaces.h"
#include "window_frame/linux/window_effect.h"
#include "window_frame/titlebar/title_bar.h"

#include <QDialog>
#include <QMainWindow>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <type_traits>

namespace bezelle {

// Makes a top-level window draw its content over the whole frame with a drawn
// title bar across its top. Not a widget: each window class below derives from a
// Qt window class first and from this base second, and hands it its Qt side.
class MacFramelessWindowBase
{
public:
    static constexpr int INITIAL_SIZE = 500;

    virtual ~MacFramelessWindowBase();

    void updateFrameless();
    // A null bar, or the bar already installed, changes nothing.
    virtual void setTitleBar(TitleBar *titleBar);
    void setResizeEnabled(bool isEnabled);
    bool isResizeEnabled() const { return _isResizeEnabled; }
    bool isSystemButtonVisible() const;
    void setSystemTitleBarButtonVisible(bool isVisible);
    // Rectangle in the native title-bar view whose centre the minimise button takes.
    virtual QRect systemTitleBarRect(const QSize &size) const;

    void resizeEvent(QResizeEvent *e);
    void changeEvent(QEvent *event);

    NativeWindow *nativeWindow() const { return m_nsWindow; }

    std::unique_ptr<MacWindowEffect> windowEffect;
    QPointer<TitleBar> titleBar;

protected:
    explicit MacFramelessWindowBase(QWidget *window);

    virtual void _initFrameless();
    void _hideSystemTitleBar();
    void _updateSystemButtonRect();

    bool _isSystemButtonVisible = false;
    bool _isResizeEnabled = true;

private:
    QWidget *m_window;
    NativeWindow *m_nsWindow = nullptr;
    // Bars this window replaced and handed to deleteLater: one of them may still be taken back.
    QList<QPointer<TitleBar>> m_retiredBars;
};

// The Qt side of a frameless window of the Qt class QtWindow, which the base
// comes second to: its resize, change and paint handlers feed the base.
template <typename QtWindow>
class FramelessWindowHost : public QtWindow, public MacFramelessWindowBase
{
protected:
    explicit FramelessWindowHost(QWidget *parent)
        : QtWindow(parent)
        , MacFramelessWindowBase(this)
    {
    }

    void resizeEvent(QResizeEvent *e) override
    {
        // Only a main window lays out its own children first; the others just widen the bar.
        if constexpr (std::is_base_of_v<QMainWindow, QtWindow>)
            QtWindow::resizeEvent(e);
        MacFramelessWindowBase::resizeEvent(e);
    }

    void changeEvent(QEvent *e) override
    {
        // Qt's own handling (repaint on style, font and palette changes) is kept.
        QtWindow::changeEvent(e);
        MacFramelessWindowBase::changeEvent(e);
    }

    void paintEvent(QPaintEvent *e) override
    {
        QtWindow::paintEvent(e);
        setSystemTitleBarButtonVisible(isSystemButtonVisible());
    }
};

} // namespace bezelle

class MacFramelessWindow : public bezelle::FramelessWindowHost<QWidget>
{
    Q_OBJECT
public:
    explicit MacFramelessWindow(QWidget *parent = nullptr);

    using MacFramelessWindowBase::setTitleBar;

protected:
    struct DeferInit {};
    // For subclasses whose own set-up must run instead of the base one.
    MacFramelessWindow(QWidget *parent, DeferInit);
};

class AcrylicWindow : public MacFramelessWindow
{
    Q_OBJECT
public:
    explicit AcrylicWindow(QWidget *parent = nullptr);

protected:
    void _initFrameless() override;
};

class MacFramelessMainWindow : public bezelle::FramelessWindowHost<QMainWindow>
{
    Q_OBJECT
public:
    explicit MacFramelessMainWindow(QWidget *parent = nullptr);
};

class MacFramelessDialog : public bezelle::FramelessWindowHost<QDialog>
{
    Q_OBJECT
public:
    explicit MacFramelessDialog(QWidget *parent = nullptr);
};
