#pragma once

#include <QAction>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/menu_animation.h"

class QContextMenuEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class RoundMenu;

// An action's dynamic property "item" names its row.
Q_DECLARE_METATYPE(QListWidgetItem *)

namespace bezelle {
class MacWindowEffect;
}

namespace lumetta {

class SmoothScrollDelegate;
class ItemViewToolTipDelegate;

constexpr int kMenuItemHeight = 28;
constexpr int kMenuSeparatorHeight = 9;
constexpr int kSubMenuDelay = 400;
constexpr int kMenuIconSize = 14;
// left, top, right, bottom
constexpr int kMenuMarginLeft = 12;
constexpr int kMenuMarginTop = 8;
constexpr int kMenuMarginRight = 12;
constexpr int kMenuMarginBottom = 20;
constexpr int kMenuListMarginTop = 6;
constexpr int kMenuListMarginBottom = 6;
constexpr int kCheckableMenuExtraWidth = 26;
constexpr int kMenuToolTipDelay = 100;

// The marker a separator row carries under Qt::DecorationRole.
inline const QString kMenuSeparatorMarker = QStringLiteral("seperator");
constexpr const char *kMenuItemProperty = "item";
constexpr const char *kMenuSelectableProperty = "selectable";

enum class MenuIndicatorType { CHECK = 0, RADIO = 1 };

// What a menu row stands for: the action of an action or widget row, the
// sub-menu of a sub-menu row, or null (separators, foreign rows, gone objects).
QAction *menuRowAction(const QModelIndex &index);
QAction *menuRowAction(const QListWidgetItem *item);
RoundMenu *menuRowMenu(const QListWidgetItem *item);

// Plain rows through Qt's styled painting, separators as one thin line.
class MenuItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MenuItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    static bool _isSeparator(const QModelIndex &index);

    // Made on the first help event, for that event's view (and its child).
    QPointer<ItemViewToolTipDelegate> tooltipDelegate;
};

// Also writes the action's shortcut at the right end of the row.
class ShortcutMenuItemDelegate : public MenuItemDelegate
{
    Q_OBJECT
public:
    using MenuItemDelegate::MenuItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// An accent bar at the left of the selected row.
class IndicatorMenuItemDelegate : public MenuItemDelegate
{
    Q_OBJECT
public:
    using MenuItemDelegate::MenuItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A mark in front of every row whose action is checked.
class CheckableMenuItemDelegate : public ShortcutMenuItemDelegate
{
    Q_OBJECT
public:
    using ShortcutMenuItemDelegate::ShortcutMenuItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    virtual void _drawIndicator(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const = 0;
};

class RadioIndicatorMenuItemDelegate : public CheckableMenuItemDelegate
{
    Q_OBJECT
public:
    using CheckableMenuItemDelegate::CheckableMenuItemDelegate;

protected:
    void _drawIndicator(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class CheckIndicatorMenuItemDelegate : public CheckableMenuItemDelegate
{
    Q_OBJECT
public:
    using CheckableMenuItemDelegate::CheckableMenuItemDelegate;

protected:
    void _drawIndicator(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A new painter without parent; throws std::domain_error for another value
// ("`7` is not a valid menu indicator type.").
CheckableMenuItemDelegate *createCheckableMenuItemDelegate(MenuIndicatorType style);

// Answers a chosen small-icon size; everything else as the base style.
class CustomMenuStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit CustomMenuStyle(int iconSize = kMenuIconSize);
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

    int iconSize;
};

} // namespace lumetta

// The chevron of a sub-menu row; announces the pointer's entry.
class SubMenuItemWidget : public QWidget
{
    Q_OBJECT
public:
    SubMenuItemWidget(QMenu *menu, QListWidgetItem *item, QWidget *parent = nullptr);

    QPointer<QMenu> menu;
    QListWidgetItem *item;

signals:
    void showMenuSig(QListWidgetItem *item);

protected:
    void enterEvent(QEnterEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

// The list that shows a menu's rows and fixes its own size from them.
class MenuActionListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit MenuActionListWidget(QWidget *parent = nullptr);

    // Each of these re-sizes the list for the NONE room.
    void insertItem(int row, QListWidgetItem *item);
    virtual void addItem(QListWidgetItem *item);
    QListWidgetItem *takeItem(int row);

    // pos may be left out only for NONE; a type without manager throws and
    // leaves the size as it was.
    void adjustSize(const QPoint &pos = QPoint(), lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::NONE);
    virtual void setItemHeight(int height);
    void setMaxVisibleItems(int num);
    int maxVisibleItems() const { return _maxVisibleItems; }
    int heightForAnimation(const QPoint &pos, lumetta::MenuAnimationType aniType) const;
    int itemsHeight() const;
    // Public: menus read the list's margins to size and place themselves.
    QMargins viewportMargins() const { return QListWidget::viewportMargins(); }
    // Public for the menus that give their list other margins (the combo box's list).
    void setViewportMargins(int left, int top, int right, int bottom)
    {
        QListWidget::setViewportMargins(left, top, right, bottom);
    }
    // The list's own event handling, reached directly: a menu that hands on
    // its key presses must not send them through the event filters again.
    bool listWidgetEvent(QEvent *e) { return QListWidget::event(e); }
    // What a click on the row does, asked for by the keyboard: the click's
    // own signal, so that whoever acts on clicks (the menu, a combo box) acts
    // alike.
    void clickItem(QListWidgetItem *item) { emit itemClicked(item); }

    // Qt's setters are not virtual: these reach the delegate for every caller of this class.
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);

    lumetta::SmoothScrollDelegate *scrollDelegate;

protected:
    int _itemHeight = lumetta::kMenuItemHeight;
    int _maxVisibleItems = -1;
};

class RoundMenu : public QMenu
{
    Q_OBJECT
public:
    explicit RoundMenu(const QString &title = QString(), QWidget *parent = nullptr);
    explicit RoundMenu(QWidget *parent) : RoundMenu(QString(), parent) {}
    ~RoundMenu() override;

    void setMaxVisibleItems(int num);
    void setItemHeight(int height);
    void setShadowEffect(qreal blurRadius = 30, const QPointF &offset = QPointF(0, 8),
                         const QColor &color = QColor(0, 0, 0, 30));
    void _setParentMenu(RoundMenu *parent, QListWidgetItem *item);
    void adjustSize();

    QIcon icon() const { return _icon.qicon(); }
    // Keeps a themed icon themed, for the rows that show this menu.
    const lumetta::IconValue &iconValue() const { return _icon; }
    void setIcon(const lumetta::IconValue &icon);
    QString title() const { return _title; }
    void setTitle(const QString &title);

    void addAction(QAction *action);
    void addActions(const QList<QAction *> &actions);
    void insertAction(QAction *before, QAction *action);
    void insertActions(QAction *before, const QList<QAction *> &actions);
    void removeAction(QAction *action);
    void addWidget(QWidget *widget, bool selectable = true, std::function<void()> onClick = {});
    // Throws std::invalid_argument for a menu that is not a RoundMenu.
    void addMenu(QMenu *menu);
    void insertMenu(QAction *before, QMenu *menu);
    void removeMenu(QMenu *menu);
    void setDefaultAction(QAction *action);
    void addSeparator();
    QList<QAction *> menuActions() const;
    void clear();

    // Shows the menu for the screen point and returns at once; ani is not
    // read. Throws std::invalid_argument for a type without manager.
    virtual void exec(const QPoint &pos, bool ani = true,
                      lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN);
    void exec_(const QPoint &pos, bool ani = true,
               lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN);
    void adjustPosition();

    QHBoxLayout *layout() const { return hBoxLayout; }

    // The row the keys act on, shown as the selected row; null when none is.
    QListWidgetItem *highlightedItem() const;
    // Highlights the row, scrolled into sight; null takes the highlight away.
    void setHighlightedItem(QListWidgetItem *item);
    // Whether the next opening is one from the keyboard, which highlights the
    // first row unless one is already (a combo box's current one). Said by
    // the opener before each opening; unsaid, an opening is a click's.
    void setOpenedByKeyboard(bool byKeyboard) { m_openedByKeyboard = byKeyboard; }

    // Public, as the menu family reads and writes them directly.
    QString _title;
    lumetta::IconValue _icon;
    QList<QPointer<QAction>> _actions;
    QList<QPointer<RoundMenu>> _subMenus;
    bool isSubMenu = false;
    QPointer<RoundMenu> parentMenu;
    QListWidgetItem *menuItem = nullptr;
    QListWidgetItem *lastHoverItem = nullptr;
    QListWidgetItem *lastHoverSubMenuItem = nullptr;
    bool isHideBySystem = true;
    int itemHeight = lumetta::kMenuItemHeight;
    QHBoxLayout *hBoxLayout = nullptr;
    MenuActionListWidget *view = nullptr;
    std::unique_ptr<lumetta::MenuAnimationManager> aniManager;
    QTimer *timer = nullptr;
    QPointer<QGraphicsDropShadowEffect> shadowEffect;

signals:
    void closedSignal();

public slots:
    virtual void _onItemClicked(QListWidgetItem *item);
    void _onItemEntered(QListWidgetItem *item);
    void _showSubMenu(QListWidgetItem *item);
    void _onShowMenuTimeOut();

protected:
    QListWidgetItem *_createActionItem(QAction *action, QAction *before = nullptr);
    bool _hasItemIcon() const;
    virtual int _adjustItemText(QListWidgetItem *item, QAction *action);
    int _longestShortcutWidth() const;
    QIcon _createItemIcon(QAction *action) const;
    QIcon _createItemIcon(RoundMenu *menu) const;
    std::pair<QListWidgetItem *, SubMenuItemWidget *> _createSubMenuItem(RoundMenu *menu);
    void _removeItem(QListWidgetItem *item);
    void _closeParentMenu();
    void _hideMenu(bool isHideBySystem = false);

    void paintEvent(QPaintEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    // Up and Down (Tab and Backtab too) move the highlight over the rows that
    // can be chosen, round from the last to the first; Home and End go to the
    // ends. Enter, Return and Space choose the highlighted row as a click
    // does, and open a sub-menu row's menu, as Right does; Left and Escape
    // close a sub-menu back to its parent, Escape closes a top-level menu.
    void keyPressEvent(QKeyEvent *e) override;
    void actionEvent(QActionEvent *e) override;

protected slots:
    void _onActionChanged();

private:
    void initWidgets();
    QIcon itemIcon(const lumetta::IconValue &icon) const;
    int textWidth(const QString &text) const;
    QListWidgetItem *rowOf(QAction *action) const;
    void releaseRow(QAction *action, QListWidgetItem *item);
    void forgetRow(QListWidgetItem *item);
    void onSubMenuDestroyed(QListWidgetItem *item);
    // Whether the keys may highlight the row: not a separator, not disabled,
    // standing for one of this menu's actions or sub-menus.
    bool isChoosable(const QListWidgetItem *item) const;
    // The next choosable row after `from` in the direction `step` (+1, -1),
    // round the ends; from null, the first or the last one.
    QListWidgetItem *nextChoosable(const QListWidgetItem *from, int step) const;
    // Opens the sub-menu of the row next to it at once; null when it cannot.
    RoundMenu *openSubMenu(QListWidgetItem *item, bool byKeyboard);
    // Opens a sub-menu row's menu with its first row highlighted, or chooses
    // any other row.
    void chooseRow(QListWidgetItem *item);

    // Taken sub-menu rows stay valid while their sub-menu may still name them.
    std::vector<std::unique_ptr<QListWidgetItem>> m_takenItems;
    // Sub-menus that are this menu's children die after its list: their
    // destruction must not reach it.
    std::vector<QMetaObject::Connection> m_subMenuWatches;
    bool m_openedByKeyboard = false;
};

// Marks the checked state of its actions with a check or a dot.
class CheckableMenu : public RoundMenu
{
    Q_OBJECT
public:
    explicit CheckableMenu(const QString &title = QString(), QWidget *parent = nullptr,
                           lumetta::MenuIndicatorType indicatorType = lumetta::MenuIndicatorType::CHECK);

    void exec(const QPoint &pos, bool ani = true,
              lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN) override;

protected:
    int _adjustItemText(QListWidgetItem *item, QAction *action) override;
};

// Tray menus count the right margin as 5 px and leave the bottom one out.
class SystemTrayMenu : public RoundMenu
{
    Q_OBJECT
public:
    using RoundMenu::RoundMenu;
    QSize sizeHint() const override;
};

class CheckableSystemTrayMenu : public CheckableMenu
{
    Q_OBJECT
public:
    using CheckableMenu::CheckableMenu;
    QSize sizeHint() const override;
};

// Cut, copy, paste, undo and select all on the parent editor, offering only
// what applies at each opening. It never deletes itself: its owner does (see
// lumetta::execTransientMenu for a menu made per request).
class EditMenu : public RoundMenu
{
    Q_OBJECT
public:
    void createActions();

    void exec(const QPoint &pos, bool ani = true,
              lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN) override;

    QAction *cutAct = nullptr;
    QAction *copyAct = nullptr;
    QAction *pasteAct = nullptr;
    QAction *cancelAct = nullptr;
    QAction *selectAllAct = nullptr;
    QList<QAction *> action_list;

protected:
    EditMenu(const char *context, const QString &title, QWidget *parent);

    // Builds the rows that apply to the editor now, sizing the menu; false
    // when none does, and the menu is then not to be opened.
    bool _createRows();

    virtual QString _parentText() const = 0;
    virtual QString _parentSelectedText() const = 0;

private:
    const char *m_context;
};

class LineEditMenu : public EditMenu
{
    Q_OBJECT
public:
    explicit LineEditMenu(QLineEdit *parent);

    void exec(const QPoint &pos, bool ani = true,
              lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN) override;
    void _onItemClicked(QListWidgetItem *item) override;

    int selectionStart;
    int selectionLength;

protected:
    QString _parentText() const override;
    QString _parentSelectedText() const override;

private:
    QLineEdit *lineEdit() const;
};

class TextEditMenu : public EditMenu
{
    Q_OBJECT
public:
    explicit TextEditMenu(QTextEdit *parent);
    explicit TextEditMenu(QPlainTextEdit *parent);

    void exec(const QPoint &pos, bool ani = true,
              lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN) override;
    void _onItemClicked(QListWidgetItem *item) override;

    int selectionStart = 0;
    int selectionLength = 0;

protected:
    QString _parentText() const override;
    QString _parentSelectedText() const override;

private:
    TextEditMenu(QWidget *editor, const QTextCursor &cursor);
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);
};

// Copy and select all for a text label. Like the edit menus, it never deletes itself.
class LabelContextMenu : public RoundMenu
{
    Q_OBJECT
public:
    explicit LabelContextMenu(QLabel *parent);

    void exec(const QPoint &pos, bool ani = true,
              lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN) override;
    QLabel *label() const;

    QString selectedText;
    QAction *copyAct;
    QAction *selectAllAct;

public slots:
    void _onCopy();
    void _onSelectAll();
};

namespace lumetta {

// Opens a menu made for a single request (a right-click) and frees it once it
// has closed, or at once when its exec chose to leave it closed. A menu the
// caller keeps is opened with its own exec instead.
void execTransientMenu(RoundMenu *menu, const QPoint &pos, bool ani = true,
                       MenuAnimationType aniType = MenuAnimationType::DROP_DOWN);
// The same for a context menu, at the request's point: one that the menu key
// asked for opens as from the keyboard, beside its editor brought into sight
// (none opens for an editor that cannot be), a right-click's does not.
void execContextMenu(RoundMenu *menu, const QContextMenuEvent *e);

} // namespace lumetta

// A plain Qt-drawn menu with the platform's window shadow.
class DWMMenu : public QMenu
{
    Q_OBJECT
public:
    explicit DWMMenu(const QString &title = QString(), QWidget *parent = nullptr);
    ~DWMMenu() override;

    bool event(QEvent *e) override;

    std::unique_ptr<bezelle::MacWindowEffect> windowEffect;
};
