#pragma once

// Shared pieces of the teaching tip cases: views and tips of a chosen size
// hint, and a target window whose global and local origins agree.

#include "toolkit/components/widgets/teaching_tip.h"

#include <QMetaType>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(lumetta::TeachingTipTailPosition)
Q_DECLARE_METATYPE(lumetta::ImagePosition)

namespace tipfix {

using Tail = lumetta::TeachingTipTailPosition;

// A content view that asks for a fixed size hint and paints nothing itself.
class SizedView : public FlyoutViewBase
{
public:
    explicit SizedView(const QSize &hint = QSize(120, 40)) : hint(hint) {}
    QSize sizeHint() const override { return hint; }
    QSize hint;
};

// A tip whose own size hint is fixed when one is given.
class SizedTip : public TeachingTip
{
public:
    SizedTip(FlyoutViewBase *view, QWidget *target, Tail tail, QWidget *parent = nullptr)
        : TeachingTip(view, target, -1, tail, parent)
    {
    }
    QSize sizeHint() const override { return hint ? *hint : TeachingTip::sizeHint(); }
    std::optional<QSize> hint;
};

// A frameless window at the geometry, shown.
inline std::unique_ptr<QWidget> makeTarget(const QRect &geometry)
{
    auto target = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    target->setGeometry(geometry);
    target->show();
    return target;
}

inline const QList<Tail> &allTails()
{
    static const QList<Tail> tails{Tail::TOP,       Tail::BOTTOM,      Tail::LEFT,         Tail::RIGHT,
                                   Tail::TOP_LEFT,  Tail::TOP_RIGHT,   Tail::BOTTOM_LEFT,  Tail::BOTTOM_RIGHT,
                                   Tail::LEFT_TOP,  Tail::LEFT_BOTTOM, Tail::RIGHT_TOP,    Tail::RIGHT_BOTTOM,
                                   Tail::NONE};
    return tails;
}

inline const char *tailName(Tail tail)
{
    static const char *const names[] = {"TOP",         "BOTTOM",       "LEFT",     "RIGHT",       "TOP_LEFT",
                                        "TOP_RIGHT",   "BOTTOM_LEFT",  "BOTTOM_RIGHT", "LEFT_TOP", "LEFT_BOTTOM",
                                        "RIGHT_TOP",   "RIGHT_BOTTOM", "NONE"};
    return names[static_cast<int>(tail)];
}

} // namespace tipfix
