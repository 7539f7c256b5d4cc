/*
 * Runs the drawn title bar: clicks on the caption buttons drive the window, and the window's state
 * changes come back through an event filter to choose the maximise or restore glyph. A press on
 * the free part of the bar hands the drag to the platform's move service. The derived bars only
 * add layout, icon and title.
 */
#include "window_frame/titlebar/title_bar.h"

#include "window_frame/utils/window_utils.h"

#include <QMouseEvent>

TitleBarBase::TitleBarBase(QWidget *parent)
    : QWidget(parent)
    , minBtn(new MinimizeButton(this))
    , closeBtn(new CloseButton(this))
    , maxBtn(new MaximizeButton(this))
{
    _isDoubleClickEnabled = true;
    resize(INITIAL_WIDTH, HEIGHT);
    setFixedHeight(HEIGHT);

    // Minimise and close stay bound to the window the bar was made for.
    QWidget *win = window();
    connect(minBtn, &QAbstractButton::clicked, win, &QWidget::showMinimized);
    connect(maxBtn, &QAbstractButton::clicked, this, &TitleBarBase::toggleMaxState);
    connect(closeBtn, &QAbstractButton::clicked, win, &QWidget::close);
    win->installEventFilter(this);
}

bool TitleBarBase::eventFilter(QObject *obj, QEvent *e)
{
    // The event arrives after the state has changed, so isMaximized() is already the new value.
    // This also covers changes that did not come from the button. Returning false lets the window
    // handle the event as well.
    if (obj == window() && e->type() == QEvent::WindowStateChange) {
        maxBtn->setMaxState(window()->isMaximized());
        return false;
    }
    return QWidget::eventFilter(obj, e);
}

void TitleBarBase::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_isDoubleClickEnabled)
        return;
    toggleMaxState();
}

// The empty override keeps moves from reaching the parent, as QWidget's own handler would ignore
// them and pass them on.
void TitleBarBase::mouseMoveEvent(QMouseEvent *)
{
}

void TitleBarBase::mousePressEvent(QMouseEvent *e)
{
    if (!canDrag(e->position().toPoint()))
        return;
    bezelle::startSystemMove(window(), e->globalPosition().toPoint());
}

void TitleBarBase::toggleMaxState()
{
    QWidget *win = window();
    if (win->isMaximized())
        win->showNormal();
    else
        win->showMaximized();
}

// Assumes the visible buttons sit together at the right edge. A bar 800 wide with three buttons of
// 46 leaves 800 - 138 = 662, so x from 1 to 661 drags. Hidden buttons give their width back to the
// drag region.
bool TitleBarBase::_isDragRegion(const QPoint &pos) const
{
    int buttonsWidth = 0;
    const QList<TitleBarButton *> buttons = findChildren<TitleBarButton *>();
    for (const TitleBarButton *button : buttons) {
        if (button->isVisible())
            buttonsWidth += button->width();
    }
    return 0 < pos.x() && pos.x() < width() - buttonsWidth;
}

bool TitleBarBase::_hasButtonPressed() const
{
    const QList<TitleBarButton *> buttons = findChildren<TitleBarButton *>();
    return std::any_of(buttons.cbegin(), buttons.cend(), [](const TitleBarButton *b) { return b->isPressed(); });
}

bool TitleBarBase::canDrag(const QPoint &pos) const
{
    return _isDragRegion(pos) && !_hasButtonPressed();
}

void TitleBarBase::setDoubleClickEnabled(bool isEnabled)
{
    _isDoubleClickEnabled = isEnabled;
}

TitleBar::TitleBar(QWidget *parent)
    : TitleBarBase(parent)
    , hBoxLayout(new QHBoxLayout(this))
{
    hBoxLayout->setSpacing(0);
    hBoxLayout->setContentsMargins(0, 0, 0, 0);
    hBoxLayout->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // The stretch takes all spare width and so pushes the buttons to the right edge, which
    // _isDragRegion() relies on.
    hBoxLayout->addStretch(1);
    hBoxLayout->addWidget(minBtn, 0, Qt::AlignRight);
    hBoxLayout->addWidget(maxBtn, 0, Qt::AlignRight);
    hBoxLayout->addWidget(closeBtn, 0, Qt::AlignRight);
}

StandardTitleBar::StandardTitleBar(QWidget *parent)
    : TitleBar(parent)
    , iconLabel(new QLabel(this))
    , titleLabel(nullptr)
{
    iconLabel->setFixedSize(ICON_SIZE, ICON_SIZE);
    // Inserted ahead of the base layout's stretch: spacing at 0, icon at 1, title at 2. Changing
    // one index means checking the others.
    hBoxLayout->insertSpacing(0, 10);
    hBoxLayout->insertWidget(1, iconLabel, 0, Qt::AlignLeft);
    // setIcon has three overloads, so the one matching the signal must be named.
    connect(window(), &QWidget::windowIconChanged, this, qOverload<const QIcon &>(&StandardTitleBar::setIcon));

    titleLabel = new QLabel(this);
    hBoxLayout->insertWidget(2, titleLabel, 0, Qt::AlignLeft);
    titleLabel->setStyleSheet(QStringLiteral("\n"
                                             "            QLabel{\n"
                                             "                background: transparent;\n"
                                             "                font: 13px 'Segoe UI';\n"
                                             "                padding: 0 4px\n"
                                             "            }\n"
                                             "        "));
    // Connected only after titleLabel exists, because setTitle() uses it unchecked.
    connect(window(), &QWidget::windowTitleChanged, this, &StandardTitleBar::setTitle);
}

void StandardTitleBar::setTitle(const QString &title)
{
    titleLabel->setText(title);
    titleLabel->adjustSize();
}

void StandardTitleBar::setIcon(const QIcon &icon)
{
    // A null icon yields a null pixmap, which empties the label.
    iconLabel->setPixmap(icon.pixmap(ICON_SIZE, ICON_SIZE));
}
