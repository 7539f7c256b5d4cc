#pragma once

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "toolkit/base/icon.h"
#include "toolkit/common/animation.h"
#include "toolkit/components/widgets/button.h"

class BodyLabel;
class CaptionLabel;
class IconWidget;
class QHBoxLayout;
class QLabel;
class QPropertyAnimation;
class QVBoxLayout;

namespace lumetta {

class CardRowLayout;

constexpr int kCardBorderRadius = 5;
constexpr int kElevatedCardBorderRadius = 8;
// The elevated card rises this far, in this time, when the pointer enters.
constexpr int kElevatedCardLift = 3;
constexpr int kElevatedCardDuration = 100;
constexpr QColor kElevatedCardShadowColor{0, 0, 0, 20};
constexpr QPoint kElevatedCardShadowOffset{0, 5};
constexpr int kElevatedCardShadowBlur = 38;

constexpr int kCardSeparatorHeight = 3;
constexpr int kHeaderCardHeaderHeight = 48;
constexpr int kHeaderCardTitleSize = 15;
constexpr int kHeaderCardViewMargin = 24;
constexpr int kCardGroupIconSize = 20;
constexpr int kCardGroupSpacing = 15;
constexpr QColor kCardGroupContentLight{96, 96, 96};
constexpr QColor kCardGroupContentDark{206, 206, 206};

// Background colours of the clickable card, by theme.
constexpr QColor kCardNormalLight{255, 255, 255, 170};
constexpr QColor kCardNormalDark{255, 255, 255, 13};
constexpr QColor kCardHoverLight{255, 255, 255, 64};
constexpr QColor kCardHoverDark{255, 255, 255, 21};
constexpr QColor kCardPressedLight{255, 255, 255, 64};
constexpr QColor kCardPressedDark{255, 255, 255, 8};

// Outline of the plain cards, whatever the mouse does.
constexpr QColor kSimpleCardBorderLight{0, 0, 0, 12};
constexpr QColor kSimpleCardBorderDark{0, 0, 0, 48};

constexpr QColor kElevatedCardHoverLight{255, 255, 255, 255};
constexpr QColor kElevatedCardHoverDark{255, 255, 255, 16};
constexpr QColor kElevatedCardPressedLight{255, 255, 255, 118};
constexpr QColor kElevatedCardPressedDark{255, 255, 255, 6};

constexpr QColor kCardSeparatorLight{0, 0, 0, 12};
constexpr QColor kCardSeparatorDark{255, 255, 255, 46};

} // namespace lumetta

// A rounded surface whose background glides between its normal, hover and
// pressed colours; every mouse release on it is a click.
class CardWidget : public lumetta::BackgroundAnimationWidget<QFrame>
{
    Q_OBJECT
    Q_PROPERTY(int borderRadius READ getBorderRadius WRITE setBorderRadius)
public:
    explicit CardWidget(QWidget *parent = nullptr);

    // Kept for callers that set it: clicks are emitted whatever it says.
    void setClickEnabled(bool isEnabled);
    bool isClickEnabled() const { return _isClickEnabled; }

    int getBorderRadius() const { return _borderRadius; }
    // Used as given, also beyond half the card's size.
    void setBorderRadius(int radius);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    QColor _normalBackgroundColor() const override;
    QColor _hoverBackgroundColor() const override;
    QColor _pressedBackgroundColor() const override;
    void paintEvent(QPaintEvent *e) override;

private:
    bool _isClickEnabled = false;
    int _borderRadius = lumetta::kCardBorderRadius;
};

// A card with one outline whose background ignores the mouse.
class SimpleCardWidget : public CardWidget
{
    Q_OBJECT
public:
    explicit SimpleCardWidget(QWidget *parent = nullptr);

protected:
    QColor _normalBackgroundColor() const override;
    // Both answer the object's own normal colour, so a subclass that changes
    // only that colour keeps it under the mouse.
    QColor _hoverBackgroundColor() const override;
    QColor _pressedBackgroundColor() const override;
    void paintEvent(QPaintEvent *e) override;
};

// A plain card that rises with a soft shadow while the pointer is over it and
// sinks back when it leaves or a button is pressed.
class ElevatedCardWidget : public SimpleCardWidget
{
    Q_OBJECT
public:
    explicit ElevatedCardWidget(QWidget *parent = nullptr);

    lumetta::DropShadowAnimation *shadowAni = nullptr;
    QPropertyAnimation *elevatedAni = nullptr;

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

    // A running movement keeps its elapsed time and goes on between the new ends.
    void _startElevateAni(const QPoint &start, const QPoint &end);
    QColor _hoverBackgroundColor() const override;
    QColor _pressedBackgroundColor() const override;

    // Where the card sinks back to, in its parent's coordinates.
    QPoint _originalPos;
};

// A 3-pixel-high strip with a line that stops 2 pixels short of each end.
class CardSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit CardSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// Constructor forms of the header-card family. A class that overrides
// _postInit starts its declaration with this macro (after Q_OBJECT), so that
// its own override is the one construction runs.
#define LUMETTA_HEADER_CARD_FORMS(Class, Base) LUMETTA_HEADER_CARD_PUBLIC_FORMS(Class) LUMETTA_DEFERRED_FORM(Class, Base)
#define LUMETTA_HEADER_CARD_PUBLIC_FORMS(Class)                                                    \
public:                                                                                            \
    explicit Class(QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{})                 \
    {                                                                                              \
        this->_postInit();                                                                         \
    }                                                                                              \
    explicit Class(const QString &title, QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{}) \
    {                                                                                              \
        this->_postInit();                                                                         \
        this->setTitle(title);                                                                     \
    }                                                                                              \
                                                                                                   \
public:

// A plain card with a 48-pixel titled header, a line under it and a content
// area with wide margins for the caller's widgets.
class HeaderCardWidget : public SimpleCardWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ getTitle WRITE setTitle)
    LUMETTA_HEADER_CARD_PUBLIC_FORMS(HeaderCardWidget)

    QString getTitle() const;
    void setTitle(const QString &title);

    QWidget *headerView = nullptr;
    QLabel *headerLabel = nullptr;
    CardSeparator *separator = nullptr;
    QWidget *view = nullptr;
    QVBoxLayout *vBoxLayout = nullptr;
    QHBoxLayout *headerLayout = nullptr;
    QHBoxLayout *viewLayout = nullptr;

protected:
    // Builds the card without running _postInit: the most derived class does.
    HeaderCardWidget(QWidget *parent, lumetta::DeferInit);

    virtual void _postInit() {}
};

// One row of a grouped card: an icon, a title over a grey content line, the
// row's widgets at its right end (below the text where the row is too narrow
// for both), and a line under it shown on request.
class CardGroupWidget : public QWidget
{
    Q_OBJECT
public:
    CardGroupWidget(const lumetta::IconValue &icon, const QString &title, const QString &content,
                    QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &text);
    QString content() const;
    void setContent(const QString &text);
    QIcon icon() const;
    void setIcon(const lumetta::IconValue &icon);
    void setIconSize(const QSize &size);
    void setSeparatorVisible(bool isVisible);
    // Qt's effective visibility: false while the row is not shown.
    bool isSeparatorVisible() const;
    // Right of the stretch and of the widgets added before.
    void addWidget(QWidget *widget, int stretch = 0);

    QVBoxLayout *vBoxLayout = nullptr;
    // The icon, the text and the row's widgets, side by side where they fit.
    lumetta::CardRowLayout *rowLayout = nullptr;
    // The row's widgets, at the right end or below the text.
    QHBoxLayout *hBoxLayout = nullptr;
    IconWidget *iconWidget = nullptr;
    BodyLabel *titleLabel = nullptr;
    CaptionLabel *contentLabel = nullptr;
    QVBoxLayout *textLayout = nullptr;
    CardSeparator *separator = nullptr;
};

// A header card whose content area is a stack of rows without gaps, each
// separated from the next by a line.
class GroupHeaderCardWidget : public HeaderCardWidget
{
    Q_OBJECT
    LUMETTA_HEADER_CARD_FORMS(GroupHeaderCardWidget, HeaderCardWidget)

    // Adds a row at the bottom and answers it; the row before it shows its line.
    CardGroupWidget *addGroup(const lumetta::IconValue &icon, const QString &title, const QString &content,
                              QWidget *widget, int stretch = 0);
    int groupCount() const { return int(groupWidgets.size()); }

    QList<CardGroupWidget *> groupWidgets;
    QVBoxLayout *groupLayout = nullptr;

protected:
    void _postInit() override;
};
