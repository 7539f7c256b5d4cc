#pragma once

#include <QHBoxLayout>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "toolkit/common/animation.h"
#include "toolkit/components/widgets/button.h"

namespace lumetta {

// Arrow opacities of the drop halves: pressed, hovered, otherwise.
constexpr double kSplitDropPressedOpacity = 0.5;
constexpr double kSplitDropHoverOpacity = 1.0;
constexpr double kSplitDropIdleOpacity = 0.63;
constexpr double kPrimarySplitDropPressedOpacity = 0.7;
constexpr double kPrimarySplitDropHoverOpacity = 0.9;
constexpr double kPrimarySplitDropIdleOpacity = 1.0;
constexpr int kSplitDropIconSize = 10;

} // namespace lumetta

// The arrow half of a split button; the arrow sinks while pressed.
class SplitDropButton : public ToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(SplitDropButton, ToolButton)

    lumetta::TranslateYAnimation *arrowAni = nullptr;

protected:
    void _postInit() override;
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};

// The accent-coloured arrow half of the primary split buttons.
class PrimarySplitDropButton : public PrimaryToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(PrimarySplitDropButton, PrimaryToolButton)

    lumetta::TranslateYAnimation *arrowAni = nullptr;

protected:
    void _postInit() override;
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};

// A main widget and a drop button side by side; the drop button announces its
// click and opens the pop-up centred under the whole control. The pop-up is
// neither owned nor kept alive: one that is destroyed reads as none.
class SplitWidgetBase : public QWidget
{
    Q_OBJECT
public:
    explicit SplitWidgetBase(QWidget *parent = nullptr);

    void setWidget(QWidget *widget);
    // The old drop button leaves the layout, hides and is deleted later.
    void setDropButton(ToolButton *button);
    // Also stops the arrow's press animation: the new glyph stays in place.
    void setDropIcon(const lumetta::IconValue &icon);
    void setDropIconSize(const QSize &size);

    // Any pop-up with exec(QPoint): a RoundMenu, a flyout or one of the caller's.
    template <class Popup>
    void setFlyout(Popup *popup)
    {
        QPointer<Popup> guard(popup);
        _setFlyout(popup, [guard](const QPoint &pos) {
            if (guard)
                guard->exec(pos);
        });
    }
    void setFlyout(std::nullptr_t) { _setFlyout(nullptr, {}); }
    QWidget *flyout() const { return _flyout.data(); }

    ToolButton *dropButton = nullptr;
    QHBoxLayout *hBoxLayout = nullptr;

signals:
    void dropDownClicked();

public slots:
    void showFlyout();

private:
    void _setFlyout(QWidget *popup, std::function<void(const QPoint &)> exec);

    QPointer<QWidget> _flyout;
    std::function<void(const QPoint &)> _execFlyout;
};

// A push button with a drop half.
class SplitPushButton : public SplitWidgetBase
{
    Q_OBJECT
    Q_PROPERTY(QString text_ READ text WRITE setText)
    Q_PROPERTY(QIcon icon_ READ icon WRITE setIcon)
    LUMETTA_PUSH_BUTTON_PUBLIC_FORMS(SplitPushButton, SplitPushButton)

    QString text() const;
    void setText(const QString &text);
    QIcon icon() const;
    void setIcon(const lumetta::IconValue &icon = lumetta::IconValue());
    void setIconSize(const QSize &size);

    PushButton *button = nullptr;

signals:
    void clicked();

protected:
    SplitPushButton(QWidget *parent, lumetta::DeferInit);
    virtual void _postInit() {}
    void _finishInit() { _postInit(); }
    void _finishInit(const QString &text, const lumetta::IconValue &icon);
    // Puts a new main button in place of the current one.
    void _replaceButton(PushButton *button, const QString &objectName);
};

class PrimarySplitPushButton : public SplitPushButton
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(PrimarySplitPushButton, SplitPushButton)

protected:
    void _postInit() override;
};

// A tool button with a drop half.
class SplitToolButton : public SplitWidgetBase
{
    Q_OBJECT
    Q_PROPERTY(QIcon icon_ READ icon WRITE setIcon)
    LUMETTA_TOOL_BUTTON_PUBLIC_FORMS(SplitToolButton, SplitToolButton)

    QIcon icon() const;
    void setIcon(const lumetta::IconValue &icon = lumetta::IconValue());
    void setIconSize(const QSize &size);

    ToolButton *button = nullptr;

signals:
    void clicked();

protected:
    SplitToolButton(QWidget *parent, lumetta::DeferInit);
    virtual void _postInit() {}
    void _finishInit() { _postInit(); }
    void _finishInit(const lumetta::IconValue &icon);
    void _replaceButton(ToolButton *button, const QString &objectName);
};

class PrimarySplitToolButton : public SplitToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(PrimarySplitToolButton, SplitToolButton)

protected:
    void _postInit() override;
};
