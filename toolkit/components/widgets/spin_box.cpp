/*
 * Holds the parts of the spin boxes that need no template: chevron icons, step buttons, the
 * compact form's flyout content, and two event filters. StepRepeatFollower watches step buttons
 * and sets their auto-repeat just before a press is handled. SpinFlyoutInput watches the open
 * pop-up, sends its keys to the field and passes outside presses on to what lies beneath.
 * keepClearOfBarBand moves a flyout that already has its place, so it must run after the flyout is
 * shown.
 */
#include "toolkit/components/widgets/spin_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "toolkit/base/config.h"
#include "toolkit/components/widgets/info_bar.h"

namespace lumetta {

// The address is the identity: buttons keep a pointer to these objects, and copying is deleted.
const SpinIcon SpinIcon::UP("UP", "Up");
const SpinIcon SpinIcon::DOWN("DOWN", "Down");

QString SpinIcon::path(Theme theme) const
{
    return QStringLiteral(":/lumetta/images/spin_box/") + value() + QLatin1Char('_') + getIconColor(theme)
        + QStringLiteral(".svg");
}

const QList<const SpinIcon *> &SpinIcon::members()
{
    static const QList<const SpinIcon *> all = {&UP, &DOWN};
    return all;
}

// Searches upwards from the opener's parent and takes the nearest page with a band; without one,
// or with an empty one, the flyout stays put.
void keepClearOfBarBand(QWidget *flyout, const QWidget *body, const QWidget *opener)
{
    const InfoBarArea *band = nullptr;
    for (const QWidget *page = opener->parentWidget(); page && !band; page = page->parentWidget())
        band = InfoBarArea::of(page);
    if (!band || band->height() == 0)
        return;
    const QRect bandAt(band->host()->mapToGlobal(band->geometry().topLeft()), band->geometry().size());
    // The body's rectangle, not the window's, since the window may be larger than what it draws.
    // Both rectangles are in global coordinates, as the comparison needs.
    const QRect drawn(flyout->pos() + body->mapTo(flyout, QPoint()), body->size());
    if (!drawn.intersects(bandAt))
        return;
    // Up, not down: the band stands at the foot of the page.
    const int top = opener->screen() ? opener->screen()->availableGeometry().top() : 0;
    // QRect::bottom is the last row inside, hence the + 1: a body ending at row 519 over a band
    // starting at 500 moves up 20 and ends at 499. The screen's top limits the move, even if some
    // overlap remains.
    flyout->move(flyout->x(), std::max(top, flyout->y() - (drawn.bottom() - bandAt.top() + 1)));
}

// Owned by the box, so callers need not keep the pointer.
StepRepeatFollower::StepRepeatFollower(QAbstractSpinBox *box, const QList<QAbstractButton *> &buttons)
    : QObject(box)
    , m_box(box)
{
    for (QAbstractButton *button : buttons)
        button->installEventFilter(this);
}

bool StepRepeatFollower::eventFilter(QObject *obj, QEvent *e)
{
    // Before the button's own handling, which starts its repeat timer.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        if (auto *button = qobject_cast<QAbstractButton *>(obj))
            button->setAutoRepeat(m_box->isAccelerated());
    }
    // Never consumes the event; the button still has to act on the press.
    return false;
}

SpinFlyoutInput::SpinFlyoutInput(QAbstractSpinBox *box, QWidget *flyout, QWidget *opener)
    : QObject(box)
    , m_box(box)
    , m_opener(opener)
{
    flyout->installEventFilter(this);
}

// The filter is installed on the flyout alone, so the cast holds. Events other than keys and mouse
// presses pass untouched.
bool SpinFlyoutInput::eventFilter(QObject *obj, QEvent *e)
{
    auto *flyout = static_cast<QWidget *>(obj);
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
        return _key(flyout, e);
    if (e->type() == QEvent::MouseButtonPress)
        return _pressOutside(flyout, static_cast<QMouseEvent *>(e));
    return false;
}

// Returning false leaves the key to the pop-up, as for Escape; true means the field has had it.
// Releases are forwarded like presses, except for Tab and Backtab, where only the press closes the
// pop-up and moves the focus.
bool SpinFlyoutInput::_key(QWidget *flyout, QEvent *e)
{
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key == Qt::Key_Escape)
        return false;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (e->type() == QEvent::KeyRelease)
            return false;
        // Closed first: the field moves the focus on only once the pop-up is gone.
        flyout->close();
    }
    QCoreApplication::sendEvent(m_box, e);
    return true;
}

// Returns true for each press outside, delivered onwards or not, so the pop-up does not handle it
// again.
bool SpinFlyoutInput::_pressOutside(QWidget *flyout, const QMouseEvent *press)
{
    if (flyout->rect().contains(press->position().toPoint()))
        return false;
    // Told at the close: Qt's own replay, where it would come, must not
    // deliver the press a second time.
    flyout->setAttribute(Qt::WA_NoMouseReplay);
    flyout->close();
    // Reset because the same flyout is opened again later.
    flyout->setAttribute(Qt::WA_NoMouseReplay, false);
    // Looked up after the close, so that the pop-up is no longer in the way.
    QWidget *target = QApplication::widgetAt(press->globalPosition().toPoint());
    // Passing the press to the opener would open the flyout again at once.
    if (!target || target == m_opener || m_opener->isAncestorOf(target))
        return true;
    // A posted press must respect a modal dialog: widgets outside it get nothing.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != target && !modal->isAncestorOf(target))
        return true;
    QWindow *window = target->window()->windowHandle();
    if (!window)
        return true;
    // To the window, as the window system's own press comes: the widget
    // under the pointer gets it and, as for a click, the focus.
    const QPointF local = window->mapFromGlobal(press->globalPosition());
    // A new event, because the queue takes ownership and delivers it after this handler has
    // returned, when the original may be gone.
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, local, local, press->globalPosition(),
                                                        press->button(), press->buttons(), press->modifiers(),
                                                        press->pointingDevice()));
    return true;
}

} // namespace lumetta

// ---------------------------------------------------------------- step buttons

SpinButton::SpinButton(const lumetta::SpinIcon &icon, QWidget *parent) : QToolButton(parent), _icon(&icon)
{
    setFixedSize(31, 23);
    setIconSize(QSize(10, 10));
    lumetta::SorvelStyleSheet::SPIN_BOX.apply(this);
    // The field takes the keys; its step buttons are for the mouse.
    setFocusPolicy(Qt::NoFocus);
}

void SpinButton::mousePressEvent(QMouseEvent *e)
{
    // Set before the base call, so a repaint or a slot it triggers already sees the new state.
    isPressed = true;
    QToolButton::mousePressEvent(e);
}

void SpinButton::mouseReleaseEvent(QMouseEvent *e)
{
    isPressed = false;
    QToolButton::mouseReleaseEvent(e);
}

void SpinButton::paintEvent(QPaintEvent *e)
{
    // The base paints the button first and the chevron goes on top. Disabled wins over pressed.
    // Across, the icon is centred: 10 + 11 + 10 = 31.
    QToolButton::paintEvent(e);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    else if (isPressed)
        painter.setOpacity(kPressedOpacity);
    _icon->render(&painter, QRectF(10, 6.5, 11, 11));
}

CompactSpinButton::CompactSpinButton(QWidget *parent) : QToolButton(parent)
{
    setFixedSize(26, 33);
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::NoFocus);
}

// The base is not called, so only the chevrons appear. At 26 by 33, x is 8 and half is 16.5: the
// upper one spans 8.5 to 17.5, the lower 16.5 to 25.5, overlapping by one pixel.
void CompactSpinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    const qreal x = (width() - 10) / 2.0;
    const qreal half = height() / 2.0;
    lumetta::SpinIcon::UP.render(&painter, QRectF(x, half - 8, 9, 9));
    lumetta::SpinIcon::DOWN.render(&painter, QRectF(x, half, 9, 9));
}

// ---------------------------------------------------------------- flyout view

SpinFlyoutView::SpinFlyoutView(QWidget *parent)
    : FlyoutViewBase(parent),
      upButton(new TransparentToolButton(lumetta::SpinIcon::UP, this)),
      downButton(new TransparentToolButton(lumetta::SpinIcon::DOWN, this)),
      vBoxLayout(new QVBoxLayout(this))
{
    for (TransparentToolButton *button : {upButton, downButton}) {
        button->setFixedSize(36, 36);
        button->setIconSize(QSize(13, 13));
        // Focus here would keep Tab inside the pop-up for good.
        button->setFocusPolicy(Qt::NoFocus);
    }
    // With two 36 px buttons and no spacing, the layout comes to 48 by 84.
    vBoxLayout->setContentsMargins(6, 6, 6, 6);
    vBoxLayout->setSpacing(0);
    vBoxLayout->addWidget(upButton);
    vBoxLayout->addWidget(downButton);
}

void SpinFlyoutView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    const bool dark = lumetta::isDarkTheme();
    painter.setBrush(dark ? QColor(46, 46, 46) : QColor(249, 249, 249));
    painter.setPen(dark ? QColor(0, 0, 0, 51) : QColor(0, 0, 0, 15));
    // The inset keeps the one-pixel border inside the widget.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 8, 8);
}
