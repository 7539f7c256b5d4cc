#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "toolkit/components/navigation/navigation_panel.h"
#include "toolkit/components/widgets/button.h"

class QHBoxLayout;

namespace lumetta {

class SorvelAnimation;

constexpr int kPivotItemFontSize = 18;
// The accent bar under the current item.
constexpr int kPivotIndicatorWidth = 16;
constexpr int kPivotIndicatorHeight = 3;
constexpr qreal kPivotIndicatorRadius = 1.5;

// What a pivot needs of an item besides being a widget with the signal
// itemClicked(bool): a way to show that it is the current one. Items of other
// button families (tool buttons, say) take part by deriving from it too.
class PivotItemInterface
{
public:
    virtual ~PivotItemInterface() = default;
    virtual void setSelected(bool isSelected) = 0;
};

// Records an item's selection and re-polishes it, so that the style sheet sees
// the new "isSelected"; an unchanged selection changes nothing.
void restylePivotItemSelection(QWidget *item, bool &isSelected, bool selected);

// Runs a container's click handler for an item whose click signal is known
// only by its signature.
class PivotClickRelay : public QObject
{
    Q_OBJECT
public:
    PivotClickRelay(NavigationClickHandler handler, QObject *parent);

public slots:
    void run();

private:
    NavigationClickHandler m_handler;
};

} // namespace lumetta

// Pivot item
class PivotItem : public PushButton, public lumetta::PivotItemInterface
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(PivotItem, PushButton)

public:
    // Re-polishes so that the style sheet sees the new "isSelected".
    void setSelected(bool isSelected) override;

    bool isSelected = false;

signals:
    void itemClicked(bool checked);

protected:
    void _postInit() override;
};

// Pivot
// A row of items of which at most one is current, marked by an accent bar that
// slides to it. Subclasses replace the item class through insertItem and the
// look through paintEvent (from currentItem() and slideAni).
class Pivot : public QWidget
{
    Q_OBJECT
public:
    explicit Pivot(QWidget *parent = nullptr);

    // Through insertItem, so that a subclass's item class serves here too.
    QWidget *addItem(const QString &routeKey, const QString &text,
                     const lumetta::NavigationClickHandler &onClick = {},
                     const lumetta::IconValue &icon = lumetta::IconValue());
    void addWidget(const QString &routeKey, QWidget *widget, const lumetta::NavigationClickHandler &onClick = {});
    // Null, creating nothing, when the key is registered already. The index
    // is a layout position; outside [0, count] it appends.
    virtual QWidget *insertItem(int index, const QString &routeKey, const QString &text,
                                const lumetta::NavigationClickHandler &onClick = {},
                                const lumetta::IconValue &icon = lumetta::IconValue());
    // The widget must offer itemClicked(bool) and derive from PivotItemInterface
    // (std::invalid_argument otherwise). A registered key leaves it untouched.
    void insertWidget(int index, const QString &routeKey, QWidget *widget,
                      const lumetta::NavigationClickHandler &onClick = {});
    void removeWidget(const QString &routeKey);
    void clear();

    // Null while no item is current.
    QWidget *currentItem() const;
    // A null string while no item is current.
    QString currentRouteKey() const { return _currentRouteKey; }
    // An unknown or the current key changes nothing and emits nothing.
    void setCurrentItem(const QString &routeKey);
    void setItemFontSize(int size);
    // Throws RouteKeyError for a key that is not registered.
    void setItemText(const QString &routeKey, const QString &text);
    QWidget *widget(const QString &routeKey) const;

    lumetta::RouteKeyMap<QPointer<QWidget>> items;
    QHBoxLayout *hBoxLayout;
    // Its value is the x of the current item's left edge, or the way there.
    lumetta::SorvelAnimation *slideAni;

signals:
    void currentItemChanged(const QString &routeKey);

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

    void _adjustIndicatorPos();
    // The accent bar under the current item at the slide's position, its top at top.
    QRectF _indicatorRect(const QWidget *item, qreal top) const;

    // The text item of class Item for insertItem: null, creating nothing, when
    // the key is registered already.
    template <class Item>
    QWidget *_insertTextItem(int index, const QString &routeKey, const QString &text,
                             const lumetta::NavigationClickHandler &onClick, const lumetta::IconValue &icon)
    {
        if (items.contains(routeKey))
            return nullptr;
        auto *item = new Item(text, this);
        if (lumetta::isIconSet(icon))
            item->setIcon(icon);
        insertWidget(index, routeKey, item, onClick);
        return item;
    }

    QString _currentRouteKey;

private slots:
    void _onItemClicked();
};
