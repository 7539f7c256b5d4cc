#pragma once

#include "toolkit/components/material/acrylic_widget.h"
#include "toolkit/components/widgets/flyout.h"

// A flyout content base on acrylic, for views that fill themselves.
class AcrylicFlyoutViewBase : public lumetta::AcrylicWidget<FlyoutViewBase>
{
    Q_OBJECT
public:
    explicit AcrylicFlyoutViewBase(QWidget *parent = nullptr) : AcrylicWidget(parent) {}

    QPainterPath acrylicClipPath() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The ready-made flyout content on acrylic.
class AcrylicFlyoutView : public lumetta::AcrylicWidget<FlyoutView>
{
    Q_OBJECT
public:
    AcrylicFlyoutView(const QString &title, const QString &content, const lumetta::IconValue &icon = {},
                      const lumetta::FlyoutImage &image = {}, bool isClosable = false, QWidget *parent = nullptr);

    QPainterPath acrylicClipPath() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// Grabs the screen where it will stand into an acrylic view just before it
// shows; a view without acrylic is shown as by the plain flyout.
class AcrylicFlyout : public Flyout
{
    Q_OBJECT
public:
    using Flyout::Flyout;

    // An F around a new AcrylicFlyoutView, as Flyout::create does.
    template <class F = AcrylicFlyout>
    static F *create(const QString &title, const QString &content, const lumetta::IconValue &icon = {},
                     const lumetta::FlyoutImage &image = {}, bool isClosable = false,
                     const lumetta::FlyoutTarget &target = {}, QWidget *parent = nullptr,
                     lumetta::FlyoutAnimationType aniType = lumetta::FlyoutAnimationType::PULL_UP,
                     bool isDeleteOnClose = true)
    {
        // Checked before the view exists, so a failure leaves nothing behind.
        if (!target.isNone())
            requireManager(aniType);
        auto *view = new AcrylicFlyoutView(title, content, icon, image, isClosable);
        F *w = make<F>(view, target, parent, aniType, isDeleteOnClose);
        QObject::connect(view, &FlyoutView::closed, w, &QWidget::close);
        return w;
    }

    void exec(const QPoint &pos, lumetta::FlyoutAnimationType aniType = lumetta::FlyoutAnimationType::PULL_UP) override;
};
