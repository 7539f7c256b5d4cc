/*
 * Paints a small toast with a glyph that spins while an operation runs and turns into a check mark
 * when it is done. The constructor styles the labels, measures them, fixes the size and starts the
 * rotation timer, in that order. Reporting completion starts a chain: a delay of 1000 ms, a fade
 * of 200 ms, then deferred deletion. The close button takes no part in that chain; it announces
 * the click and hides the toast without deleting it.
 */
#include "toolkit/components/widgets/state_tool_tip.h"

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/style_sheet.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

// Glyphs in the colour of the label text: white on the light theme's panel.
lumetta::Theme glyphTheme()
{
    return lumetta::isDarkTheme() ? lumetta::Theme::LIGHT : lumetta::Theme::DARK;
}

} // namespace

// ------------------------------------------------------------- StateCloseButton

StateCloseButton::StateCloseButton(QWidget *parent)
    : QToolButton(parent)
{
    setFixedSize(SIZE, SIZE);
}

void StateCloseButton::enterEvent(QEnterEvent *)
{
    isEnter = true;
    update();
}

void StateCloseButton::leaveEvent(QEvent *)
{
    isEnter = false;
    // The pressed look is dropped as well when the pointer leaves with the button held down.
    isPressed = false;
    update();
}

void StateCloseButton::mousePressEvent(QMouseEvent *e)
{
    isPressed = true;
    update();
    QToolButton::mousePressEvent(e);
}

void StateCloseButton::mouseReleaseEvent(QMouseEvent *e)
{
    isPressed = false;
    update();
    // The base class emits clicked from here, and that hides the toast, so the flag is reset
    // beforehand.
    QToolButton::mouseReleaseEvent(e);
}

void StateCloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    // Pressed wins over hovered; with neither flag set the cross keeps full opacity.
    if (isPressed)
        painter.setOpacity(PRESSED_OPACITY);
    else if (isEnter)
        painter.setOpacity(HOVER_OPACITY);
    lumetta::SorvelIcon::CLOSE.render(&painter, rect(), glyphTheme());
}

// ---------------------------------------------------------------- StateToolTip

StateToolTip::StateToolTip(const QString &titleText, const QString &contentText, QWidget *parent)
    : QWidget(parent)
    , title(titleText)
    , content(contentText)
    , titleLabel(new QLabel(titleText, this))
    , contentLabel(new QLabel(contentText, this))
    , rotateTimer(new QTimer(this))
    , opacityEffect(new QGraphicsOpacityEffect(this))
    , animation(new QPropertyAnimation(opacityEffect, "opacity", this))
    , closeButton(new StateCloseButton(this))
{
    // Members are initialised in declaration order, so opacityEffect has to stay declared before
    // animation, which takes it as its target.
    initWidget();
}

void StateToolTip::initWidget()
{
    // The panel is the style sheet's background.
    setAttribute(Qt::WA_StyledBackground);
    setGraphicsEffect(opacityEffect);
    opacityEffect->setOpacity(1);
    rotateTimer->setInterval(ROTATE_INTERVAL);
    // Together with EXTRA_WIDTH this makes the toast at least 200 + 56 = 256 wide.
    contentLabel->setMinimumWidth(CONTENT_MIN_WIDTH);

    connect(closeButton, &QAbstractButton::clicked, this, &StateToolTip::onCloseButtonClicked);
    connect(rotateTimer, &QTimer::timeout, this, &StateToolTip::rotateTimerFlowSlot);

    setQss();
    initLayout();
    rotateTimer->start();
}

void StateToolTip::setQss()
{
    // The names must be set before the sheet is applied, so that its selectors can match the
    // labels.
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    lumetta::SorvelStyleSheet::STATE_TOOL_TIP.apply(this);
    // The sheet's fonts decide the label sizes.
    titleLabel->adjustSize();
    contentLabel->adjustSize();
}

void StateToolTip::initLayout()
{
    // The places fit Latin lines: taller glyphs (Han) push the content
    // down, and the toast grows by as much, the room below kept.
    const int contentTop = std::max(CONTENT_POS.y(), TITLE_POS.y() + titleLabel->height() + TITLE_GAP);
    // With a title up to 17 high the content stays at y 27, and a content line of 16 gives 27 + 16
    // + 8 = 51. A title 22 high moves the content to 9 + 22 + 1 = 32, and the height becomes 56.
    const int height = std::max(TOAST_HEIGHT, contentTop + contentLabel->height() + BOTTOM_ROOM);
    setFixedSize(std::max(titleLabel->width(), contentLabel->width()) + EXTRA_WIDTH, height);
    titleLabel->move(TITLE_POS);
    contentLabel->move(CONTENT_POS.x(), contentTop);
    // Uses width(), so it has to follow setFixedSize.
    closeButton->move(width() - CLOSE_RIGHT, CLOSE_TOP);
}

void StateToolTip::setTitle(const QString &text)
{
    title = text;
    titleLabel->setText(text);
    titleLabel->adjustSize();
}

void StateToolTip::setContent(const QString &text)
{
    content = text;
    contentLabel->setText(text);
    contentLabel->adjustSize();
}

void StateToolTip::setState(bool done)
{
    isDone = done;
    update();
    // Bound to the toast: dropped if it is gone first. Not cancelled by a later false.
    if (done)
        QTimer::singleShot(FADE_DELAY, this, &StateToolTip::fadeOut);
}

QPoint StateToolTip::getSuitablePos() const
{
    const QWidget *p = parentWidget();
    if (!p) {
        qWarning("StateToolTip::getSuitablePos: the toast has no parent, no slot to find");
        return QPoint();
    }
    // Slots are spaced by this toast's own height: at 51 high the pitch is 67, with tops at 50,
    // 117, 184 and so on.
    const int pitch = height() + SLOT_GAP;
    QPoint pos;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        pos = QPoint(p->width() - width() - SLOT_RIGHT, SLOT_TOP + i * pitch);
        // Only what lies at this one point counts.
        if (!qobject_cast<StateToolTip *>(p->childAt(pos + QPoint(2, 2))))
            break;
        // Matters only after the last round, as the next one computes pos afresh. With all ten
        // slots taken, a toast 51 high gets the place below them, y 720.
        pos += QPoint(0, pitch);
    }
    return pos;
}

void StateToolTip::onCloseButtonClicked()
{
    // childAt skips hidden widgets, so a toast closed this way frees its slot for getSuitablePos.
    emit closedSignal();
    hide();
}

void StateToolTip::fadeOut()
{
    rotateTimer->stop();
    animation->setDuration(FADE_DURATION);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    // Each setState(true) schedules its own fadeOut, so this can run more than once; the unique
    // flag keeps a single connection.
    connect(animation, &QAbstractAnimation::finished, this, &QObject::deleteLater, Qt::UniqueConnection);
    animation->start();
}

// With the default step of 20 every 50 ms, a full turn takes 18 steps or 900 ms. From 340 the
// angle goes to 0; a step of -20 from 0 gives 340.
void StateToolTip::rotateTimerFlowSlot()
{
    // Floored modulo keeps the angle in 0..359 for a negative step as well.
    rotateAngle = ((rotateAngle + deltaAngle) % 360 + 360) % 360;
    update();
}

void StateToolTip::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const lumetta::Theme theme = glyphTheme();
    const double s = GLYPH_SIZE;
    if (!isDone) {
        // The origin moves to the glyph's centre so that it turns about its own middle. The square
        // from -8 to 8 around (19, 18) starts at (11, 10), where the check mark is drawn too, so
        // the glyph does not jump.
        painter.translate(GLYPH_CENTRE);
        painter.rotate(rotateAngle);
        lumetta::SorvelIcon::SYNC.render(&painter, QRectF(-s / 2, -s / 2, s, s), theme);
    } else {
        lumetta::SorvelIcon::COMPLETED.render(&painter, QRectF(11, 10, s, s), theme);
    }
}
