#pragma once

#include <QEasingCurve>
#include <QLayout>
#include <QList>
#include <QPointer>

class QParallelAnimationGroup;
class QPropertyAnimation;
class QTimer;

namespace lumetta {

// Places its items left to right in rows, each at its size hint, like words
// in a paragraph. Animated mode moves widgets only through their geometry
// animations, 80 ms after the last geometry change; tight mode gives widgets
// that are not visible no room.
class FlowLayout : public QLayout
{
    Q_OBJECT
public:
    static constexpr int kDefaultDuration = 300;
    static constexpr int kDebounceInterval = 80;
    static constexpr int kDefaultSpacing = 10;

    explicit FlowLayout(QWidget *parent = nullptr, bool needAni = false, bool isTight = false);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    // A negative or too large index appends.
    void insertItem(int index, QLayoutItem *item);
    // QLayout's addWidget and removeWidget are not virtual: these act for
    // callers of this class.
    void addWidget(QWidget *w);
    void insertWidget(int index, QWidget *w);
    void setAnimation(int duration, const QEasingCurve &ease = QEasingCurve::Linear);

    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    // Qt's contract: the item leaves the layout and goes to the caller. Qt
    // calls this for a child being destroyed, so the widget is not touched.
    QLayoutItem *takeAt(int index) override;
    // Takes the item out, deletes it and answers its widget (null for none),
    // which stays a child of its parent where it was.
    QWidget *takeWidget(int index);
    QWidget *removeWidget(QWidget *widget);
    void removeAllWidgets();
    // Also deletes the widgets, later.
    void takeAllWidgets();

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

    void setVerticalSpacing(int spacing) { _verticalSpacing = spacing; }
    int verticalSpacing() const { return _verticalSpacing; }
    void setHorizontalSpacing(int spacing) { _horizontalSpacing = spacing; }
    int horizontalSpacing() const { return _horizontalSpacing; }

    bool eventFilter(QObject *obj, QEvent *event) override;

    // The geometry animation of an item's widget; null outside animated mode
    // and for items added without a widget.
    QPropertyAnimation *animationAt(int index) const;

    int duration = kDefaultDuration;
    QEasingCurve ease = QEasingCurve::Linear;
    const bool needAni;
    const bool isTight;

private:
    void _onWidgetAdded(QWidget *w, int index = -1);
    int _doLayout(const QRect &rect, bool move) const;

    QList<QLayoutItem *> _items;
    // In step with _items; null where an item has no animation.
    QList<QPointer<QPropertyAnimation>> _anis;
    QParallelAnimationGroup *_aniGroup;
    int _verticalSpacing = kDefaultSpacing;
    int _horizontalSpacing = kDefaultSpacing;
    QTimer *_deBounceTimer;
    QPointer<QWidget> _wParent;
    bool _isInstalledEventFilter = false;
};

} // namespace lumetta
