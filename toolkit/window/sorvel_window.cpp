/*
 * Builds the main windows around one page stack, together with their title bars. Registering a
 * page adds it to the stack and asks the window style's navigation for an item whose click handler
 * leads to switchTo. The stack's currentChanged signal then drives _onCurrentInterfaceChanged,
 * which selects the item, records the key in the router and restyles the stack. The page's object
 * name is the key that ties these together, so it must be set before registration and stay the
 * same until removal.
 */
#include "toolkit/window/sorvel_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <stdexcept>

#include "toolkit/base/config.h"
#include "toolkit/common/router.h"
#include "toolkit/common/style_sheet.h"

// ---------------------------------------------------------------- window base

SorvelWindowBase::SorvelWindowBase(QWidget *parent)
    : BackgroundAnimationWidget(parent), hBoxLayout(new QHBoxLayout(this)), stackedWidget(new StackedWidget(this))
{
    hBoxLayout->setSpacing(0);
    hBoxLayout->setContentsMargins(0, 0, 0, 0);

    lumetta::SorvelStyleSheet::SORVEL_WINDOW.apply(stackedWidget);

    setMicaEffectEnabled(true);
    // Runs before a style's constructor calls setTitleBar, which asks isSystemButtonVisible
    // whether to hide the bar's drawn buttons.
    setSystemTitleBarButtonVisible(true);

    connect(&lumetta::qconfig(), &lumetta::QConfig::themeChangedFinished, this,
            &SorvelWindowBase::_onThemeChangedFinished);
}

void SorvelWindowBase::addSubInterface(QWidget *, const lumetta::IconValue &, const QString &,
                                       lumetta::NavigationItemPosition)
{
    // Not virtual: a call through a SorvelWindowBase pointer ends here even for a SorvelWindow,
    // whose own version hides this one instead of overriding it.
    throw lumetta::NotImplementedError();
}

void SorvelWindowBase::removeInterface(QWidget *, bool)
{
    throw lumetta::NotImplementedError();
}

void SorvelWindowBase::switchTo(QWidget *interface)
{
    // Only the stack is told; navigation and history follow from its currentChanged signal.
    stackedWidget->setCurrentWidget(interface, false);
}

void SorvelWindowBase::_onCurrentInterfaceChanged(int index)
{
    // An emptied stack reports -1: there is no page to select or record.
    QWidget *page = index >= 0 ? stackedWidget->widget(index) : nullptr;
    if (!page)
        return;

    const QString routeKey = page->objectName();
    // Taken from the page and not from the click, so a switch made in code moves the selection
    // too.
    _setCurrentNavigationItem(routeKey);
    lumetta::qrouter().push(stackedWidget, routeKey);
    _updateStackedBackground();
}

void SorvelWindowBase::_updateStackedBackground()
{
    const QWidget *page = stackedWidget->currentWidget();
    // _registerInterface puts this property on the page. The stack's own, while unset, reads as
    // false below: a first page registered with isTransparent false changes nothing, while moving
    // from it to a page registered with true restyles the stack.
    const QVariant isTransparent = page ? page->property("isStackedTransparent") : QVariant();

    // A page without the property never matches, so the stack loses its own
    // and is restyled with border and background. Truth values are compared:
    // QVariant's == would also call a bool equal to an int or a string.
    if (isTransparent.isValid() && stackedWidget->property("isTransparent").toBool() == isTransparent.toBool())
        return;

    stackedWidget->setProperty("isTransparent", isTransparent.isValid() ? QVariant(isTransparent.toBool()) : QVariant());
    // Changing a dynamic property does not make Qt evaluate style sheet rules again; setting the
    // style does.
    stackedWidget->setStyle(QApplication::style());
}

void SorvelWindowBase::_setCurrentNavigationItem(const QString &)
{
}

lumetta::NavigationClickHandler SorvelWindowBase::_showInterfaceHandler(QWidget *interface)
{
    // The page may leave the stack (and be deleted) while its item lives on.
    const QPointer<QWidget> page(interface);
    // The pointer turns null for a deleted page; indexOf gives -1 for one that was removed but
    // kept alive. The window itself is captured as a plain pointer, so the handler must not be
    // called after the window is gone.
    return [this, page] {
        if (page && stackedWidget->indexOf(page) >= 0)
            switchTo(page);
    };
}

void SorvelWindowBase::_adoptFirstInterface(const QString &routeKey)
{
    // Connected after the first page was added, so what the stack reported during that addition
    // went unheard and the item is selected by hand below. A stack that is emptied and filled
    // again comes through here once more; without the unique connection each change would then be
    // handled twice.
    connect(stackedWidget, &StackedWidget::currentChanged, this, &SorvelWindowBase::_onCurrentInterfaceChanged,
            Qt::UniqueConnection);
    _setCurrentNavigationItem(routeKey);
    lumetta::qrouter().setDefaultRouteKey(stackedWidget, routeKey);
}

void SorvelWindowBase::_dropInterface(QWidget *interface, bool isDelete)
{
    stackedWidget->removeWidget(interface);
    interface->hide();
    // Deletion waits for the event loop, so a page may ask for its own removal from one of its
    // slots.
    if (isDelete)
        interface->deleteLater();
}

void SorvelWindowBase::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    _lightBackgroundColor = light;
    _darkBackgroundColor = dark;
    // Comes after both assignments because _normalBackgroundColor picks its result from these two
    // members.
    _updateBackgroundColor();
}

QColor SorvelWindowBase::_normalBackgroundColor() const
{
    if (isMicaEffectEnabled())
        return QColor(0, 0, 0, 0);
    return lumetta::isDarkTheme() ? _darkBackgroundColor : _lightBackgroundColor;
}

void SorvelWindowBase::_onThemeChangedFinished()
{
    if (isMicaEffectEnabled())
        windowEffect->setMicaEffect(winId(), lumetta::isDarkTheme());
}

void SorvelWindowBase::paintEvent(QPaintEvent *e)
{
    BackgroundAnimationWidget::paintEvent(e);

    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // The mix-in's current colour, not _normalBackgroundColor directly, so a running colour
    // animation shows. Without a pen the fill covers exactly the window's rectangle; child widgets
    // are painted afterwards, on top of it.
    painter.setBrush(backgroundColor());
    painter.drawRect(rect());
}

void SorvelWindowBase::setMicaEffectEnabled(bool)
{
}

QRect SorvelWindowBase::systemTitleBarRect(const QSize &size) const
{
    // For a size 1000 wide the strip starts at x 925 and y 9, or at y 0 in full screen.
    const int y = isFullScreen() ? 0 : SYSTEM_BUTTON_STRIP_TOP;
    return QRect(size.width() - SYSTEM_BUTTON_STRIP_WIDTH, y, SYSTEM_BUTTON_STRIP_WIDTH, size.height());
}

void SorvelWindowBase::setTitleBar(TitleBar *bar)
{
    BackgroundAnimationWidget::setTitleBar(bar);
    // Goes on only when the base has really installed this bar.
    if (!bar || titleBar != bar || !isSystemButtonVisible())
        return;

    // The window buttons stand where the drawn ones would.
    bar->minBtn->hide();
    bar->maxBtn->hide();
    bar->closeBtn->hide();
}

// ---------------------------------------------------------------- title bars

namespace {

constexpr int kTitleBarIconSize = SorvelTitleBar::ICON_SIZE;

void showTitle(QLabel *label, const QString &title)
{
    label->setText(title);
    label->adjustSize();
}

void showIcon(QLabel *label, const QIcon &icon)
{
    // QIcon may return a pixmap smaller than asked for, but not a larger one; a null icon clears
    // the label.
    label->setPixmap(icon.pixmap(kTitleBarIconSize, kTitleBarIconSize));
}

} // namespace

SorvelTitleBar::SorvelTitleBar(QWidget *parent)
    : TitleBar(parent), iconLabel(nullptr), titleLabel(nullptr), vBoxLayout(nullptr), buttonLayout(nullptr)
{
    setFixedHeight(HEIGHT);
    // Leaving the layout does not change the buttons' parent. They are added again below, in a row
    // that the stretch under it holds at the top edge.
    hBoxLayout->removeWidget(minBtn);
    hBoxLayout->removeWidget(maxBtn);
    hBoxLayout->removeWidget(closeBtn);

    iconLabel = new QLabel(this);
    iconLabel->setFixedSize(ICON_SIZE, ICON_SIZE);
    hBoxLayout->insertWidget(0, iconLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // window() is resolved once, here: the parent must already belong to the final window. Built
    // without a parent, the bar would listen to itself.
    connect(window(), &QWidget::windowIconChanged, this, qOverload<const QIcon &>(&SorvelTitleBar::setIcon));

    titleLabel = new QLabel(this);
    hBoxLayout->insertWidget(1, titleLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // Named before the style sheet is applied, so that rules selecting by object name can match.
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    connect(window(), &QWidget::windowTitleChanged, this, &SorvelTitleBar::setTitle);

    vBoxLayout = new QVBoxLayout();
    buttonLayout = new QHBoxLayout();
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setAlignment(Qt::AlignTop);
    buttonLayout->addWidget(minBtn);
    buttonLayout->addWidget(maxBtn);
    buttonLayout->addWidget(closeBtn);
    vBoxLayout->addLayout(buttonLayout);
    vBoxLayout->addStretch(1);
    hBoxLayout->addLayout(vBoxLayout, 0);

    lumetta::SorvelStyleSheet::SORVEL_WINDOW.apply(this);
}

void SorvelTitleBar::setTitle(const QString &title)
{
    showTitle(titleLabel, title);
}

void SorvelTitleBar::setIcon(const QIcon &icon)
{
    showIcon(iconLabel, icon);
}

MSSorvelTitleBar::MSSorvelTitleBar(QWidget *parent) : SorvelTitleBar(parent)
{
    hBoxLayout->insertSpacing(0, LEFT_SPACING);
    // The first spacing has moved the icon to index 1 and the title to 2, so index 2 falls between
    // them. Swapping the two calls would need other indices.
    hBoxLayout->insertSpacing(2, ICON_TITLE_SPACING);
}

SplitTitleBar::SplitTitleBar(QWidget *parent) : TitleBar(parent), iconLabel(nullptr), titleLabel(nullptr)
{
    iconLabel = new QLabel(this);
    iconLabel->setFixedSize(kTitleBarIconSize, kTitleBarIconSize);
    // Spacing counts as a layout item: it takes index 0, the icon 1 and the title 2.
    hBoxLayout->insertSpacing(0, LEFT_SPACING);
    hBoxLayout->insertWidget(1, iconLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    connect(window(), &QWidget::windowIconChanged, this, qOverload<const QIcon &>(&SplitTitleBar::setIcon));

    titleLabel = new QLabel(this);
    hBoxLayout->insertWidget(2, titleLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    connect(window(), &QWidget::windowTitleChanged, this, &SplitTitleBar::setTitle);

    lumetta::SorvelStyleSheet::SORVEL_WINDOW.apply(this);
}

void SplitTitleBar::setTitle(const QString &title)
{
    showTitle(titleLabel, title);
}

void SplitTitleBar::setIcon(const QIcon &icon)
{
    showIcon(iconLabel, icon);
}

// ---------------------------------------------------------------- registration

namespace {

// Checked before a registration changes anything.
void requireObjectName(const QWidget *widget, const char *argument)
{
    // The widget must not be null. An empty name would become an empty route key, which several
    // unnamed pages would share.
    if (widget->objectName().isEmpty())
        throw std::invalid_argument(std::string("The object name of `") + argument + "` can't be empty string.");
}

} // namespace

// ---------------------------------------------------------------- panel style

SorvelWindow::SorvelWindow(QWidget *parent)
    : SorvelWindowBase(parent), navigationInterface(nullptr), widgetLayout(nullptr)
{
    setTitleBar(new SorvelTitleBar(this));
    navigationInterface = new NavigationInterface(this, true, true);
    widgetLayout = new QHBoxLayout();

    hBoxLayout->addWidget(navigationInterface);
    hBoxLayout->addLayout(widgetLayout);
    hBoxLayout->setStretchFactor(widgetLayout, 1);

    widgetLayout->addWidget(stackedWidget);
    // Only the pages are pushed down by the bar's 48 px; the navigation, placed directly in
    // hBoxLayout, reaches the top edge.
    widgetLayout->setContentsMargins(0, SorvelTitleBar::HEIGHT, 0, 0);

    _raiseTitleBarOnDisplayModeChange();
    // The navigation was created after the bar and so lies above it until the bar is raised.
    titleBar->raise();
}

void SorvelWindow::_raiseTitleBarOnDisplayModeChange()
{
    // Bound to the bar itself: a replaced bar takes its connection with it.
    connect(navigationInterface, &NavigationInterface::displayModeChanged, titleBar.data(), &QWidget::raise);
}

NavigationTreeWidget *SorvelWindow::addSubInterface(QWidget *interface, const lumetta::IconValue &icon,
                                                    const QString &text, lumetta::NavigationItemPosition position,
                                                    QWidget *parent, bool isTransparent)
{
    requireObjectName(interface, "interface");
    if (parent)
        requireObjectName(parent, "parent");

    // An empty key can only mean that there is no parent, since unnamed parents were refused
    // above.
    const QString parentRouteKey = parent ? parent->objectName() : QString();
    // Capturing by reference works because _registerInterface calls the lambda before returning
    // and does not keep it.
    return _registerInterface(interface, isTransparent,
                              [&](const QString &routeKey, const lumetta::NavigationClickHandler &onClick) {
                                  return navigationInterface->addItem(routeKey, icon, text, onClick, true, position,
                                                                      text, parentRouteKey);
                              });
}

void SorvelWindow::removeInterface(QWidget *interface, bool isDelete)
{
    // The item goes before the page: if the stack then changes its current page, the selection
    // moves to that page's item with the old one already gone.
    navigationInterface->removeWidget(interface->objectName());
    _dropInterface(interface, isDelete);
}

void SorvelWindow::resizeEvent(QResizeEvent *)
{
    // A resize can arrive while no bar is installed. At a width of 1000 the bar runs from x 46 and
    // is 954 wide.
    if (titleBar) {
        titleBar->move(TITLE_BAR_LEFT, 0);
        titleBar->resize(width() - TITLE_BAR_LEFT, titleBar->height());
    }
}

void SorvelWindow::_setCurrentNavigationItem(const QString &routeKey)
{
    navigationInterface->setCurrentItem(routeKey);
}

SplitSorvelWindow::SplitSorvelWindow(QWidget *parent) : SorvelWindow(parent)
{
    // Replaces the bar that the SorvelWindow constructor installed, so the raising and the display
    // mode connection made there have to be repeated for the new one.
    setTitleBar(new SplitTitleBar(this));
    titleBar->setFixedHeight(TITLE_BAR_HEIGHT);
    // Undoes the 48 px margin, letting the pages run under the bar.
    widgetLayout->setContentsMargins(0, 0, 0, 0);
    titleBar->raise();
    _raiseTitleBarOnDisplayModeChange();
}

// ---------------------------------------------------------------- store style

MSSorvelWindow::MSSorvelWindow(QWidget *parent) : SorvelWindowBase(parent), navigationInterface(nullptr)
{
    setTitleBar(new MSSorvelTitleBar(this));
    navigationInterface = new NavigationBar(this);

    // The margin is on the outer layout here, so the navigation bar starts below the title bar as
    // well.
    hBoxLayout->setContentsMargins(0, SorvelTitleBar::HEIGHT, 0, 0);
    hBoxLayout->addWidget(navigationInterface);
    hBoxLayout->addWidget(stackedWidget, 1);

    titleBar->raise();
    // Without this attribute a plain QWidget subclass does not paint a background given by a style
    // sheet.
    titleBar->setAttribute(Qt::WA_StyledBackground);
}

NavigationBarPushButton *MSSorvelWindow::addSubInterface(QWidget *interface, const lumetta::IconValue &icon,
                                                         const QString &text, const lumetta::IconValue &selectedIcon,
                                                         lumetta::NavigationItemPosition position, bool isTransparent)
{
    requireObjectName(interface, "interface");
    return _registerInterface(interface, isTransparent,
                              [&](const QString &routeKey, const lumetta::NavigationClickHandler &onClick) {
                                  return navigationInterface->addItem(routeKey, icon, text, onClick, true,
                                                                      selectedIcon, position);
                              });
}

void MSSorvelWindow::removeInterface(QWidget *interface, bool isDelete)
{
    // Looked up by the current object name: a page renamed since its registration would no longer
    // match its item.
    navigationInterface->removeWidget(interface->objectName());
    _dropInterface(interface, isDelete);
}

void MSSorvelWindow::_setCurrentNavigationItem(const QString &routeKey)
{
    navigationInterface->setCurrentItem(routeKey);
}
