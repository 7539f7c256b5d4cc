/*
 * Turns Qt windows into frameless ones and keeps their drawn title bar and the native buttons in
 * step with the window. Each window class runs _initFrameless from its own constructor; that
 * creates the effect object and the bar, looks up the native window and hides its chrome. Later
 * resize events widen the bar, while state changes re-apply the recorded button visibility. The
 * native window pointer may be null, in which case the native steps are skipped and the Qt side
 * still works.
 */
#include "window_frame/linux/frameless_window.h"

#include "window_frame/utils/native_utils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>

#include <cmath>

namespace bezelle {

MacFramelessWindowBase::MacFramelessWindowBase(QWidget *window)
    : m_window(window)
{
    _isSystemButtonVisible = false;
}

MacFramelessWindowBase::~MacFramelessWindowBase() = default;

void MacFramelessWindowBase::_initFrameless()
{
    windowEffect = std::make_unique<MacWindowEffect>(m_window);
    if (qobject_cast<AcrylicWindow *>(m_window))
        windowEffect->setAcrylicEffect(m_window->winId());
    titleBar = new TitleBar(m_window);
    _isResizeEnabled = true;
    updateFrameless();
    m_window->resize(INITIAL_SIZE, INITIAL_SIZE);
    // The bar overlaps the content area, so it has to be on top of its siblings to be seen and to
    // get the mouse.
    titleBar->raise();
}

// Asking for winId creates the native window if there is none yet. The pointer found here is
// cached for the other methods, so this must run again when the window gets a new native window.
void MacFramelessWindowBase::updateFrameless()
{
    m_nsWindow = getNSWindow(m_window->winId());
    _hideSystemTitleBar();
}

void MacFramelessWindowBase::_hideSystemTitleBar()
{
    if (!m_nsWindow)
        return;
    // The bit is added to the mask already there, so the window's other style bits survive.
    m_nsWindow->setStyleMask(m_nsWindow->styleMask() | StyleMask::FULL_SIZE_CONTENT_VIEW);
    m_nsWindow->setTitlebarAppearsTransparent(true);
    m_nsWindow->setMovableByWindowBackground(false);
    m_nsWindow->setMovable(false);
    m_nsWindow->setTitleVisibility(TitleVisibility::HIDDEN);
    setSystemTitleBarButtonVisible(false);
}

void MacFramelessWindowBase::setTitleBar(TitleBar *bar)
{
    // Deleting the bar in use (or nothing) would leave the window without one.
    if (!bar || bar == titleBar)
        return;
    // Entries turn null once their bar has really been deleted; dropping them keeps the list from
    // growing with every replacement.
    m_retiredBars.removeAll(nullptr);
    // A bar this window replaced earlier is still waiting for its deletion:
    // taking it back cancels that, or the window would be left without a bar.
    const bool takenBack = m_retiredBars.removeAll(bar) > 0;
    if (takenBack)
        QCoreApplication::removePostedEvents(bar, QEvent::DeferredDelete);
    if (titleBar) {
        // Deletion waits for the event loop, so the old bar is hidden now to keep it from showing
        // beside the new one, and remembered in case it is taken back before then.
        titleBar->deleteLater();
        titleBar->hide();
        m_retiredBars.append(titleBar);
    }
    titleBar = bar;
    bar->setParent(m_window);
    bar->raise();
    if (takenBack)
        bar->show(); // it was hidden when it was replaced
}

void MacFramelessWindowBase::setResizeEnabled(bool isEnabled)
{
    _isResizeEnabled = isEnabled;
}

bool MacFramelessWindowBase::isSystemButtonVisible() const
{
    return _isSystemButtonVisible;
}

void MacFramelessWindowBase::setSystemTitleBarButtonVisible(bool isVisible)
{
    // Recorded before the null check, so that a later call can apply the wish once a native window
    // is known.
    _isSystemButtonVisible = isVisible;
    if (!m_nsWindow)
        return;
    m_nsWindow->setShowsToolbarButton(isVisible);
    for (StandardWindowButton which : {StandardWindowButton::CLOSE, StandardWindowButton::ZOOM,
                                       StandardWindowButton::MINIATURIZE}) {
        if (NativeWindowButton *button = m_nsWindow->standardWindowButton(which))
            button->setHidden(!isVisible);
    }
    if (isVisible)
        _updateSystemButtonRect();
}

// Centres the minimise button in systemTitleBarRect and sets the other two at their existing
// spacing on either side. Take a title bar 28 high, buttons 14 by 16 and a spacing of 20: the
// rectangle is 75 by 28, its integer centre (37, 13), and flippedY 28 - 13 = 15. The minimise
// button goes to (37 - 7, 15 - 8) = (30, 7), close to x 10 and zoom to x 50. Since the spacing is
// measured from the current frames, repeated calls give the same layout.
void MacFramelessWindowBase::_updateSystemButtonRect()
{
    if (!isSystemButtonVisible() || !m_nsWindow)
        return;
    NativeWindowButton *leftButton = m_nsWindow->standardWindowButton(StandardWindowButton::CLOSE);
    NativeWindowButton *midButton = m_nsWindow->standardWindowButton(StandardWindowButton::MINIATURIZE);
    NativeWindowButton *rightButton = m_nsWindow->standardWindowButton(StandardWindowButton::ZOOM);
    if (!leftButton || !midButton || !rightButton)
        return;

    const double titlebarHeight = rightButton->superviewFrame().size.height;
    const double spacing = midButton->frame().origin.x - leftButton->frame().origin.x;
    const double width = midButton->frame().size.width;
    const double height = midButton->frame().size.height;

    const std::optional<NativeRect> content = m_nsWindow->contentViewFrame();
    const NativeSize viewSize = content ? content->size : m_nsWindow->frame().size;

    const QPoint center = systemTitleBarRect(QSize(int(viewSize.width), int(titlebarHeight))).center();
    // Native views count y upwards from their bottom edge.
    const int flippedY = int(titlebarHeight - center.y());

    const NativePoint centerOrigin{center.x() - std::floor(width / 2), flippedY - std::floor(height / 2)};
    midButton->setFrameOrigin(centerOrigin);
    leftButton->setFrameOrigin({centerOrigin.x - spacing, centerOrigin.y});
    rightButton->setFrameOrigin({centerOrigin.x + spacing, centerOrigin.y});
}

QRect MacFramelessWindowBase::systemTitleBarRect(const QSize &size) const
{
    return QRect(0, 0, 75, size.height());
}

void MacFramelessWindowBase::resizeEvent(QResizeEvent *)
{
    if (titleBar)
        titleBar->resize(m_window->width(), titleBar->height());
}

void MacFramelessWindowBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        setSystemTitleBarButtonVisible(isSystemButtonVisible());
}

} // namespace bezelle

MacFramelessWindow::MacFramelessWindow(QWidget *parent)
    : FramelessWindowHost(parent)
{
    _initFrameless();
}

// A virtual call made while this class is being constructed cannot reach a subclass's override, so
// this constructor leaves the set-up to the subclass, which must call _initFrameless itself.
MacFramelessWindow::MacFramelessWindow(QWidget *parent, DeferInit)
    : FramelessWindowHost(parent)
{
}

AcrylicWindow::AcrylicWindow(QWidget *parent)
    : MacFramelessWindow(parent, DeferInit{})
{
    _initFrameless();
}

void AcrylicWindow::_initFrameless()
{
    // Must come first: it creates windowEffect, which is used below.
    MacFramelessWindowBase::_initFrameless();
    setAttribute(Qt::WA_TranslucentBackground);
    windowEffect->setAcrylicEffect(winId());
    setStyleSheet(QStringLiteral("background: transparent"));
}

MacFramelessMainWindow::MacFramelessMainWindow(QWidget *parent)
    : FramelessWindowHost(parent)
{
    _initFrameless();
}

MacFramelessDialog::MacFramelessDialog(QWidget *parent)
    : FramelessWindowHost(parent)
{
    _initFrameless();
    // These settings belong to the bar that _initFrameless has just made; a bar installed later
    // through setTitleBar does not inherit them.
    titleBar->minBtn->hide();
    titleBar->maxBtn->hide();
    titleBar->setDoubleClickEnabled(false);
}
