#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QEnterEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

namespace lumetta {

constexpr int kBreadcrumbFontSize = 14;
constexpr int kBreadcrumbItemSpacing = 5;
constexpr int kBreadcrumbBarSpacing = 10;
constexpr int kElideButtonSize = 16;
constexpr int kBreadcrumbMenuItemHeight = 32;
constexpr qreal kBreadcrumbChevronOpacity = 0.61;
constexpr qreal kElidePressedOpacity = 0.5;
constexpr qreal kElideIdleOpacity = 0.61;

// The pixel size of a font, also of one sized in points.
int fontPixelSize(const QFont &font);

} // namespace lumetta

// Hover and press flags, repainted on every change; any release clicks.
class BreadcrumbWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BreadcrumbWidget(QWidget *parent = nullptr);

    bool isHover = false;
    bool isPressed = false;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
};

// Three dots standing for the crumbs that do not fit.
class ElideButton : public BreadcrumbWidget
{
    Q_OBJECT
public:
    explicit ElideButton(QWidget *parent = nullptr);

    // Drops the hover state before a pop-up takes the pointer away.
    void clearState();

protected:
    void paintEvent(QPaintEvent *e) override;
};

// One crumb: a caption, after a chevron for every crumb but the root.
class BreadcrumbItem : public BreadcrumbWidget
{
    Q_OBJECT
public:
    BreadcrumbItem(const QString &routeKey, const QString &text, int index, QWidget *parent = nullptr);

    // Stores the caption and fits the fixed size to it.
    void setText(const QString &text);
    bool isRoot() const { return index == 0; }
    void setSelected(bool isSelected);
    // Hides QWidget::setFont: the size follows the font.
    void setFont(const QFont &font);
    void setSpacing(int spacing);

    QString text;
    QString routeKey;
    bool isSelected = false;
    int index;
    int spacing = lumetta::kBreadcrumbItemSpacing;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A trail of crumbs from the root to the current one, the last. Going back to
// a crumb drops every later one; leading crumbs that do not fit hide behind
// an elide button that lists them in a menu.
class BreadcrumbBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int spacing READ getSpacing WRITE setSpacing)
public:
    explicit BreadcrumbBar(QWidget *parent = nullptr);

    // Appends a crumb and makes it current; a held key changes nothing.
    void addItem(const QString &routeKey, const QString &text);
    // Out of range or current: nothing. Otherwise every later crumb goes.
    void setCurrentIndex(int index);
    void setCurrentItem(const QString &routeKey);
    // Resizes the crumb; the trail is laid out again at the next pass.
    void setItemText(const QString &routeKey, const QString &text);
    BreadcrumbItem *item(const QString &routeKey) const;
    BreadcrumbItem *itemAt(int index) const;
    int currentIndex() const { return _currentIndex; }
    BreadcrumbItem *currentItem() const;
    int count() const { return int(items.size()); }
    void clear();
    void popItem();

    // The layout pass; hides QWidget::updateGeometry.
    void updateGeometry();
    // Whether the crumbs together are wider than the bar.
    bool isElideVisible() const;
    // Hides QWidget::setFont: the elide button and every crumb follow.
    void setFont(const QFont &font);
    int getSpacing() const { return _spacing; }
    void setSpacing(int spacing);

    QHash<QString, BreadcrumbItem *> itemMap;
    QList<BreadcrumbItem *> items;
    QList<BreadcrumbItem *> hiddenItems;
    ElideButton *elideButton;

signals:
    void currentItemChanged(const QString &routeKey);
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent *e) override;

private slots:
    void _showHiddenItemsMenu();

private:
    int _spacing = lumetta::kBreadcrumbBarSpacing;
    int _currentIndex = -1;
};
