#pragma once

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <variant>

#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/activation_handback.h"
#include "toolkit/components/widgets/button.h"

class ImageLabel;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;
class QParallelAnimationGroup;
class Flyout;

namespace lumetta {

// Scoped: a number never stands for a type when a manager is looked up.
enum class FlyoutAnimationType { PULL_UP = 0, DROP_DOWN = 1, SLIDE_LEFT = 2, SLIDE_RIGHT = 3, FADE_IN = 4, NONE = 5 };

// "FlyoutAnimationType.FADE_IN"; a value outside the members by its digits
// ("9").
QString toString(FlyoutAnimationType type);

constexpr int kFlyoutShowDuration = 187;
constexpr int kFlyoutFadeOutDuration = 120;
constexpr int kFlyoutSlideOffset = 8;
// left, top, right, bottom of the flyout window around its view
constexpr int kFlyoutMarginLeft = 15;
constexpr int kFlyoutMarginTop = 8;
constexpr int kFlyoutMarginRight = 15;
constexpr int kFlyoutMarginBottom = 20;
constexpr double kFlyoutShadowBlur = 35;
constexpr QPointF kFlyoutShadowOffset{0, 8};
constexpr int kFlyoutShadowAlphaLight = 30;
constexpr int kFlyoutShadowAlphaDark = 80;
constexpr int kFlyoutViewRadius = 8;

// Puts a drop shadow in the theme's shadow colour of the moment under the body
// of a pop-up window, in place of (and deleting) the body's earlier graphics
// effect (see installPopupShadow).
QGraphicsDropShadowEffect *setFlyoutShadow(QWidget *window, QWidget *body, double blurRadius, const QPointF &offset);

// Where a flyout is shown: nowhere yet, next to a widget, or at a global point.
// A null widget counts as nowhere.
class FlyoutTarget
{
public:
    FlyoutTarget() = default;
    FlyoutTarget(std::nullptr_t) {}
    FlyoutTarget(QWidget *widget)
    {
        if (widget)
            m_target = widget;
    }
    FlyoutTarget(const QPoint &point) : m_target(point) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(m_target); }
    QWidget *widget() const
    {
        const auto *w = std::get_if<QWidget *>(&m_target);
        return w ? *w : nullptr;
    }
    const QPoint *point() const { return std::get_if<QPoint>(&m_target); }

private:
    std::variant<std::monostate, QWidget *, QPoint> m_target;
};

// The picture of a flyout view: nothing, an image file path, a QImage or a QPixmap.
class FlyoutImage
{
public:
    FlyoutImage() = default;
    FlyoutImage(std::nullptr_t) {}
    FlyoutImage(const QString &path) : m_image(path) {}
    FlyoutImage(const char *path) : m_image(QString::fromUtf8(path)) {}
    FlyoutImage(const QImage &image) : m_image(image) {}
    FlyoutImage(const QPixmap &image) : m_image(image) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(m_image); }
    const std::variant<std::monostate, QString, QImage, QPixmap> &value() const { return m_image; }
    // Hands the picture to the label's matching setImage; nothing gives a null image.
    void applyTo(ImageLabel *label) const;

private:
    std::variant<std::monostate, QString, QImage, QPixmap> m_image;
};

// Places one flyout on the current screen and brings it in. Made per showing
// (and per position query); the maker owns it, it has no QObject parent.
class FlyoutAnimationManager : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<FlyoutAnimationManager>(Flyout *)>;

    explicit FlyoutAnimationManager(Flyout *flyout);

    // "register" is a reserved word. The first class registered under a type
    // serves it; later registrations are ignored.
    static void register_(FlyoutAnimationType type, Factory factory);
    template<class Manager>
    static void register_(FlyoutAnimationType type)
    {
        register_(type, factoryOf<Manager>());
    }
    template<class Manager>
    static Factory factoryOf()
    {
        return [](Flyout *flyout) { return std::unique_ptr<FlyoutAnimationManager>(new Manager(flyout)); };
    }
    static bool isRegistered(FlyoutAnimationType type);
    // A new manager at every call; throws std::invalid_argument for a type
    // without a class ("`FlyoutAnimationType.X` is an invalid animation type.",
    // "`9` is an invalid animation type." for a value outside the members).
    static std::unique_ptr<FlyoutAnimationManager> make(FlyoutAnimationType aniType, Flyout *flyout);

    // Moves the shown flyout to the corrected point and runs the show
    // animation; the base throws NotImplementedError.
    virtual void exec(const QPoint &pos);
    // The top-left at which the window stays on the current screen.
    virtual QPoint _adjustPosition(const QPoint &pos) const;
    // The unclamped top-left for showing next to the target; the base throws
    // NotImplementedError.
    virtual QPoint position(QWidget *target) const;

    QPointer<Flyout> flyout;
    QParallelAnimationGroup *aniGroup;
    QPropertyAnimation *slideAni;
    QPropertyAnimation *opacityAni;

protected:
    // Start value of slideAni, end p, then the group.
    void _slideFrom(const QPoint &start, const QPoint &end);
    QSize flyoutSizeHint() const;
    QMargins flyoutMargins() const;
};

class PullUpFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    QPoint position(QWidget *target) const override;
    void exec(const QPoint &pos) override;
};

class DropDownFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    QPoint position(QWidget *target) const override;
    void exec(const QPoint &pos) override;
};

class SlideLeftFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    QPoint position(QWidget *target) const override;
    void exec(const QPoint &pos) override;
};

class SlideRightFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    QPoint position(QWidget *target) const override;
    void exec(const QPoint &pos) override;
};

// Placed like the pull-up manager; only the opacity animates.
class FadeInFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    QPoint position(QWidget *target) const override;
    void exec(const QPoint &pos) override;
};

// Moves the window into place without any animation.
class DummyFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    void exec(const QPoint &pos) override;
    QPoint position(QWidget *target) const override;
};

} // namespace lumetta

// Base of every view a flyout holds: a rounded card in the theme's colours.
class FlyoutViewBase : public QWidget
{
    Q_OBJECT
public:
    explicit FlyoutViewBase(QWidget *parent = nullptr);

    // Adds a content widget; the base throws lumetta::NotImplementedError.
    virtual void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment align = Qt::AlignLeft);
    virtual QColor backgroundColor() const;
    virtual QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A translucent pop-up holding one view with a soft shadow under it. Qt's
// pop-up behaviour closes it at a click outside.
class Flyout : public QWidget
{
    Q_OBJECT
public:
    explicit Flyout(FlyoutViewBase *view, QWidget *parent = nullptr, bool isDeleteOnClose = true);
    ~Flyout() override;

    void setShadowEffect(double blurRadius = lumetta::kFlyoutShadowBlur,
                         const QPointF &offset = lumetta::kFlyoutShadowOffset);

    // Makes the manager first, so an unknown type throws std::invalid_argument
    // before anything is shown; the previous manager then stays.
    virtual void exec(const QPoint &pos, lumetta::FlyoutAnimationType aniType = lumetta::FlyoutAnimationType::PULL_UP);

    // Builds an F around the view and, for a target, shows it there. Throws
    // std::invalid_argument for an unknown type, before anything is built.
    template<class F = Flyout>
    static F *make(FlyoutViewBase *view, const lumetta::FlyoutTarget &target = {}, QWidget *parent = nullptr,
                   lumetta::FlyoutAnimationType aniType = lumetta::FlyoutAnimationType::PULL_UP,
                   bool isDeleteOnClose = true)
    {
        if (!target.isNone())
            requireManager(aniType);
        auto *w = new F(view, parent, isDeleteOnClose);
        w->_showAt(target, aniType);
        return w;
    }

    // Builds a FlyoutView and an F around it (as make does); the view's close
    // button closes the flyout.
    template<class F = Flyout>
    static F *create(const QString &title, const QString &content, const lumetta::IconValue &icon = {},
                     const lumetta::FlyoutImage &image = {}, bool isClosable = false,
                     const lumetta::FlyoutTarget &target = {}, QWidget *parent = nullptr,
                     lumetta::FlyoutAnimationType aniType = lumetta::FlyoutAnimationType::PULL_UP,
                     bool isDeleteOnClose = true);

    // Fades the window out, then closes it.
    void fadeOut();

    FlyoutViewBase *view;
    QHBoxLayout *hBoxLayout;
    std::unique_ptr<lumetta::FlyoutAnimationManager> aniManager;
    bool isDeleteOnClose;
    QPointer<QGraphicsDropShadowEffect> shadowEffect;
    QPointer<QPropertyAnimation> fadeOutAni;
    // Hidden with the keys, or before it had them, the flyout gives its opener the activation back.
    lumetta::ActivationHandback *activationHandback;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

    // Steps of make after the flyout is built.
    void _showAt(const lumetta::FlyoutTarget &target, lumetta::FlyoutAnimationType aniType);
    static void requireManager(lumetta::FlyoutAnimationType aniType);
};

// Paints the flyout view's icon, 20 x 20, 8 px from the left and centred
// vertically. Private to this module: the package does not export it.
class FlyoutIconWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FlyoutIconWidget(const lumetta::IconValue &icon, QWidget *parent = nullptr);

    lumetta::IconValue icon;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The ready-made flyout content: an optional picture across the top, then an
// icon, a bold title, a wrapped content text (and added widgets) and an
// optional close button.
class FlyoutView : public FlyoutViewBase
{
    Q_OBJECT
public:
    FlyoutView(const QString &title, const QString &content, const lumetta::IconValue &icon = {},
               const lumetta::FlyoutImage &image = {}, bool isClosable = false, QWidget *parent = nullptr);

    // Below the content (and earlier widgets), 8 px under the item above.
    void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment align = Qt::AlignLeft) override;

    lumetta::IconValue icon;
    QString title;
    lumetta::FlyoutImage image;
    QString content;
    bool isClosable;
    QVBoxLayout *vBoxLayout;
    QHBoxLayout *viewLayout;
    QVBoxLayout *widgetLayout;
    QLabel *titleLabel;
    QLabel *contentLabel;
    FlyoutIconWidget *iconWidget;
    ImageLabel *imageLabel;
    TransparentToolButton *closeButton;

signals:
    // At every click of the close button.
    void closed();

protected:
    // Everything but the two image hooks: the most derived constructor ends
    // with _adjustImage(); _addImageToLayout(); so that its overrides run.
    FlyoutView(const QString &title, const QString &content, const lumetta::IconValue &icon,
               const lumetta::FlyoutImage &image, bool isClosable, QWidget *parent, lumetta::DeferInit);

    // Wraps title and content for the screen under the pointer, once.
    void _adjustText();
    // Scales the picture to the row's width.
    virtual void _adjustImage();
    // Puts the picture above the row.
    virtual void _addImageToLayout();

    void showEvent(QShowEvent *e) override;
};

template<class F>
F *Flyout::create(const QString &title, const QString &content, const lumetta::IconValue &icon,
                  const lumetta::FlyoutImage &image, bool isClosable, const lumetta::FlyoutTarget &target,
                  QWidget *parent, lumetta::FlyoutAnimationType aniType, bool isDeleteOnClose)
{
    // Checked before the view exists, so a failure leaves nothing behind.
    if (!target.isNone())
        requireManager(aniType);
    auto *view = new FlyoutView(title, content, icon, image, isClosable);
    F *w = make<F>(view, target, parent, aniType, isDeleteOnClose);
    QObject::connect(view, &FlyoutView::closed, w, &QWidget::close);
    return w;
}
