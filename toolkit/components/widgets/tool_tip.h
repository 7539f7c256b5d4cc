#pragma once

#include <QFrame>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>

#include <memory>

class QAbstractItemView;
class QGraphicsDropShadowEffect;
class QHBoxLayout;
class QHelpEvent;
class QLabel;
class QPropertyAnimation;
class QStyleOptionViewItem;
class QTimer;

namespace lumetta {

// Where a widget's tooltip goes; every placement is then kept on the screen
// under the pointer.
enum class ToolTipPosition {
    TOP = 0,
    BOTTOM = 1,
    LEFT = 2,
    RIGHT = 3,
    TOP_LEFT = 4,
    TOP_RIGHT = 5,
    BOTTOM_LEFT = 6,
    BOTTOM_RIGHT = 7,
};

// How an item view's tooltip is placed above an item.
enum class ItemViewToolTipType {
    LIST = 0,
    TABLE = 1,
};

class ToolTipPositionManager;

// Room a tooltip keeps from the right and bottom edges of its screen.
constexpr int kToolTipScreenGap = 4;

} // namespace lumetta

// The toolkit's tooltip window: one text in a rounded, shadowed box that fades
// in when shown and hides itself after its duration. The text is shown as
// plain text, in lines that keep the window within the screen it goes to.
class ToolTip : public QFrame
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_DURATION = 1000;
    static constexpr int FADE_IN_DURATION = 150;
    static constexpr QMargins WINDOW_MARGINS{12, 8, 12, 12};
    static constexpr QMargins CONTAINER_MARGINS{8, 6, 8, 6};
    static constexpr int SHADOW_BLUR = 25;
    static constexpr QColor SHADOW_COLOR{0, 0, 0, 50};
    static constexpr QPoint SHADOW_OFFSET{0, 5};

    explicit ToolTip(const QString &text = QString(), QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Resizes the window at once, within the area it was last fitted into;
    // placing it again is the owner's part.
    void setText(const QString &text);
    // Breaks the text into lines (at blanks where it can, anywhere in a run
    // without them) so that the window fits into `area`, a screen's available
    // area, with kToolTipScreenGap to spare; what does not fit under one
    // another is cut short with an ellipsis. A text that fits stays as it is.
    void fitInto(const QRect &area);
    int duration() const { return m_duration; }
    // 0 or less: the tooltip stays until hidden. Takes effect at the next show.
    void setDuration(int duration);

    // Fits the window into the screen the widget is on and moves it next to
    // the widget there; an unknown position falls back to TOP.
    virtual void adjustPos(QWidget *widget, lumetta::ToolTipPosition position);

    QFrame *container = nullptr;
    QTimer *timer = nullptr;
    QHBoxLayout *containerLayout = nullptr;
    QLabel *label = nullptr;
    QPropertyAnimation *opacityAni = nullptr;
    QGraphicsDropShadowEffect *shadowEffect = nullptr;

protected:
    // For subclasses that replace _createContainer: the constructor stops after
    // storing text and duration, and the subclass's constructor calls
    // initToolTip(), so that its own _createContainer is the one called.
    struct DeferredInit
    {
    };
    ToolTip(const QString &text, QWidget *parent, DeferredInit);
    void initToolTip();

    // Called once, before any layout, label, animation or effect exists; the
    // returned frame's Qt parent must be the tooltip.
    virtual QFrame *_createContainer();
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

    // Fits the window into the manager's screen for the widget, then moves it
    // where the manager places it.
    void _place(const lumetta::ToolTipPositionManager &manager, const QWidget *widget);

private:
    void setQss();

    QString m_text;
    int m_duration = DEFAULT_DURATION;
    // The area the text was last fitted into; null until the first fit.
    QRect m_area;
};

namespace lumetta {

// One placement rule: where a tooltip window goes relative to a widget.
class ToolTipPositionManager
{
public:
    virtual ~ToolTipPositionManager() = default;

    // The global top-left of the window, pulled inside area(parent).
    QPoint position(const ToolTip *tooltip, const QWidget *parent) const;
    // The available area of the screen the tooltip goes to: the one under
    // the middle of the widget (not under the pointer, which a tooltip shown
    // for the keyboard or a moved window leaves elsewhere).
    virtual QRect area(const QWidget *parent) const;

    // A new manager for the position; an unknown one gives TOP with a warning.
    static std::unique_ptr<ToolTipPositionManager> make(ToolTipPosition position);

protected:
    // The unclamped global top-left.
    virtual QPoint _pos(const ToolTip *tooltip, const QWidget *parent) const = 0;
};

class TopToolTipManager : public ToolTipPositionManager
{
protected:
    QPoint _pos(const ToolTip *tooltip, const QWidget *parent) const override;
};

class BottomToolTipManager : public ToolTipPositionManager
{
protected:
    QPoint _pos(const ToolTip *tooltip, const QWidget *parent) const override;
};

class LeftToolTipManager : public ToolTipPositionManager
{
protected:
    QPoint _pos(const ToolTip *tooltip, const QWidget *parent) const override;
};

class RightToolTipManager : public ToolTipPositionManager
{
protected:
    QPoint _pos(const ToolTip *tooltip, const QWidget *parent) const override;
};

class TopRightToolTipManager : public ToolTipPositionManager
{
protected:
    QPoint _pos(const ToolTip *tooltip, const QWidget *parent) const override;
};

class TopLeftToolTipManager : public ToolTipPositionManager
{
protected:
    QPoint _pos(const ToolTip *tooltip, const QWidget *parent) const override;
};

class BottomRightToolTipManager : public ToolTipPositionManager
{
protected:
    QPoint _pos(const ToolTip *tooltip, const QWidget *parent) const override;
};

class BottomLeftToolTipManager : public ToolTipPositionManager
{
protected:
    QPoint _pos(const ToolTip *tooltip, const QWidget *parent) const override;
};

// Places a tooltip just above one item of a list-like view.
class ItemViewToolTipManager : public ToolTipPositionManager
{
public:
    // itemRect is in viewport coordinates, as visualRect gives it.
    explicit ItemViewToolTipManager(const QRect &itemRect = QRect());

    // LIST or TABLE; an unknown type gives LIST with a warning.
    static std::unique_ptr<ItemViewToolTipManager> make(ItemViewToolTipType tipType, const QRect &itemRect);

    const QRect itemRect;

    // The screen under the item's middle.
    QRect area(const QWidget *view) const override;

protected:
    QPoint _pos(const ToolTip *tooltip, const QWidget *view) const override;
};

// The same above an item of a table view, past its visible headers.
class TableItemToolTipManager : public ItemViewToolTipManager
{
public:
    using ItemViewToolTipManager::ItemViewToolTipManager;

protected:
    // Over a view that is not a table view: the list placement, with a warning.
    QPoint _pos(const ToolTip *tooltip, const QWidget *view) const override;
};

} // namespace lumetta

// The tooltip window of item views: placed above an item rather than a widget.
class ItemViewToolTip : public ToolTip
{
    Q_OBJECT
public:
    using ToolTip::ToolTip;

    using ToolTip::adjustPos;
    void adjustPos(QAbstractItemView *view, const QRect &itemRect, lumetta::ItemViewToolTipType tooltipType);
};

namespace lumetta {

// Shows the toolkit's tooltip for the widget it is a child of, in place of
// Qt's native one. The owner installs it on that same widget.
class ToolTipFilter : public QObject
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_DELAY = 300;

    explicit ToolTipFilter(QWidget *parent, int showDelay = DEFAULT_DELAY,
                           ToolTipPosition position = ToolTipPosition::TOP);

    bool eventFilter(QObject *obj, QEvent *e) override;

    virtual void hideToolTip();
    virtual void showToolTip();
    // The next entry waits this long; a running delay keeps its length.
    virtual void setToolTipDelay(int delay);

    ToolTip *toolTipWindow() const { return _tooltip.data(); }
    int toolTipDelay() const { return _tooltipDelay; }

    bool isEnter = false;
    ToolTipPosition position;
    QTimer *timer;

protected:
    // A new window for the parent's text, a child of the parent's top-level window.
    virtual ToolTip *_createToolTip();
    virtual bool _canShowToolTip();

    // The window belongs to the top-level window, which may go first.
    QPointer<ToolTip> _tooltip;
    int _tooltipDelay;
};

// The styled tooltip for the items of one item view. The view's item delegate
// hands its help events to helpEvent and answers with its result.
class ItemViewToolTipDelegate : public ToolTipFilter
{
    Q_OBJECT
public:
    explicit ItemViewToolTipDelegate(QAbstractItemView *parent, int showDelay = DEFAULT_DELAY,
                                     ItemViewToolTipType tooltipType = ItemViewToolTipType::TABLE);

    bool eventFilter(QObject *obj, QEvent *e) override;
    void showToolTip() override;

    void setText(const QString &text);
    void setToolTipDuration(int duration);
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index);

    QString text;
    // Persistent: rows may be removed while a tooltip is pending.
    QPersistentModelIndex currentIndex;
    int tooltipDuration = -1;
    ItemViewToolTipType tooltipType;
    QPointer<QWidget> viewport;

protected:
    ItemViewToolTip *_createToolTip() override;
    bool _canShowToolTip() override { return true; }

private:
    QAbstractItemView *view() const;
};

} // namespace lumetta
