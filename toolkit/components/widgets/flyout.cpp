#include "toolkit/components/widgets/flyout.h"

#include "toolkit/base/config.h"
#include "toolkit/common/auto_wrap.h"
#include "toolkit/common/popup_shadow.h"
#include "toolkit/common/screen.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/label.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace lumetta {

namespace {

std::map<FlyoutAnimationType, FlyoutAnimationManager::Factory> &registry()
{
    using M = FlyoutAnimationManager;
    static std::map<FlyoutAnimationType, M::Factory> managers{
        {FlyoutAnimationType::PULL_UP, M::factoryOf<PullUpFlyoutAnimationManager>()},
        {FlyoutAnimationType::DROP_DOWN, M::factoryOf<DropDownFlyoutAnimationManager>()},
        {FlyoutAnimationType::SLIDE_LEFT, M::factoryOf<SlideLeftFlyoutAnimationManager>()},
        {FlyoutAnimationType::SLIDE_RIGHT, M::factoryOf<SlideRightFlyoutAnimationManager>()},
        {FlyoutAnimationType::FADE_IN, M::factoryOf<FadeInFlyoutAnimationManager>()},
        {FlyoutAnimationType::NONE, M::factoryOf<DummyFlyoutAnimationManager>()},
    };
    return managers;
}

QString invalidTypeMessage(FlyoutAnimationType type)
{
    return QStringLiteral("`%1` is an invalid animation type.").arg(toString(type));
}

// Centred above the target, the view's bottom edge on the target's top edge
// (PULL_UP and FADE_IN).
QPoint pullUpPosition(QWidget *target, const QSize &hint, const QMargins &margins)
{
    const QPoint g = target->mapToGlobal(QPoint());
    const int x = g.x() + floorHalf(target->width()) - floorHalf(hint.width());
    const int y = g.y() - hint.height() + margins.bottom();
    return {x, y};
}

} // namespace

QGraphicsDropShadowEffect *setFlyoutShadow(QWidget *window, QWidget *body, double blurRadius, const QPointF &offset)
{
    const QColor color(0, 0, 0, isDarkTheme() ? kFlyoutShadowAlphaDark : kFlyoutShadowAlphaLight);
    return installPopupShadow(window, body, blurRadius, offset, color);
}

void FlyoutImage::applyTo(ImageLabel *label) const
{
    std::visit(
        [label](const auto &image) {
            if constexpr (std::is_same_v<std::decay_t<decltype(image)>, std::monostate>)
                label->setImage();
            else
                label->setImage(image);
        },
        m_image);
}

QString toString(FlyoutAnimationType type)
{
    switch (type) {
    case FlyoutAnimationType::PULL_UP: return QStringLiteral("FlyoutAnimationType.PULL_UP");
    case FlyoutAnimationType::DROP_DOWN: return QStringLiteral("FlyoutAnimationType.DROP_DOWN");
    case FlyoutAnimationType::SLIDE_LEFT: return QStringLiteral("FlyoutAnimationType.SLIDE_LEFT");
    case FlyoutAnimationType::SLIDE_RIGHT: return QStringLiteral("FlyoutAnimationType.SLIDE_RIGHT");
    case FlyoutAnimationType::FADE_IN: return QStringLiteral("FlyoutAnimationType.FADE_IN");
    case FlyoutAnimationType::NONE: return QStringLiteral("FlyoutAnimationType.NONE");
    }
    return QString::number(static_cast<int>(type));
}

// ---------------------------------------------------------------- managers

FlyoutAnimationManager::FlyoutAnimationManager(Flyout *flyout)
    : QObject(nullptr)
    , flyout(flyout)
    , aniGroup(new QParallelAnimationGroup(this))
    , slideAni(new QPropertyAnimation(flyout, "pos", this))
    , opacityAni(new QPropertyAnimation(flyout, "windowOpacity", this))
{
    slideAni->setDuration(kFlyoutShowDuration);
    opacityAni->setDuration(kFlyoutShowDuration);
    opacityAni->setStartValue(0.0);
    opacityAni->setEndValue(1.0);
    slideAni->setEasingCurve(QEasingCurve::OutQuad);
    opacityAni->setEasingCurve(QEasingCurve::OutQuad);
    aniGroup->addAnimation(slideAni);
    aniGroup->addAnimation(opacityAni);
}

void FlyoutAnimationManager::register_(FlyoutAnimationType type, Factory factory)
{
    registry().emplace(type, std::move(factory));
}

bool FlyoutAnimationManager::isRegistered(FlyoutAnimationType type)
{
    return registry().count(type) != 0;
}

std::unique_ptr<FlyoutAnimationManager> FlyoutAnimationManager::make(FlyoutAnimationType aniType, Flyout *flyout)
{
    auto &managers = registry();
    const auto it = managers.find(aniType);
    if (it == managers.end())
        throw std::invalid_argument(invalidTypeMessage(aniType).toStdString());
    return it->second(flyout);
}

void FlyoutAnimationManager::exec(const QPoint &)
{
    throw NotImplementedError();
}

QPoint FlyoutAnimationManager::position(QWidget *) const
{
    throw NotImplementedError();
}

QSize FlyoutAnimationManager::flyoutSizeHint() const
{
    return flyout ? flyout->sizeHint() : QSize();
}

QMargins FlyoutAnimationManager::flyoutMargins() const
{
    return flyout && flyout->layout() ? flyout->layout()->contentsMargins() : QMargins();
}

QPoint FlyoutAnimationManager::_adjustPosition(const QPoint &pos) const
{
    return fitPopupPosition(pos, flyoutSizeHint());
}

void FlyoutAnimationManager::_slideFrom(const QPoint &start, const QPoint &end)
{
    slideAni->setStartValue(start);
    slideAni->setEndValue(end);
    aniGroup->start();
}

QPoint PullUpFlyoutAnimationManager::position(QWidget *target) const
{
    return pullUpPosition(target, flyoutSizeHint(), flyoutMargins());
}

void PullUpFlyoutAnimationManager::exec(const QPoint &pos)
{
    const QPoint p = _adjustPosition(pos);
    _slideFrom(p + QPoint(0, kFlyoutSlideOffset), p);
}

QPoint DropDownFlyoutAnimationManager::position(QWidget *target) const
{
    const QSize hint = flyoutSizeHint();
    const QPoint g = target->mapToGlobal(QPoint(0, target->height()));
    const int x = g.x() + floorHalf(target->width()) - floorHalf(hint.width());
    const int y = g.y() - flyoutMargins().top() + kFlyoutSlideOffset;
    return {x, y};
}

void DropDownFlyoutAnimationManager::exec(const QPoint &pos)
{
    const QPoint p = _adjustPosition(pos);
    _slideFrom(p - QPoint(0, kFlyoutSlideOffset), p);
}

namespace {

// The vertical placement shared by the two sideways slides.
int besideY(QWidget *target, const QSize &hint, const QMargins &margins)
{
    const QPoint g = target->mapToGlobal(QPoint(0, 0));
    return g.y() - floorHalf(hint.height()) + floorHalf(target->height()) + margins.top();
}

} // namespace

QPoint SlideLeftFlyoutAnimationManager::position(QWidget *target) const
{
    const QSize hint = flyoutSizeHint();
    const QPoint g = target->mapToGlobal(QPoint(0, 0));
    return {g.x() - hint.width() + kFlyoutSlideOffset, besideY(target, hint, flyoutMargins())};
}

void SlideLeftFlyoutAnimationManager::exec(const QPoint &pos)
{
    const QPoint p = _adjustPosition(pos);
    _slideFrom(p + QPoint(kFlyoutSlideOffset, 0), p);
}

QPoint SlideRightFlyoutAnimationManager::position(QWidget *target) const
{
    const QSize hint = flyoutSizeHint();
    const QPoint g = target->mapToGlobal(QPoint(0, 0));
    return {g.x() + target->width() - kFlyoutSlideOffset, besideY(target, hint, flyoutMargins())};
}

void SlideRightFlyoutAnimationManager::exec(const QPoint &pos)
{
    const QPoint p = _adjustPosition(pos);
    _slideFrom(p - QPoint(kFlyoutSlideOffset, 0), p);
}

QPoint FadeInFlyoutAnimationManager::position(QWidget *target) const
{
    return pullUpPosition(target, flyoutSizeHint(), flyoutMargins());
}

void FadeInFlyoutAnimationManager::exec(const QPoint &pos)
{
    if (flyout)
        flyout->move(_adjustPosition(pos));
    // Taking the animation out of the group also clears its parent: the
    // manager keeps owning it.
    aniGroup->removeAnimation(slideAni);
    slideAni->setParent(this);
    aniGroup->start();
}

void DummyFlyoutAnimationManager::exec(const QPoint &pos)
{
    if (flyout)
        flyout->move(_adjustPosition(pos));
}

QPoint DummyFlyoutAnimationManager::position(QWidget *target) const
{
    const QMargins m = flyout ? flyout->hBoxLayout->contentsMargins() : QMargins();
    const int h = flyoutSizeHint().height();
    return target->mapToGlobal(QPoint(-m.left(), -h + m.bottom() - kFlyoutSlideOffset));
}

} // namespace lumetta

using namespace lumetta;

// ---------------------------------------------------------------- view base

FlyoutViewBase::FlyoutViewBase(QWidget *parent) : QWidget(parent)
{
}

void FlyoutViewBase::addWidget(QWidget *, int, Qt::Alignment)
{
    throw NotImplementedError();
}

QColor FlyoutViewBase::backgroundColor() const
{
    return isDarkTheme() ? QColor(40, 40, 40) : QColor(248, 248, 248);
}

QColor FlyoutViewBase::borderColor() const
{
    return isDarkTheme() ? QColor(0, 0, 0, 45) : QColor(0, 0, 0, 17);
}

void FlyoutViewBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(backgroundColor());
    painter.setPen(borderColor());
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), kFlyoutViewRadius, kFlyoutViewRadius);
}

// ---------------------------------------------------------------- flyout

Flyout::Flyout(FlyoutViewBase *view, QWidget *parent, bool isDeleteOnClose)
    : QWidget(parent)
    , view(view)
    , hBoxLayout(new QHBoxLayout(this))
    , isDeleteOnClose(isDeleteOnClose)
    , activationHandback(new lumetta::ActivationHandback(this))
{
    hBoxLayout->setContentsMargins(kFlyoutMarginLeft, kFlyoutMarginTop, kFlyoutMarginRight, kFlyoutMarginBottom);
    hBoxLayout->addWidget(view);
    setShadowEffect();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}

Flyout::~Flyout() = default;

void Flyout::setShadowEffect(double blurRadius, const QPointF &offset)
{
    shadowEffect = setFlyoutShadow(this, view, blurRadius, offset);
}

void Flyout::exec(const QPoint &pos, FlyoutAnimationType aniType)
{
    aniManager = FlyoutAnimationManager::make(aniType, this);
    show();
    aniManager->exec(pos);
}

void Flyout::requireManager(FlyoutAnimationType aniType)
{
    if (!FlyoutAnimationManager::isRegistered(aniType))
        throw std::invalid_argument(invalidTypeMessage(aniType).toStdString());
}

void Flyout::_showAt(const FlyoutTarget &target, FlyoutAnimationType aniType)
{
    if (target.isNone())
        return;
    // The position is read from the size hint of the shown window.
    show();
    QPoint pos;
    if (QWidget *widget = target.widget())
        pos = FlyoutAnimationManager::make(aniType, this)->position(widget);
    else
        pos = *target.point();
    exec(pos, aniType);
}

void Flyout::fadeOut()
{
    if (fadeOutAni) {
        fadeOutAni->stop();
        fadeOutAni->deleteLater();
    }
    fadeOutAni = new QPropertyAnimation(this, "windowOpacity", this);
    connect(fadeOutAni, &QPropertyAnimation::finished, this, &QWidget::close);
    fadeOutAni->setStartValue(1.0);
    fadeOutAni->setEndValue(0.0);
    fadeOutAni->setDuration(kFlyoutFadeOutDuration);
    fadeOutAni->start();
}

void Flyout::closeEvent(QCloseEvent *e)
{
    if (isDeleteOnClose)
        deleteLater();
    QWidget::closeEvent(e);
    emit closed();
}

void Flyout::showEvent(QShowEvent *e)
{
    activationHandback->takeOpener();
    activateWindow();
    QWidget::showEvent(e);
}

// ---------------------------------------------------------------- default view

namespace {

constexpr int kIconWidgetWidth = 36;
constexpr int kIconWidgetHeight = 54;
constexpr int kIconWidgetShortHeight = 36;
constexpr int kIconSize = 20;
constexpr int kIconLeft = 8;
constexpr int kCloseButtonSize = 32;
constexpr int kCloseIconSize = 12;
constexpr int kAddedWidgetSpacing = 8;

// Nothing, an empty path or a null QIcon: there is nothing to paint.
bool isEmptyIcon(const IconValue &icon)
{
    switch (icon.kind()) {
    case IconValue::Kind::None: return true;
    case IconValue::Kind::Path: return icon.path().isEmpty();
    case IconValue::Kind::QIcon: return icon.qicon().isNull();
    default: return false;
    }
}

// The wrapping limit in columns for a width w: w / divisor, kept within 30 to 120.
int columnLimit(int w, int divisor)
{
    return std::max(30, std::min(120, w / divisor));
}

} // namespace

FlyoutIconWidget::FlyoutIconWidget(const IconValue &icon, QWidget *parent) : QWidget(parent), icon(icon)
{
    setFixedSize(kIconWidgetWidth, kIconWidgetHeight);
}

void FlyoutIconWidget::paintEvent(QPaintEvent *)
{
    if (isEmptyIcon(icon))
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    drawIcon(icon, &painter, QRectF(kIconLeft, (height() - kIconSize) / 2.0, kIconSize, kIconSize));
}

FlyoutView::FlyoutView(const QString &title, const QString &content, const IconValue &icon,
                       const FlyoutImage &image, bool isClosable, QWidget *parent)
    : FlyoutView(title, content, icon, image, isClosable, parent, DeferInit{})
{
    _adjustImage();
    _addImageToLayout();
}

FlyoutView::FlyoutView(const QString &title, const QString &content, const IconValue &icon,
                       const FlyoutImage &image, bool isClosable, QWidget *parent, DeferInit)
    : FlyoutViewBase(parent)
    , icon(icon)
    , title(title)
    , image(image)
    , content(content)
    , isClosable(isClosable)
{
    vBoxLayout = new QVBoxLayout(this);
    viewLayout = new QHBoxLayout;
    widgetLayout = new QVBoxLayout;

    titleLabel = new QLabel(title, this);
    contentLabel = new QLabel(content, this);
    iconWidget = new FlyoutIconWidget(icon, this);
    imageLabel = new ImageLabel(this);
    closeButton = new TransparentToolButton(SorvelIcon::CLOSE, this);

    image.applyTo(imageLabel);
    closeButton->setFixedSize(kCloseButtonSize, kCloseButtonSize);
    closeButton->setIconSize(QSize(kCloseIconSize, kCloseIconSize));
    closeButton->setVisible(isClosable);
    titleLabel->setVisible(!title.isEmpty());
    contentLabel->setVisible(!content.isEmpty());
    iconWidget->setHidden(icon.isNone());
    connect(closeButton, &QAbstractButton::clicked, this, &FlyoutView::closed);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    SorvelStyleSheet::TEACHING_TIP.apply(this);

    vBoxLayout->setContentsMargins(1, 1, 1, 1);
    widgetLayout->setContentsMargins(0, 8, 0, 8);
    viewLayout->setSpacing(4);
    widgetLayout->setSpacing(0);
    vBoxLayout->setSpacing(0);
    if (title.isEmpty() || content.isEmpty())
        iconWidget->setFixedHeight(kIconWidgetShortHeight);

    vBoxLayout->addLayout(viewLayout);
    viewLayout->addWidget(iconWidget, 0, Qt::AlignTop);
    _adjustText();
    widgetLayout->addWidget(titleLabel);
    widgetLayout->addWidget(contentLabel);
    viewLayout->addLayout(widgetLayout);
    viewLayout->addWidget(closeButton, 0, Qt::AlignRight | Qt::AlignTop);

    const int left = isEmptyIcon(icon) ? 20 : 5;
    const int right = isClosable ? 6 : 20;
    viewLayout->setContentsMargins(left, 5, right, 5);
}

void FlyoutView::addWidget(QWidget *widget, int stretch, Qt::Alignment align)
{
    widgetLayout->addSpacing(kAddedWidgetSpacing);
    widgetLayout->addWidget(widget, stretch, align);
}

void FlyoutView::_adjustText()
{
    // With no screen under the pointer: the primary screen, else the fallback.
    QScreen *screen = QApplication::screenAt(QCursor::pos());
    const int screenWidth = screen ? screen->geometry().width() : getCurrentScreenGeometry(false).width();
    const int w = std::min(900, screenWidth - 200);

    titleLabel->setText(TextWrap::wrap(title, columnLimit(w, 10), false).first);
    contentLabel->setText(TextWrap::wrap(content, columnLimit(w, 9), false).first);
}

void FlyoutView::_adjustImage()
{
    const int w = vBoxLayout->sizeHint().width() - 2;
    imageLabel->scaledToWidth(w);
}

void FlyoutView::_addImageToLayout()
{
    imageLabel->setBorderRadius(8, 8, 0, 0);
    imageLabel->setHidden(imageLabel->isNull());
    vBoxLayout->insertWidget(0, imageLabel);
}

void FlyoutView::showEvent(QShowEvent *e)
{
    FlyoutViewBase::showEvent(e);
    _adjustImage();
    adjustSize();
}
