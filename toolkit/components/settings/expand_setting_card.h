#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QList>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include "toolkit/base/icon.h"
#include "toolkit/components/settings/setting_card.h"

namespace lumetta {

constexpr int kExpandButtonSize = 30;
constexpr int kExpandButtonRadius = 4;
constexpr int kExpandRotateDuration = 200;
constexpr double kExpandedAngle = 180;
constexpr int kExpandButtonPressedAlpha = 10;
constexpr int kExpandButtonHoverAlpha = 14;
constexpr double kExpandButtonDisabledOpacity = 0.36;

constexpr int kHeaderButtonSpacing = 8;
constexpr int kHeaderWidgetSpacing = 19;

constexpr int kExpandDuration = 200;
constexpr double kExpandCardRadius = 6;

constexpr int kGroupSeparatorHeight = 3;
constexpr QColor kGroupSeparatorLight{0, 0, 0, 19};
constexpr QColor kGroupSeparatorDark{0, 0, 0, 50};

} // namespace lumetta

// The chevron at the right end of an expandable card's header: down while
// collapsed, up while expanded, turning between the two in 200 ms. Its angle
// is its only record of the state.
class ExpandButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(double angle READ getAngle WRITE setAngle)
public:
    explicit ExpandButton(QWidget *parent = nullptr);

    void setExpand(bool isExpand);
    void setHover(bool isHover);
    void setPressed(bool isPressed);

    double getAngle() const { return _angle; }
    // Stored as given, unclamped.
    void setAngle(double angle);

    bool isHover = false;
    bool isPressed = false;
    QPropertyAnimation *rotateAni;

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void _onClicked();

    double _angle = 0;
};

// The invisible spacer under an expandable card's body.
class SpaceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SpaceWidget(QWidget *parent = nullptr);
};

// The always-visible header row of an expandable card; hover, press and
// click anywhere on it reach its expand button.
class HeaderSettingCard : public SettingCard
{
    Q_OBJECT
public:
    HeaderSettingCard(const lumetta::IconValue &icon, const QString &title, const QString &content = QString(),
                      QWidget *parent = nullptr);

    // Into the row, right-aligned, just left of the expand button.
    void addWidget(QWidget *widget);

    bool eventFilter(QObject *obj, QEvent *e) override;

    ExpandButton *expandButton;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The outline of an expandable card, and the line under its header while the
// card is taller than the header. Mouse events pass through it.
class ExpandBorderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExpandBorderWidget(QWidget *parent);

    bool eventFilter(QObject *obj, QEvent *e) override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A header row over a body that folds out below it. The card is a scroll
// area whose content is the body: folding moves the scroll position while the
// card's height follows it.
class ExpandSettingCard : public QScrollArea
{
    Q_OBJECT
public:
    ExpandSettingCard(const lumetta::IconValue &icon, const QString &title, const QString &content = QString(),
                      QWidget *parent = nullptr);

    // Into the header row, left of the expand button.
    void addWidget(QWidget *widget);
    void setExpand(bool isExpand);
    void toggleExpand();

    bool isExpand = false;
    QFrame *scrollWidget;
    QFrame *view;
    HeaderSettingCard *card;
    QVBoxLayout *scrollLayout;
    QVBoxLayout *viewLayout;
    SpaceWidget *spaceWidget;
    ExpandBorderWidget *borderWidget;
    QPropertyAnimation *expandAni;

public slots:
    // The hook of the cards bound to a settings item.
    virtual void setValue(const QVariant &value);

protected:
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

    // Subclasses call this after building or changing the body.
    virtual void _adjustViewSize();
    void _onExpandValueChanged();

private:
    void _initWidget();
};

// The thin rule between two groups of an expandable group card.
class GroupSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit GroupSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// An expandable card whose body stacks group widgets with a rule between two
// neighbours; the body is as high as its group widgets.
class ExpandGroupSettingCard : public ExpandSettingCard
{
    Q_OBJECT
public:
    ExpandGroupSettingCard(const lumetta::IconValue &icon, const QString &title, const QString &content = QString(),
                           QWidget *parent = nullptr);

    void addGroupWidget(QWidget *widget);
    // The widget stays a child of the body; disposing of it is the caller's.
    void removeGroupWidget(QWidget *widget);

    QList<QWidget *> widgets;

protected:
    void _adjustViewSize() override;
};

// The group card with the body sized by its layout, rules and margins included.
class SimpleExpandGroupSettingCard : public ExpandGroupSettingCard
{
    Q_OBJECT
public:
    using ExpandGroupSettingCard::ExpandGroupSettingCard;

protected:
    void _adjustViewSize() override;
};
