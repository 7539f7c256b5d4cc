/*
 * Turns the toolkit's menus into acrylic ones by swapping their list and grabbing the screen
 * behind them. Each menu constructor calls setUpMenu first, then configures the new list. On
 * opening, the animation type is checked, the final position is worked out and grabbed into the
 * list's brush, and only then does the menu open; the list's paintEvent later draws that backdrop
 * under the rows. The lists keep an empty row at each end, and code that adds, resizes or refills
 * rows has to preserve both.
 */
#include "toolkit/components/material/acrylic_menu.h"

#include <QPainter>
#include <QShowEvent>

#include <stdexcept>

#include "toolkit/base/config.h"

using namespace lumetta;

// ---------------------------------------------------------------- AcrylicMenuActionListWidget

AcrylicMenuActionListWidget::AcrylicMenuActionListWidget(QWidget *parent)
    : AcrylicMenuActionListWidget(parent, kAcrylicMenuPlaceholderHeight, kAcrylicMenuPlaceholderHeight)
{
}

// The two heights stand in for the viewport margins, which are set to zero so that the brush,
// painting on the viewport, reaches the edges.
AcrylicMenuActionListWidget::AcrylicMenuActionListWidget(QWidget *parent, int topMargin, int bottomMargin)
    : MenuActionListWidget(parent),
      acrylicBrush(viewport(), kAcrylicMenuBlurRadius),
      m_topMargin(topMargin),
      m_bottomMargin(bottomMargin)
{
    setViewportMargins(0, 0, 0, 0);
    setProperty("transparent", true);
    // The plain adding: the bottom row the own addItem inserts above is not there yet.
    MenuActionListWidget::addItem(createPlaceholderItem(_topMargin()));
    MenuActionListWidget::addItem(createPlaceholderItem(_bottomMargin()));
}

void AcrylicMenuActionListWidget::addItem(QListWidgetItem *item)
{
    // The last row is the empty bottom one, so new items go just before it. With only the two
    // empty rows the count is 2 and the item lands at row 1; the next one lands at row 2. This
    // relies on the bottom row being present.
    insertItem(count() - 1, item);
}

void AcrylicMenuActionListWidget::setItemHeight(int height)
{
    if (height == _itemHeight)
        return;
    // Rows 0 and count() - 1 are the empty ones and are skipped. A row holding a widget keeps the
    // height it was given.
    for (int i = 1; i < count() - 1; ++i) {
        QListWidgetItem *it = item(i);
        if (!itemWidget(it))
            it->setSizeHint(QSize(it->sizeHint().width(), height));
    }
    _itemHeight = height;
    adjustSize();
}

QListWidgetItem *AcrylicMenuActionListWidget::createPlaceholderItem(int height) const
{
    // Created without an owner; the list that it is added to takes it over.
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(1, height));
    item->setFlags(Qt::NoItemFlags);
    return item;
}

QPainterPath AcrylicMenuActionListWidget::clipPath() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, -kAcrylicMenuClipInset, -kAcrylicMenuClipInset),
                        kAcrylicMenuClipRadius, kAcrylicMenuClipRadius);
    return path;
}

void AcrylicMenuActionListWidget::_updateAcrylicColor()
{
    const bool dark = isDarkTheme();
    acrylicBrush.tintColor = dark ? kAcrylicMenuTintDark : kAcrylicMenuTintLight;
    acrylicBrush.luminosityColor = dark ? kAcrylicMenuLuminosityDark : kAcrylicMenuLuminosityLight;
}

void AcrylicMenuActionListWidget::paintEvent(QPaintEvent *e)
{
    {
        // Ended before the list opens its own painter on the viewport.
        QPainter painter(viewport());
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Set at every paint because the path follows the list's current size.
        acrylicBrush.clipPath = clipPath();
        _updateAcrylicColor();
        acrylicBrush.paint(&painter);
    }
    MenuActionListWidget::paintEvent(e);
}

// ---------------------------------------------------------------- the mixin's steps

void lumetta::setUpAcrylicMenu(RoundMenu *menu, AcrylicMenuActionListWidget *view)
{
    // The old list leaves the layout before the new one enters, and deleteLater keeps it valid
    // until control returns to the event loop. The clicked and entered signals have to be
    // connected again, since connections made on the old list do not carry over.
    menu->hBoxLayout->removeWidget(menu->view);
    menu->view->deleteLater();
    menu->view = view;
    menu->hBoxLayout->addWidget(view);
    menu->setShadowEffect();
    QObject::connect(view, &QListWidget::itemClicked, menu, &RoundMenu::_onItemClicked);
    QObject::connect(view, &QListWidget::itemEntered, menu, &RoundMenu::_onItemEntered);
}

bool lumetta::canOpenAcrylicMenu(RoundMenu *menu, MenuAnimationType aniType)
{
    try {
        // Made only to learn whether the type is accepted; the result is not used. Exceptions
        // other than std::invalid_argument pass through.
        MenuAnimationManager::make(menu, aniType);
    } catch (const std::invalid_argument &e) {
        qWarning("Cannot open the menu: %s", e.what());
        return false;
    }
    return true;
}

void lumetta::grabAcrylicMenuBackdrop(RoundMenu *menu, const QPoint &pos, MenuAnimationType aniType)
{
    // Making the manager may throw, and it does so before the brush is touched. The grab uses the
    // end position rather than pos, because that is where the menu comes to rest.
    const QPoint end = MenuAnimationManager::make(menu, aniType)->_endPosition(pos);
    // The cast is unchecked: setUpMenu must have installed an acrylic list in this menu
    // beforehand.
    auto *view = static_cast<AcrylicMenuActionListWidget *>(menu->view);
    view->acrylicBrush.grabImage(QRect(end, menu->layout()->sizeHint()));
}

// ---------------------------------------------------------------- AcrylicMenu

AcrylicMenu::AcrylicMenu(const QString &title, QWidget *parent) : AcrylicMenuBase(title, parent)
{
    setUpMenu(new AcrylicMenuActionListWidget(this));
}

// ---------------------------------------------------------------- completion menu

QPainterPath AcrylicCompleterMenuActionListWidget::clipPath() const
{
    QPainterPath path;
    // The squares overlap the rounded rectangle. The default odd-even rule would cut holes where
    // they do; the winding rule joins them.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -kAcrylicMenuClipInset, -kAcrylicMenuClipInset),
                        kAcrylicMenuClipRadius, kAcrylicMenuClipRadius);
    // The corners next to the line edit are square.
    const int w = width();
    const int h = height();
    // With dropDown set, the top corners are squared, otherwise the bottom ones. Each square is 11
    // px wide, enough to cover a corner of radius 8. At a height of 100 the lower arcs run from
    // 89.5 to 97.5, and the squares from 89 to 100.
    if (property("dropDown").toBool()) {
        path.addRect(1, 1, 11, 11);
        path.addRect(w - 12, 1, 11, 11);
    } else {
        path.addRect(1, h - 11, 11, 11);
        path.addRect(w - 12, h - 11, 11, 11);
    }
    return path;
}

AcrylicCompleterMenu::AcrylicCompleterMenu(QLineEdit *lineEdit) : AcrylicMenuBase(lineEdit)
{
    setUpMenu(new AcrylicCompleterMenuActionListWidget(this));
    view->setObjectName(QStringLiteral("completerListWidget"));
    view->setItemDelegate(new IndicatorMenuItemDelegate(view));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setItemHeight(itemHeight);
}

void AcrylicCompleterMenu::setItems(const QStringList &texts)
{
    AcrylicMenuActionListWidget *list = acrylicView();
    // Clearing removes the empty rows too, so both are made anew. They are added with
    // QListWidget's own addItem, because this class's version expects a bottom row to be there
    // already.
    list->clear();
    items = texts;
    list->QListWidget::addItem(list->createPlaceholderItem(list->_topMargin()));
    list->addItems(texts);
    // Runs before the bottom row is added, so that row keeps its own height. For three texts, rows
    // 1 to 3 are resized and the bottom row then becomes row 4.
    for (int i = 1; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(1, itemHeight));
    list->QListWidget::addItem(list->createPlaceholderItem(list->_bottomMargin()));
}

// ---------------------------------------------------------------- line-edit menu

AcrylicLineEditMenu::AcrylicLineEditMenu(QLineEdit *parent) : AcrylicMenuBase(parent)
{
    setUpMenu(new AcrylicMenuActionListWidget(this));
}

void AcrylicLineEditMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    // An unknown type stops before anything is built or grabbed.
    if (!canOpenAcrylicMenu(this, aniType) || !_createRows())
        return;
    grabAcrylicMenuBackdrop(this, pos, aniType);
    // Goes straight to RoundMenu::exec, as the checks, the rows and the grab are already done
    // above.
    RoundMenu::exec(pos, ani, aniType);
}

// ---------------------------------------------------------------- checkable menus

AcrylicCheckableMenu::AcrylicCheckableMenu(const QString &title, QWidget *parent, MenuIndicatorType indicatorType)
    : AcrylicMenuBase(title, parent, indicatorType)
{
    setUpMenu(new AcrylicMenuActionListWidget(this));
    CheckableMenuItemDelegate *delegate = createCheckableMenuItemDelegate(indicatorType);
    // The list does not own its delegate, so it is made the parent in order to free it.
    delegate->setParent(view);
    view->setItemDelegate(delegate);
    view->setObjectName(QStringLiteral("checkableListWidget"));
}

// ---------------------------------------------------------------- tray menus

void AcrylicSystemTrayMenu::showEvent(QShowEvent *e)
{
    AcrylicMenu::showEvent(e);
    adjustPosition();
    // pos() is read only after adjustPosition, so the grab covers the place where the menu finally
    // stands.
    acrylicView()->acrylicBrush.grabImage(QRect(pos(), layout()->sizeHint()));
}

void AcrylicCheckableSystemTrayMenu::showEvent(QShowEvent *e)
{
    AcrylicCheckableMenu::showEvent(e);
    adjustPosition();
}
