#pragma once

#include <QListWidget>
#include <QSize>
#include <QStringList>
#include <QToolButton>

#include "toolkit/base/icon.h"

class SmoothScrollBar;

namespace lumetta {

constexpr int kCycleVisibleNumber = 9;
constexpr int kCycleScrollDuration = 250;
constexpr int kCycleButtonHeight = 34;
// The list is this much wider than its rows.
constexpr int kCycleExtraWidth = 8;
constexpr int kScrollButtonGlyphSize = 10;
constexpr int kScrollButtonPressedGlyphSize = 8;
constexpr const char *kScrollButtonLightFill = "#5e5e5e";

} // namespace lumetta

// The arrow over a looping list's edge: a small triangle, drawn smaller while held.
class ScrollButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ScrollButton(const lumetta::SorvelIconBase &icon, QWidget *parent = nullptr);

    bool eventFilter(QObject *obj, QEvent *e) override;

    bool isPressed = false;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    lumetta::SorvelIconPtr _icon;
};

// A column of texts that keeps its current row in the middle of nine. More
// than nine texts loop (held twice, with a silent jump near either end);
// fewer are padded with four blank rows above and below.
class CycleListWidget : public QListWidget
{
    Q_OBJECT
public:
    CycleListWidget(const QStringList &items, const QSize &itemSize, Qt::Alignment align = Qt::AlignCenter,
                    QWidget *parent = nullptr);

    void setItems(const QStringList &items);

    // The widget's own current row, over all rows (blank rows and the second
    // copy included); the base list's current item is not used.
    int currentIndex() const { return _currentIndex; }
    QListWidgetItem *currentItem() const;
    void setCurrentIndex(int index);
    // Animated scroll that centres the row, announced at once.
    void scrollToItem(QListWidgetItem *item);
    void scrollDown();
    void scrollUp();
    // Centres the row with this text at once, without a signal.
    void setSelectedItem(const QString &text);

    bool eventFilter(QObject *obj, QEvent *e) override;

    QSize itemSize;
    Qt::Alignment align;
    ScrollButton *upButton = nullptr;
    ScrollButton *downButton = nullptr;
    int scrollDuration = lumetta::kCycleScrollDuration;
    QStringList originItems;
    SmoothScrollBar *vScrollBar = nullptr;
    int visibleNumber = lumetta::kCycleVisibleNumber;
    bool isCycle = false;

signals:
    // One argument: the row that has just become current.
    void currentItemChanged(QListWidgetItem *item);

protected:
    void wheelEvent(QWheelEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _createItems(const QStringList &items);
    void _addColumnItems(const QStringList &items, bool disabled = false);
    void _onItemClicked(QListWidgetItem *item);

    int _currentIndex = 0;
};
