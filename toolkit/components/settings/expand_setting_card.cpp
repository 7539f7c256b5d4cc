/*
 * Builds settings cards whose body folds out below a fixed header row. An animation moves the
 * hidden vertical scroll bar, and the card's fixed height is recomputed from the scroll position,
 * so the body seems to slide out from under the header. A left click on the header is passed to
 * the arrow button, whose clicked signal first turns the arrow and then toggles the card, which
 * sets the arrow to its own state. Changes to the body have to end in _adjustViewSize(), which
 * sizes the spacer that gives the scroll bar its range and, when open, the card.
 */
#include "toolkit/components/settings/expand_setting_card.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "toolkit/common/style_sheet.h"

using namespace lumetta;

// ---------------------------------------------------------------- expand button

ExpandButton::ExpandButton(QWidget *parent) : QAbstractButton(parent), rotateAni(new QPropertyAnimation(this, "angle", this))
{
    setFixedSize(kExpandButtonSize, kExpandButtonSize);
    // Connected first, so the card's own slot on clicked has the last word on the arrow.
    connect(this, &QAbstractButton::clicked, this, &ExpandButton::_onClicked);
}

void ExpandButton::setExpand(bool isExpand)
{
    // Stopping first matters, since start() does nothing on a running animation. No start value is
    // set, so the turn begins at the current angle: reversed at 90 degrees, the arrow goes back
    // from 90 without a jump.
    rotateAni->stop();
    rotateAni->setEndValue(isExpand ? kExpandedAngle : 0.0);
    rotateAni->setDuration(kExpandRotateDuration);
    rotateAni->start();
}

void ExpandButton::setHover(bool hover)
{
    isHover = hover;
    update();
}

void ExpandButton::setPressed(bool pressed)
{
    isPressed = pressed;
    update();
}

void ExpandButton::setAngle(double angle)
{
    _angle = angle;
    update();
}

// At rest the angle is 0 when collapsed, and 0 < 180 expands; at rest expanded it is exactly 180,
// so the arrow turns back.
void ExpandButton::_onClicked()
{
    // The arrow decides: a click while it turns back expands again.
    setExpand(property("angle").toDouble() < kExpandedAngle);
}

void ExpandButton::enterEvent(QEnterEvent *)
{
    setHover(true);
}

void ExpandButton::leaveEvent(QEvent *)
{
    setHover(false);
}

void ExpandButton::mousePressEvent(QMouseEvent *e)
{
    QAbstractButton::mousePressEvent(e);
    setPressed(true);
}

void ExpandButton::mouseReleaseEvent(QMouseEvent *e)
{
    // The base handler emits clicked, so the card has already toggled when the pressed look ends.
    QAbstractButton::mouseReleaseEvent(e);
    setPressed(false);
}

void ExpandButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);

    const int r = isDarkTheme() ? 255 : 0;
    QColor color = Qt::transparent;
    // The order is a ranking: disabled beats pressed, and pressed beats hover, because a pressed
    // button normally has the mouse over it as well. The reduced opacity also dims the arrow drawn
    // below.
    if (!isEnabled())
        painter.setOpacity(kExpandButtonDisabledOpacity);
    else if (isPressed)
        color = QColor(r, r, r, kExpandButtonPressedAlpha);
    else if (isHover)
        color = QColor(r, r, r, kExpandButtonHoverAlpha);

    painter.setBrush(color);
    painter.drawRoundedRect(rect(), kExpandButtonRadius, kExpandButtonRadius);

    // Moving the origin to the centre before rotating makes the arrow turn about the middle of the
    // button, at (15, 15) for its 30 px size. The icon rectangle is therefore given around the
    // origin.
    painter.translate(width() / 2, height() / 2);
    painter.rotate(_angle);
    SorvelIcon::ARROW_DOWN.render(&painter, QRectF(-5, -5, 9.6, 9.6));
}

// ---------------------------------------------------------------- space, header, border

SpaceWidget::SpaceWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Only a starting height; _adjustViewSize() replaces it once the body has content.
    setFixedHeight(1);
}

HeaderSettingCard::HeaderSettingCard(const IconValue &icon, const QString &title, const QString &content,
                                     QWidget *parent)
    : SettingCard(icon, title, content, parent), expandButton(new ExpandButton(this))
{
    hBoxLayout->addWidget(expandButton, 0, Qt::AlignRight);
    hBoxLayout->addSpacing(kHeaderButtonSpacing);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // The header filters its own events, which is how eventFilter() gets to see them.
    installEventFilter(this);
}

void HeaderSettingCard::addWidget(QWidget *widget)
{
    // Relies on the row ending with the button and its spacing, which the constructor sets up and
    // this method restores. takeAt() hands over the layout item, hence the delete. After adding a
    // and then b, the row ends in a, 19 px, b, 19 px, button, 8 px.
    delete hBoxLayout->takeAt(hBoxLayout->count() - 1); // the spacing behind the button
    hBoxLayout->addWidget(widget, 0, Qt::AlignRight);
    hBoxLayout->addSpacing(kHeaderWidgetSpacing);
    // Added again, the button leaves its old place and stays the last widget.
    hBoxLayout->addWidget(expandButton, 0, Qt::AlignRight);
    hBoxLayout->addSpacing(kHeaderButtonSpacing);
}

bool HeaderSettingCard::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == this) {
        switch (e->type()) {
        case QEvent::Enter:
            expandButton->setHover(true);
            break;
        case QEvent::Leave:
            expandButton->setHover(false);
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
                expandButton->setPressed(true);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
                expandButton->setPressed(false);
                // click() emits clicked just as a press on the button itself would, so both ways
                // run the same slots; on a disabled button it does nothing.
                expandButton->click();
            }
            break;
        default:
            break;
        }
    }
    return SettingCard::eventFilter(obj, e);
}

void HeaderSettingCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDarkTheme() ? kSettingCardBackgroundDark : kSettingCardBackgroundLight);

    QPainterPath path;
    // The strip added below for the open state overlaps the rounded rectangle. Under the default
    // odd-even rule the overlap would count as outside and stay unpainted.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(rect().adjusted(1, 1, -1, -1)), kExpandCardRadius, kExpandCardRadius);
    // Expanded, the bottom corners are square so that the header joins the body.
    const auto *expandCard = qobject_cast<ExpandSettingCard *>(parentWidget());
    // The strip is 8 px high, enough to cover the bottom corners with their radius of 6.
    if (expandCard && expandCard->isExpand)
        path.addRect(1, height() - 8, width() - 2, 8);
    painter.drawPath(path.simplified());
}

ExpandBorderWidget::ExpandBorderWidget(QWidget *parent) : QWidget(parent)
{
    // The outline spans the whole card, so without this it would catch the clicks meant for the
    // header and the body.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The parent is used at once and must not be null. Its resize events are what keep the outline
    // at the card's size, as no layout manages it.
    parent->installEventFilter(this);
}

bool ExpandBorderWidget::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == parent() && e->type() == QEvent::Resize)
        resize(static_cast<QResizeEvent *>(e)->size());
    return QWidget::eventFilter(obj, e);
}

void ExpandBorderWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(isDarkTheme() ? kSettingCardBorderDark : kSettingCardBorderLight);

    const auto *expandCard = qobject_cast<ExpandSettingCard *>(parentWidget());
    // Under any other parent the header height falls back to the full height, so the dividing line
    // is not drawn.
    const int ch = expandCard ? expandCard->card->height() : height();
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), kExpandCardRadius, kExpandCardRadius);
    if (ch < height())
        painter.drawLine(1, ch, width() - 1, ch);
}

// ---------------------------------------------------------------- expandable card

ExpandSettingCard::ExpandSettingCard(const IconValue &icon, const QString &title, const QString &content,
                                     QWidget *parent)
    : QScrollArea(parent)
    , scrollWidget(new QFrame(this))
    , view(new QFrame(scrollWidget))
    , card(new HeaderSettingCard(icon, title, content, this))
    , scrollLayout(new QVBoxLayout(scrollWidget))
    , viewLayout(new QVBoxLayout(view))
    , spaceWidget(new SpaceWidget(scrollWidget))
    , borderWidget(new ExpandBorderWidget(this))
    , expandAni(new QPropertyAnimation(verticalScrollBar(), "value", this))
{
    _initWidget();
}

void ExpandSettingCard::_initWidget()
{
    setWidget(scrollWidget);
    setWidgetResizable(true);
    // The card starts collapsed, exactly as high as its header. The top margin keeps the viewport
    // below the header, and _onExpandValueChanged() reads it back as the header height.
    setFixedHeight(card->height());
    setViewportMargins(0, card->height(), 0, 0);
    // Hidden, the vertical bar still holds the scroll position that expandAni drives.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    scrollLayout->setContentsMargins(0, 0, 0, 0);
    scrollLayout->setSpacing(0);
    scrollLayout->addWidget(view);
    // The spacer makes collapsing possible. When a 100 px body is fully open in a 100 px viewport,
    // the body alone would leave a scroll range of 0; 100 px of spacer below it raises the range
    // to 100.
    scrollLayout->addWidget(spaceWidget);

    expandAni->setEasingCurve(QEasingCurve::OutQuad);
    expandAni->setDuration(kExpandDuration);

    view->setObjectName(QStringLiteral("view"));
    scrollWidget->setObjectName(QStringLiteral("scrollWidget"));
    setProperty("isExpand", false);
    SorvelStyleSheet::EXPAND_SETTING_CARD.apply(card);
    SorvelStyleSheet::EXPAND_SETTING_CARD.apply(this);

    connect(expandAni, &QVariantAnimation::valueChanged, this, &ExpandSettingCard::_onExpandValueChanged);
    connect(card->expandButton, &QAbstractButton::clicked, this, &ExpandSettingCard::toggleExpand);
}

void ExpandSettingCard::addWidget(QWidget *widget)
{
    card->addWidget(widget);
}

void ExpandSettingCard::setExpand(bool expand)
{
    if (isExpand == expand)
        return;
    isExpand = expand;
    setProperty("isExpand", expand);
    setStyle(QApplication::style()); // re-polish for the property

    if (expand) {
        const int h = viewLayout->sizeHint().height();
        // Scrolled past the body first, so that opening starts with nothing of it in view and runs
        // the scroll position back to 0.
        verticalScrollBar()->setValue(h);
        expandAni->setStartValue(h);
        expandAni->setEndValue(0);
    } else {
        expandAni->setStartValue(0);
        expandAni->setEndValue(verticalScrollBar()->maximum());
    }
    expandAni->start();
    // This turns the arrow when the call comes from code and no click has done so.
    card->expandButton->setExpand(expand);
}

void ExpandSettingCard::toggleExpand()
{
    setExpand(!isExpand);
}

void ExpandSettingCard::_onExpandValueChanged()
{
    const int vh = viewLayout->sizeHint().height();
    const int h = viewportMargins().top();
    // With a 50 px header and a 100 px body, a scroll value of 40 gives 110 px and a value of 100
    // gives 50. The spacer can let the bar run further than the body's height, so the result is
    // held at the header height.
    setFixedHeight(std::max(h + vh - verticalScrollBar()->value(), h));
}

void ExpandSettingCard::_adjustViewSize()
{
    const int h = viewLayout->sizeHint().height();
    spaceWidget->setFixedHeight(h);
    // An open card takes its new height at once, without animation; a collapsed one keeps the
    // header height and uses the new spacer when it next opens.
    if (isExpand)
        setFixedHeight(card->height() + h);
}

void ExpandSettingCard::setValue(const QVariant &) {}

void ExpandSettingCard::wheelEvent(QWheelEvent *e)
{
    // The page around the card scrolls; the body never does.
    e->ignore();
}

void ExpandSettingCard::resizeEvent(QResizeEvent *)
{
    // The scroll area's own handling is left out on purpose: it would move the body.
    card->resize(width(), card->height());
    // With the base handling skipped, the content's width has to follow the card here; its height
    // is left as it is.
    scrollWidget->resize(width(), scrollWidget->height());
}

// ---------------------------------------------------------------- group cards

GroupSeparator::GroupSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kGroupSeparatorHeight);
}

void GroupSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(isDarkTheme() ? kGroupSeparatorDark : kGroupSeparatorLight);
    // Drawn in the middle row of the 3 px strip, leaving a pixel free above and below.
    painter.drawLine(0, 1, width(), 1);
}

ExpandGroupSettingCard::ExpandGroupSettingCard(const IconValue &icon, const QString &title, const QString &content,
                                               QWidget *parent)
    : ExpandSettingCard(icon, title, content, parent)
{
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->setSpacing(0);
}

void ExpandGroupSettingCard::addGroupWidget(QWidget *widget)
{
    // Anything already in the body, also what a subclass put there, earns a rule.
    if (viewLayout->count() >= 1)
        viewLayout->addWidget(new GroupSeparator(view));
    widget->setParent(view);
    widgets.append(widget);
    viewLayout->addWidget(widget);
    _adjustViewSize();
}

void ExpandGroupSettingCard::removeGroupWidget(QWidget *widget)
{
    if (!widgets.contains(widget))
        return;
    // Both positions are taken before the removal, after which they could no longer be found. With
    // A, rule, B, rule, C, removing B (layout index 2) drops the rule at 1. Removing A (index 0)
    // moves its rule up to 0, and that one goes.
    const int layoutIndex = viewLayout->indexOf(widget);
    const qsizetype index = widgets.indexOf(widget);
    viewLayout->removeWidget(widget);
    widgets.removeAt(index);
    if (widgets.isEmpty()) {
        _adjustViewSize();
        return;
    }

    // The rule above the widget, or below it when it was the first.
    int separatorIndex = -1;
    if (layoutIndex >= 1)
        separatorIndex = layoutIndex - 1;
    else if (index == 0)
        separatorIndex = 0;
    QLayoutItem *item = separatorIndex >= 0 ? viewLayout->itemAt(separatorIndex) : nullptr;
    // Only a rule goes: a widget a subclass put there directly is not ours to delete.
    if (auto *separator = item ? qobject_cast<GroupSeparator *>(item->widget()) : nullptr) {
        separator->deleteLater();
        // Deletion is deferred, so the rule is taken out of the layout now; otherwise a height
        // measured from the layout just below could still include it.
        viewLayout->removeWidget(separator);
    }
    _adjustViewSize();
}

void ExpandGroupSettingCard::_adjustViewSize()
{
    int h = 0;
    // Each widget counts with one rule height, so hints of 60 and 70 give 63 + 73 = 136. An empty
    // list gives 0, and an open card shrinks to its header.
    for (QWidget *w : std::as_const(widgets))
        h += w->sizeHint().height() + kGroupSeparatorHeight;
    spaceWidget->setFixedHeight(h);
    if (isExpand)
        setFixedHeight(card->height() + h);
}

void SimpleExpandGroupSettingCard::_adjustViewSize()
{
    // Names the base version explicitly to bypass the group card's sum: widgets of 60 and 70 with
    // one rule measure 133 through the layout, given zero margins and spacing.
    ExpandSettingCard::_adjustViewSize();
}
