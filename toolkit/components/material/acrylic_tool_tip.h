#pragma once

#include <QFrame>

#include "toolkit/components/material/acrylic_widget.h"
#include "toolkit/components/widgets/tool_tip.h"

namespace lumetta {
constexpr qreal kAcrylicToolTipClipRadius = 3;
} // namespace lumetta

// The tool tip's box on acrylic, inside its 1 px border.
class AcrylicToolTipContainer : public lumetta::AcrylicWidget<QFrame>
{
    Q_OBJECT
public:
    explicit AcrylicToolTipContainer(QWidget *parent = nullptr);

    QPainterPath acrylicClipPath() const override;
};

// Grabs the screen under its box at every show.
class AcrylicToolTip : public ToolTip
{
    Q_OBJECT
public:
    explicit AcrylicToolTip(const QString &text = QString(), QWidget *parent = nullptr);

protected:
    QFrame *_createContainer() override;
    void showEvent(QShowEvent *e) override;
};

class AcrylicToolTipFilter : public lumetta::ToolTipFilter
{
    Q_OBJECT
public:
    using ToolTipFilter::ToolTipFilter;

protected:
    ToolTip *_createToolTip() override;
};
