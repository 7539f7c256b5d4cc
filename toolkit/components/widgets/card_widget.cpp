/*
 * Paints rounded cards and assembles the larger ones out of a header, separators and rows.
 * CardWidget draws an outline and then a fill taken from backgroundColor(), with its colour
 * methods giving the resting, hover and pressed shades; SimpleCardWidget flattens these to one,
 * and ElevatedCardWidget adds a shadow and an animated lift of its position. HeaderCardWidget
 * builds all its parts in a deferred constructor, and GroupHeaderCardWidget::_postInit then refits
 * that content area to hold rows. addGroup needs the layout made there, so it can only be called
 * once _postInit has run.
 */
#include "toolkit/components/widgets/card_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/layout/card_row_layout.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/label.h"

using namespace lumetta;

// ---------------------------------------------------------------- CardWidget

CardWidget::CardWidget(QWidget *parent) : BackgroundAnimationWidget<QFrame>(parent) {}

// The base class finishes its own release handling before clicked goes out, and the emit stays
// last so that nothing here runs on the card after the slots.
void CardWidget::mouseReleaseEvent(QMouseEvent *e)
{
    BackgroundAnimationWidget<QFrame>::mouseReleaseEvent(e);
    emit clicked();
}

void CardWidget::setClickEnabled(bool isEnabled)
{
    _isClickEnabled = isEnabled;
    update();
}

QColor CardWidget::_normalBackgroundColor() const
{
    return isDarkTheme() ? kCardNormalDark : kCardNormalLight;
}

QColor CardWidget::_hoverBackgroundColor() const
{
    return isDarkTheme() ? kCardHoverDark : kCardHoverLight;
}

QColor CardWidget::_pressedBackgroundColor() const
{
    return isDarkTheme() ? kCardPressedDark : kCardPressedLight;
}

void CardWidget::setBorderRadius(int radius)
{
    _borderRadius = radius;
    update();
}

void CardWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int w = width();
    const int h = height();
    const int r = _borderRadius;
    const int d = 2 * r;
    const bool dark = isDarkTheme();

    // Squares that hold the corner arcs, one pixel in from each edge. For a card 200 wide with
    // radius 5, d is 10 and the right-hand squares span x 189 to 199, mirroring the left ones that
    // start at 1.
    const QRectF bottomLeft(1, h - d - 1, d, d);
    const QRectF topLeft(1, 1, d, d);
    const QRectF topRight(w - d - 1, 1, d, d);
    const QRectF bottomRight(w - d - 1, h - d - 1, d, d);

    // The outline comes in two strokes so that the lower third of it can be
    // darker under the pointer in the light theme.
    QPainterPath top;
    // Qt counts angles counter-clockwise from three o'clock, so the negative sweeps run clockwise:
    // from 240 degrees on the bottom left corner, up the left side, along the top and down to 300
    // degrees (0 - 60) on the bottom right one.
    top.arcMoveTo(bottomLeft, 240);
    top.arcTo(bottomLeft, 225, -60);
    top.lineTo(1, r);
    top.arcTo(topLeft, -180, -90);
    top.lineTo(w - r, 1);
    top.arcTo(topRight, 90, -90);
    top.lineTo(w - 1, h - r);
    top.arcTo(bottomRight, 0, -60);

    // This value survives only for an idle card in the dark theme; each other case replaces it
    // below.
    QColor topColor(0, 0, 0, 20);
    if (dark) {
        if (isPressed)
            topColor = QColor(255, 255, 255, 18);
        else if (isHover)
            topColor = QColor(255, 255, 255, 13);
    } else {
        topColor = QColor(0, 0, 0, 15);
    }
    painter.strokePath(top, QPen(topColor));

    // Runs the other way round, from 240 to 270 degrees, along the bottom edge, then from 270 to
    // 300. It starts and ends where the top stroke does, so the two translucent strokes close the
    // outline without doubling up along an edge.
    QPainterPath bottom;
    bottom.arcMoveTo(bottomLeft, 240);
    bottom.arcTo(bottomLeft, 240, 30);
    bottom.lineTo(w - r - 1, h - 1);
    bottom.arcTo(bottomRight, 270, 30);

    // In the light theme the bottom alpha goes from 15 to 27 on hover and back to 15 while
    // pressed; the top stays at 15. In the dark theme both strokes share one colour.
    QColor bottomColor = topColor;
    if (!dark && isHover && !isPressed)
        bottomColor = QColor(0, 0, 0, 27);
    painter.strokePath(bottom, QPen(bottomColor));

    // Without NoPen, drawRoundedRect would add the painter's default black outline over the two
    // strokes.
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), r, r);
}

// ---------------------------------------------------------------- SimpleCardWidget

SimpleCardWidget::SimpleCardWidget(QWidget *parent) : CardWidget(parent) {}

QColor SimpleCardWidget::_normalBackgroundColor() const
{
    return isDarkTheme() ? kCardNormalDark : kCardNormalLight;
}

// Goes through _normalBackgroundColor, as the pressed colour does, so the fill does not react to
// the pointer and the resting colour is set in one place.
QColor SimpleCardWidget::_hoverBackgroundColor() const
{
    return _normalBackgroundColor();
}

QColor SimpleCardWidget::_pressedBackgroundColor() const
{
    return _normalBackgroundColor();
}

void SimpleCardWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(backgroundColor());
    painter.setPen(isDarkTheme() ? kSimpleCardBorderDark : kSimpleCardBorderLight);
    const int r = getBorderRadius();
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), r, r);
}

// ---------------------------------------------------------------- ElevatedCardWidget

ElevatedCardWidget::ElevatedCardWidget(QWidget *parent) : SimpleCardWidget(parent)
{
    shadowAni = new DropShadowAnimation(this, QColor(0, 0, 0, 0), kElevatedCardShadowColor);
    shadowAni->setOffset(kElevatedCardShadowOffset.x(), kElevatedCardShadowOffset.y());
    shadowAni->setBlurRadius(kElevatedCardShadowBlur);

    elevatedAni = new QPropertyAnimation(this, "pos", this);
    elevatedAni->setDuration(kElevatedCardDuration);

    // Only a first value, taken before a layout has placed the card; enterEvent reads the real
    // resting place.
    _originalPos = pos();
    setBorderRadius(kElevatedCardBorderRadius);
}

// Example: a card resting at y 100 is entered again at y 98 while sinking. The resting place stays
// 100; taking 98 instead would let the card creep upward with every quick re-entry.
void ElevatedCardWidget::enterEvent(QEnterEvent *e)
{
    SimpleCardWidget::enterEvent(e);
    // A card still sinking keeps the resting place it had; an idle one may
    // have been moved by its layout since the last hover.
    if (elevatedAni->state() != QAbstractAnimation::Running)
        _originalPos = pos();
    _startElevateAni(pos(), pos() - QPoint(0, kElevatedCardLift));
}

void ElevatedCardWidget::leaveEvent(QEvent *e)
{
    SimpleCardWidget::leaveEvent(e);
    _startElevateAni(pos(), _originalPos);
}

// A press drops the card back to its resting place even though the pointer is still over it; the
// next lift starts from enterEvent.
void ElevatedCardWidget::mousePressEvent(QMouseEvent *e)
{
    SimpleCardWidget::mousePressEvent(e);
    _startElevateAni(pos(), _originalPos);
}

// start() does nothing on an animation that is already running, so a change of direction in
// mid-move only swaps the end points, and the card arrives within the time left of the current
// run.
void ElevatedCardWidget::_startElevateAni(const QPoint &start, const QPoint &end)
{
    elevatedAni->setStartValue(start);
    elevatedAni->setEndValue(end);
    elevatedAni->start();
}

// Brings back a separate hover shade, which SimpleCardWidget had tied to the resting one; the
// resting colour itself is still inherited.
QColor ElevatedCardWidget::_hoverBackgroundColor() const
{
    return isDarkTheme() ? kElevatedCardHoverDark : kElevatedCardHoverLight;
}

QColor ElevatedCardWidget::_pressedBackgroundColor() const
{
    return isDarkTheme() ? kElevatedCardPressedDark : kElevatedCardPressedLight;
}

// ---------------------------------------------------------------- CardSeparator

CardSeparator::CardSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kCardSeparatorHeight);
}

void CardSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(isDarkTheme() ? kCardSeparatorDark : kCardSeparatorLight);
    painter.drawLine(2, 1, width() - 2, 1);
}

// ---------------------------------------------------------------- HeaderCardWidget

HeaderCardWidget::HeaderCardWidget(QWidget *parent, DeferInit) : SimpleCardWidget(parent)
{
    // All parts exist before the constructor returns, because a subclass's _postInit works on
    // them, as GroupHeaderCardWidget does with viewLayout.
    headerView = new QWidget(this);
    headerLabel = new QLabel(this);
    separator = new CardSeparator(this);
    view = new QWidget(this);

    vBoxLayout = new QVBoxLayout(this);
    headerLayout = new QHBoxLayout(headerView);
    viewLayout = new QHBoxLayout(view);

    headerLayout->addWidget(headerLabel);
    headerLayout->setContentsMargins(kHeaderCardViewMargin, 0, 16, 0);
    headerView->setFixedHeight(kHeaderCardHeaderHeight);

    vBoxLayout->setSpacing(0);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->addWidget(headerView);
    vBoxLayout->addWidget(separator);
    vBoxLayout->addWidget(view);

    viewLayout->setContentsMargins(kHeaderCardViewMargin, kHeaderCardViewMargin, kHeaderCardViewMargin,
                                   kHeaderCardViewMargin);
    lumetta::setFont(headerLabel, kHeaderCardTitleSize, QFont::DemiBold);

    // The names are set before the sheet is applied, so that rules selecting by object name match
    // at once.
    view->setObjectName(QStringLiteral("view"));
    headerView->setObjectName(QStringLiteral("headerView"));
    headerLabel->setObjectName(QStringLiteral("headerLabel"));
    SorvelStyleSheet::CARD_WIDGET.apply(this);
}

QString HeaderCardWidget::getTitle() const
{
    return headerLabel->text();
}

void HeaderCardWidget::setTitle(const QString &title)
{
    headerLabel->setText(title);
}

// ---------------------------------------------------------------- CardGroupWidget

CardGroupWidget::CardGroupWidget(const IconValue &icon, const QString &title, const QString &content,
                                 QWidget *parent)
    : QWidget(parent)
{
    vBoxLayout = new QVBoxLayout(this);
    rowLayout = new CardRowLayout;
    hBoxLayout = new QHBoxLayout;
    iconWidget = new IconWidget;
    iconWidget->setIcon(icon);
    titleLabel = new BodyLabel(title);
    contentLabel = new CaptionLabel(content);
    textLayout = new QVBoxLayout;
    separator = new CardSeparator;

    // An explicit hide keeps the line hidden when the row is later shown, and a hidden widget
    // takes no height in the layout. addGroup shows it once another row follows.
    separator->hide();
    iconWidget->setFixedSize(kCardGroupIconSize, kCardGroupIconSize);
    contentLabel->setTextColor(kCardGroupContentLight, kCardGroupContentDark);
    // A row narrower than its text beside its controls wraps the text
    // above them, rather than widening the card.
    titleLabel->setWordWrap(true);
    contentLabel->setWordWrap(true);

    vBoxLayout->setSpacing(0);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->addLayout(rowLayout);
    vBoxLayout->addWidget(separator);

    textLayout->addWidget(titleLabel);
    textLayout->addWidget(contentLabel);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(0);

    hBoxLayout->setSpacing(kCardGroupSpacing);
    hBoxLayout->setContentsMargins(0, 0, 0, 0);

    rowLayout->setLead(iconWidget);
    rowLayout->setText(textLayout);
    rowLayout->setControls(hBoxLayout);
    rowLayout->setSpacing(kCardGroupSpacing);
    // The left margin is the same constant that headerLayout uses, which puts the row's lead under
    // the card's title.
    rowLayout->setContentsMargins(kHeaderCardViewMargin, 10, kHeaderCardViewMargin, 10);
}

QString CardGroupWidget::title() const
{
    return titleLabel->text();
}

void CardGroupWidget::setTitle(const QString &text)
{
    titleLabel->setText(text);
}

QString CardGroupWidget::content() const
{
    return contentLabel->text();
}

void CardGroupWidget::setContent(const QString &text)
{
    contentLabel->setText(text);
}

QIcon CardGroupWidget::icon() const
{
    return iconWidget->getIcon();
}

void CardGroupWidget::setIcon(const IconValue &icon)
{
    iconWidget->setIcon(icon);
}

void CardGroupWidget::setIconSize(const QSize &size)
{
    iconWidget->setFixedSize(size);
}

void CardGroupWidget::setSeparatorVisible(bool isVisible)
{
    separator->setVisible(isVisible);
}

// isVisible() depends on the ancestors too, so this is also false while the row or its window is
// not shown.
bool CardGroupWidget::isSeparatorVisible() const
{
    return separator->isVisible();
}

// Controls line up in the order they are added; stretch is the widget's share of the spare width.
void CardGroupWidget::addWidget(QWidget *widget, int stretch)
{
    hBoxLayout->addWidget(widget, stretch);
}

// ---------------------------------------------------------------- GroupHeaderCardWidget

void GroupHeaderCardWidget::_postInit()
{
    HeaderCardWidget::_postInit();
    groupWidgets.clear();
    groupLayout = new QVBoxLayout;
    groupLayout->setSpacing(0);
    // The rows span the content area; their own left margin lines up with the title.
    viewLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->addLayout(groupLayout);
}

// Rows are separated by the line of the row above: after adding A, B and C, A and B show theirs
// and C does not. The new row starts as a child of the card, and groupLayout moves it under view.
CardGroupWidget *GroupHeaderCardWidget::addGroup(const IconValue &icon, const QString &title,
                                                 const QString &content, QWidget *widget, int stretch)
{
    auto *group = new CardGroupWidget(icon, title, content, this);
    group->addWidget(widget, stretch);
    // Must come before the append, while last() is still the previous row; the first row has none,
    // hence the check for an empty list.
    if (!groupWidgets.isEmpty())
        groupWidgets.last()->setSeparatorVisible(true);
    groupLayout->addWidget(group);
    groupWidgets.append(group);
    return group;
}
