#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>

namespace lumetta {

// Stacks its widgets top to bottom at the full width, each at its own height;
// hidden widgets take no room. A member that changes height alone resizes the
// parent widget by the same amount, so groups and pages grow with their cards.
// Widgets given to addWidget are not layout items: the caller parents them.
class ExpandLayout : public QLayout
{
    Q_OBJECT
public:
    explicit ExpandLayout(QWidget *parent = nullptr);
    ~ExpandLayout() override;

    // QLayout::addWidget is not virtual: this acts for callers of this class.
    // A widget already added is ignored.
    void addWidget(QWidget *widget);
    // The members in order; destroyed ones read as null.
    const QList<QPointer<QWidget>> &widgets() const { return _widgets; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    int _doLayout(const QRect &rect, bool move) const;

    QList<QPointer<QWidget>> _widgets;
    QList<QLayoutItem *> _items;
};

} // namespace lumetta
