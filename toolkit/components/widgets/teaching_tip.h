#pragma once

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <memory>

#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/flyout.h"

class QHBoxLayout;
class QPainter;
class TeachTipBubble;
class TeachingTip;

namespace lumetta {

// Where the bubble's tail sits. The first word is the edge that faces the
// target, the second the end of that edge the tail is near.
enum class TeachingTipTailPosition {
    TOP = 0,
    BOTTOM = 1,
    LEFT = 2,
    RIGHT = 3,
    TOP_LEFT = 4,
    TOP_RIGHT = 5,
    BOTTOM_LEFT = 6,
    BOTTOM_RIGHT = 7,
    LEFT_TOP = 8,
    LEFT_BOTTOM = 9,
    RIGHT_TOP = 10,
    RIGHT_BOTTOM = 11,
    NONE = 12,
};

// The side of a teaching tip view that holds its image.
enum class ImagePosition { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };

constexpr int kTeachingTipDuration = 1000;
constexpr int kTeachingTipFadeDuration = 167;
// left, top, right, bottom of the tip window around its bubble
constexpr int kTeachingTipMarginLeft = 15;
constexpr int kTeachingTipMarginTop = 8;
constexpr int kTeachingTipMarginRight = 15;
constexpr int kTeachingTipMarginBottom = 20;
// The flyout's shadow: black at alpha 30 (light) or 80 (dark).
constexpr double kTeachingTipShadowBlur = kFlyoutShadowBlur;
constexpr QPointF kTeachingTipShadowOffset = kFlyoutShadowOffset;
// Room kept for the tail on its side of the bubble, and the bubble's corners.
constexpr int kTeachingTipTailDepth = 8;
constexpr double kTeachingTipRadius = 8;
// Distance of the tip window's edge from the far screen edge.
constexpr int kTeachingTipScreenGap = 4;
constexpr QColor kTeachingTipFillLight{248, 248, 248};
constexpr QColor kTeachingTipFillDark{40, 40, 40};
constexpr QColor kTeachingTipBorderLight{0, 0, 0, 17};
constexpr QColor kTeachingTipBorderDark{23, 23, 23};

// Lays out, draws and places a tip for one tail position; this base serves a
// tip without a tail. Stateless: the bubble, the view and the tip window each
// own one, made by make().
class TeachingTipManager : public QObject
{
    Q_OBJECT
public:
    TeachingTipManager() = default;

    // Margins of the bubble's layout, leaving room for the tail.
    virtual void doLayout(TeachTipBubble *tip) const;
    virtual ImagePosition imagePosition() const;
    // _pos() kept inside the available area of the screen under the pointer,
    // measured by the tip's current size.
    virtual QPoint position(TeachingTip *tip) const;
    // Body and tail with the painter's pen and brush.
    virtual void draw(TeachTipBubble *tip, QPainter *painter) const;
    // The unclamped global top-left of the tip window; the base keeps it where it is.
    virtual QPoint _pos(TeachingTip *tip) const;

    // A new manager for the position at every call. Throws std::invalid_argument
    // ("`13` is an invalid teaching tip position.") for a value that is no member.
    static std::unique_ptr<TeachingTipManager> make(TeachingTipTailPosition position);
};

class TopTailTeachingTipManager : public TeachingTipManager
{
    Q_OBJECT
public:
    void doLayout(TeachTipBubble *tip) const override;
    ImagePosition imagePosition() const override;
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class BottomTailTeachingTipManager : public TeachingTipManager
{
    Q_OBJECT
public:
    void doLayout(TeachTipBubble *tip) const override;
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class LeftTailTeachingTipManager : public TeachingTipManager
{
    Q_OBJECT
public:
    void doLayout(TeachTipBubble *tip) const override;
    ImagePosition imagePosition() const override;
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class RightTailTeachingTipManager : public TeachingTipManager
{
    Q_OBJECT
public:
    void doLayout(TeachTipBubble *tip) const override;
    ImagePosition imagePosition() const override;
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class TopLeftTailTeachingTipManager : public TopTailTeachingTipManager
{
    Q_OBJECT
public:
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class TopRightTailTeachingTipManager : public TopTailTeachingTipManager
{
    Q_OBJECT
public:
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class BottomLeftTailTeachingTipManager : public BottomTailTeachingTipManager
{
    Q_OBJECT
public:
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class BottomRightTailTeachingTipManager : public BottomTailTeachingTipManager
{
    Q_OBJECT
public:
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class LeftTopTailTeachingTipManager : public LeftTailTeachingTipManager
{
    Q_OBJECT
public:
    ImagePosition imagePosition() const override;
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class LeftBottomTailTeachingTipManager : public LeftTailTeachingTipManager
{
    Q_OBJECT
public:
    ImagePosition imagePosition() const override;
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class RightTopTailTeachingTipManager : public RightTailTeachingTipManager
{
    Q_OBJECT
public:
    ImagePosition imagePosition() const override;
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

class RightBottomTailTeachingTipManager : public RightTailTeachingTipManager
{
    Q_OBJECT
public:
    ImagePosition imagePosition() const override;
    void draw(TeachTipBubble *tip, QPainter *painter) const override;
    QPoint _pos(TeachingTip *tip) const override;
};

} // namespace lumetta

// The flyout view made for a bubble: its image goes to the side away from the
// tail, an image beside the text takes the text's height, and it paints no
// background (the bubble does).
class TeachingTipView : public FlyoutView
{
    Q_OBJECT
public:
    TeachingTipView(const QString &title, const QString &content, const lumetta::IconValue &icon = {},
                    const lumetta::FlyoutImage &image = {}, bool isClosable = true,
                    lumetta::TeachingTipTailPosition tailPosition = lumetta::TeachingTipTailPosition::BOTTOM,
                    QWidget *parent = nullptr);
    ~TeachingTipView() override;

    std::unique_ptr<lumetta::TeachingTipManager> manager;
    // Holds the image beside the content row when the image goes left or right.
    QHBoxLayout *hBoxLayout;

protected:
    void _adjustImage() override;
    void _addImageToLayout() override;
    void paintEvent(QPaintEvent *e) override;
};

// The rounded body with its tail around one content view.
class TeachTipBubble : public QWidget
{
    Q_OBJECT
public:
    explicit TeachTipBubble(FlyoutViewBase *view,
                            lumetta::TeachingTipTailPosition tailPosition = lumetta::TeachingTipTailPosition::BOTTOM,
                            QWidget *parent = nullptr);

    // Takes the current view out of the layout now and deletes it later; the
    // view already shown, or none, changes nothing.
    void setView(FlyoutViewBase *view);

    std::unique_ptr<lumetta::TeachingTipManager> manager;
    QHBoxLayout *hBoxLayout;
    FlyoutViewBase *view;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A translucent tool window with a bubble pointing at a target widget. It fades
// in when shown, fades out and closes after its duration (never for a negative
// one), follows its parent's window and by default deletes itself on close.
class TeachingTip : public QWidget
{
    Q_OBJECT
public:
    TeachingTip(FlyoutViewBase *view, QWidget *target, int duration = lumetta::kTeachingTipDuration,
                lumetta::TeachingTipTailPosition tailPosition = lumetta::TeachingTipTailPosition::BOTTOM,
                QWidget *parent = nullptr, bool isDeleteOnClose = true);
    ~TeachingTip() override;

    void setShadowEffect(double blurRadius = lumetta::kTeachingTipShadowBlur,
                         const QPointF &offset = lumetta::kTeachingTipShadowOffset);
    // Below the view's content; a view without addWidget throws its error.
    void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment align = Qt::AlignLeft);
    FlyoutViewBase *view() const;
    void setView(FlyoutViewBase *view);

    // Builds a tip around the view, shows it and returns it.
    static TeachingTip *make(FlyoutViewBase *view, QWidget *target, int duration = lumetta::kTeachingTipDuration,
                             lumetta::TeachingTipTailPosition tailPosition = lumetta::TeachingTipTailPosition::BOTTOM,
                             QWidget *parent = nullptr, bool isDeleteOnClose = true);
    // The same around a new TeachingTipView, whose close button closes the tip.
    static TeachingTip *create(QWidget *target, const QString &title, const QString &content,
                               const lumetta::IconValue &icon = {}, const lumetta::FlyoutImage &image = {},
                               bool isClosable = true, int duration = lumetta::kTeachingTipDuration,
                               lumetta::TeachingTipTailPosition tailPosition = lumetta::TeachingTipTailPosition::BOTTOM,
                               QWidget *parent = nullptr, bool isDeleteOnClose = true);

    // Read by the placement; a target deleted meanwhile leaves the tip where it is.
    QPointer<QWidget> target;
    int duration;
    bool isDeleteOnClose;
    std::unique_ptr<lumetta::TeachingTipManager> manager;
    QHBoxLayout *hBoxLayout;
    QPropertyAnimation *opacityAni;
    TeachTipBubble *bubble;
    QPointer<QGraphicsDropShadowEffect> shadowEffect;

protected:
    // Fades out, then closes; only this run of the animation closes the tip.
    void _fadeOut();

    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

    template<class Tip>
    static Tip *makeAs(FlyoutViewBase *view, QWidget *target, int duration,
                       lumetta::TeachingTipTailPosition tailPosition, QWidget *parent, bool isDeleteOnClose)
    {
        auto *tip = new Tip(view, target, duration, tailPosition, parent, isDeleteOnClose);
        tip->show();
        return tip;
    }
    template<class Tip>
    static Tip *createAs(QWidget *target, const QString &title, const QString &content,
                         const lumetta::IconValue &icon, const lumetta::FlyoutImage &image, bool isClosable,
                         int duration, lumetta::TeachingTipTailPosition tailPosition, QWidget *parent,
                         bool isDeleteOnClose)
    {
        auto *view = new TeachingTipView(title, content, icon, image, isClosable, tailPosition);
        Tip *tip = makeAs<Tip>(view, target, duration, tailPosition, parent, isDeleteOnClose);
        QObject::connect(view, &FlyoutView::closed, tip, &QWidget::close);
        return tip;
    }
};

// The teaching tip as a pop-up window, which a click outside closes.
class PopupTeachingTip : public TeachingTip
{
    Q_OBJECT
public:
    PopupTeachingTip(FlyoutViewBase *view, QWidget *target, int duration = lumetta::kTeachingTipDuration,
                     lumetta::TeachingTipTailPosition tailPosition = lumetta::TeachingTipTailPosition::BOTTOM,
                     QWidget *parent = nullptr, bool isDeleteOnClose = true);

    static PopupTeachingTip *make(FlyoutViewBase *view, QWidget *target,
                                  int duration = lumetta::kTeachingTipDuration,
                                  lumetta::TeachingTipTailPosition tailPosition = lumetta::TeachingTipTailPosition::BOTTOM,
                                  QWidget *parent = nullptr, bool isDeleteOnClose = true);
    static PopupTeachingTip *create(QWidget *target, const QString &title, const QString &content,
                                    const lumetta::IconValue &icon = {}, const lumetta::FlyoutImage &image = {},
                                    bool isClosable = true, int duration = lumetta::kTeachingTipDuration,
                                    lumetta::TeachingTipTailPosition tailPosition =
                                        lumetta::TeachingTipTailPosition::BOTTOM,
                                    QWidget *parent = nullptr, bool isDeleteOnClose = true);
};
