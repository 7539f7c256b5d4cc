#pragma once

#include <QAction>
#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/flyout.h"
#include "toolkit/components/widgets/menu.h"
#include "toolkit/components/widgets/tool_tip.h"

class QHBoxLayout;

namespace lumetta {

constexpr int kCommandButtonHeight = 34;
constexpr int kCommandButtonUnderIconHeight = 50;
constexpr int kCommandButtonWidth = 48;
constexpr int kCommandButtonTightWidth = 36;
constexpr int kCommandButtonToolTipDelay = 700;
constexpr int kCommandBarFontSize = 12;
constexpr QSize kMoreActionsButtonSize{40, 34};
constexpr QSize kCommandSeparatorSize{9, 34};
constexpr int kCommandMenuItemHeight = 32;
constexpr int kCommandBarSpacing = 4;
// The command bar view's panel; the view's own, not the flyout view colours.
constexpr QColor kCommandBarViewFillLight{248, 248, 248};
constexpr QColor kCommandBarViewFillDark{40, 40, 40};
constexpr QColor kCommandBarViewBorderLight{233, 233, 233};
constexpr QColor kCommandBarViewBorderDark{56, 56, 56};

// Lets the toolkit tool tip appear only while the command button shows no text.
class CommandToolTipFilter : public ToolTipFilter
{
    Q_OBJECT
public:
    using ToolTipFilter::ToolTipFilter;

protected:
    bool _canShowToolTip() override;
};

} // namespace lumetta

// The button a command bar shows for one action; it mirrors the action and
// paints its icon and text itself.
class CommandButton : public TransparentToggleToolButton
{
    Q_OBJECT
    // Redeclared: the text lives here and never reaches QAbstractButton.
    Q_PROPERTY(QString text READ text WRITE setText)
    LUMETTA_TOOL_BUTTON_FORMS(CommandButton, TransparentToggleToolButton)

    void setTight(bool isTight);
    bool isTight() const { return _isTight; }
    QSize sizeHint() const override;
    bool isIconOnly() const;

    QString text() const { return _text; }
    // Repaints only; the bar asks for the new size when it next shows the button.
    void setText(const QString &text);

    // Binds the action both ways; a null action is ignored.
    void setAction(QAction *action);
    QAction *action() const { return _action.data(); }

public slots:
    void _onActionChanged();

protected:
    void _postInit() override;
    // The base paint step draws no icon: this class draws it with the text.
    void _drawIcon(const lumetta::IconValue &, QPainter *, const QRectF &, QIcon::State = QIcon::Off) override {}
    void paintEvent(QPaintEvent *e) override;

    QString _text;
    QPointer<QAction> _action;
    bool _isTight = false;
};

// The button at the end of a command bar that opens its overflow menu.
class MoreActionsButton : public CommandButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(MoreActionsButton, CommandButton)

    QSize sizeHint() const override { return lumetta::kMoreActionsButtonSize; }
    // Drops the hovered look while the pointer still rests on the button.
    void clearState();

protected:
    void _postInit() override;
};

// A thin vertical line between groups of a command bar.
class CommandSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit CommandSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The overflow menu: 32-px rows with 16 x 16 icons.
class CommandMenu : public RoundMenu
{
    Q_OBJECT
public:
    explicit CommandMenu(QWidget *parent = nullptr);

    // Defaults bind statically: repeated from the base.
    void exec(const QPoint &pos, bool ani = true,
              lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN) override;
};

// A row of command buttons, separators and widgets without a layout manager;
// what does not fit, and the hidden actions, open from the more button.
class CommandBar : public QFrame
{
    Q_OBJECT
public:
    explicit CommandBar(QWidget *parent = nullptr);

    void setSpaing(int spacing);
    int spacing() const { return _spacing; }

    // QWidget's action operations are not virtual: callers reach these
    // through this type, and the bar keeps its QWidget action list itself.
    CommandButton *addAction(QAction *action);
    void addActions(const QList<QAction *> &actions);
    void addHiddenAction(QAction *action);
    void addHiddenActions(const QList<QAction *> &actions);
    CommandButton *insertAction(QAction *before, QAction *action);
    void addSeparator();
    void insertSeparator(int index);
    void addWidget(QWidget *widget);
    // The action stays in the action list; its button goes.
    void removeAction(QAction *action);
    // The widget stays a shown child, no longer placed by the bar.
    void removeWidget(QWidget *widget);
    void removeHiddenAction(QAction *action);

    void setToolButtonStyle(Qt::ToolButtonStyle style);
    Qt::ToolButtonStyle toolButtonStyle() const { return _toolButtonStyle; }
    void setButtonTight(bool isTight);
    bool isButtonTight() const { return _isButtonTight; }
    void setIconSize(const QSize &size);
    QSize iconSize() const { return _iconSize; }

    QSize minimumSizeHint() const override;

    // The layout pass. Hides QWidget's: Qt keeps calling its own, this runs
    // for the bar's own changes only.
    void updateGeometry();
    QList<QWidget *> _visibleWidgets() const;
    int suitableWidth() const;
    void resizeToSuitableWidth();
    // Also hands the font to the command buttons.
    void setFont(const QFont &font);
    QList<CommandButton *> commandButtons() const;

    virtual void setMenuDropDown(bool down);
    virtual bool isMenuDropDown() const;

    // Items and hidden actions may be deleted by their owners: the guards are
    // pruned at each layout pass and menu opening.
    QList<QPointer<QWidget>> _widgets;
    QList<QPointer<QWidget>> _hiddenWidgets;
    QList<QPointer<QAction>> _hiddenActions;
    lumetta::MenuAnimationType _menuAnimation = lumetta::MenuAnimationType::DROP_DOWN;
    Qt::ToolButtonStyle _toolButtonStyle = Qt::ToolButtonIconOnly;
    QSize _iconSize{16, 16};
    bool _isButtonTight = false;
    int _spacing = lumetta::kCommandBarSpacing;
    MoreActionsButton *moreButton;

protected:
    void resizeEvent(QResizeEvent *e) override;

    CommandButton *_createButton(QAction *action);
    void _insertWidgetToLayout(int index, QWidget *widget);
    virtual void _showMoreActionsMenu();

    // The hidden buttons' actions in bar order, then the hidden actions.
    QList<QAction *> _overflowActions();
    // A new overflow menu of that class, child of the bar, holding the overflow
    // actions; opened with lumetta::execTransientMenu, it goes once closed (a
    // row's action runs right after the close, before the deferred deletion).
    template<class Menu>
    Menu *_newMenu();
    // The menu's screen point: its right edge meets the more button's end.
    QPoint _menuPosition(const RoundMenu *menu, int y) const;

private:
    void pruneItems();
};

// The overflow menu of a command bar view; its list squares the corners
// that meet the view.
class CommandViewMenu : public CommandMenu
{
    Q_OBJECT
public:
    explicit CommandViewMenu(QWidget *parent = nullptr);

    // "long" is a C++ keyword: the parameter is isLong, the property "long".
    void setDropDown(bool down, bool isLong = false);
    void exec(const QPoint &pos, bool ani = true,
              lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN) override;
};

class CommandBarView;

// The bar of a command bar view: its menu fades in joined to the view.
class CommandViewBar : public CommandBar
{
    Q_OBJECT
public:
    explicit CommandViewBar(QWidget *parent = nullptr);

    void setMenuDropDown(bool down) override;
    bool isMenuDropDown() const override;

protected:
    // Without a CommandBarView parent it opens as the base bar does.
    void _showMoreActionsMenu() override;
};

// A flyout view holding one command bar in a rounded panel, which squares its
// corners on the menu's side while the overflow menu is open. The panel keeps
// its own colours: backgroundColor() and borderColor() do not paint it.
class CommandBarView : public FlyoutViewBase
{
    Q_OBJECT
public:
    explicit CommandBarView(QWidget *parent = nullptr);

    void setMenuVisible(bool isVisible);
    int suitableWidth() const;
    void resizeToSuitableWidth();

    // Forwarders to the bar. stretch and align are accepted and ignored.
    void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment align = Qt::AlignLeft) override;
    void setSpaing(int spacing);
    int spacing() const;
    CommandButton *addAction(QAction *action);
    void addActions(const QList<QAction *> &actions);
    void addHiddenAction(QAction *action);
    void addHiddenActions(const QList<QAction *> &actions);
    CommandButton *insertAction(QAction *before, QAction *action);
    void addSeparator();
    void insertSeparator(int index);
    void removeAction(QAction *action);
    void removeWidget(QWidget *widget);
    void removeHiddenAction(QAction *action);
    void setToolButtonStyle(Qt::ToolButtonStyle style);
    Qt::ToolButtonStyle toolButtonStyle() const;
    void setButtonTight(bool isTight);
    bool isButtonTight() const;
    void setIconSize(const QSize &size);
    QSize iconSize() const;
    void setFont(const QFont &font);
    void setMenuDropDown(bool down);
    // The bar's action list, not the view's own.
    QList<QAction *> actions() const;

    CommandViewBar *bar;
    QHBoxLayout *hBoxLayout;
    bool _isMenuVisible = false;

protected:
    void paintEvent(QPaintEvent *e) override;
};
