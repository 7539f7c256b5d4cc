#include "toolkit/components/navigation/navigation_panel.h"

#include "toolkit/components/navigation/navigation_widget.h"

namespace lumetta {

RouteKeyError RouteKeyError::forKey(const QString &routeKey)
{
    return RouteKeyError((QLatin1Char('`') + routeKey + QStringLiteral("` is illegal.")).toStdString());
}

bool isIconSet(const IconValue &icon)
{
    switch (icon.kind()) {
    case IconValue::Kind::None:
        return false;
    case IconValue::Kind::QIcon:
    case IconValue::Kind::Icon:
        return !icon.qicon().isNull();
    case IconValue::Kind::Path:
        return !icon.path().isEmpty();
    default:
        return true;
    }
}

bool NavigationToolTipFilter::_canShowToolTip()
{
    if (!ToolTipFilter::_canShowToolTip())
        return false;
    const auto *item = qobject_cast<const NavigationWidget *>(parent());
    return item && item->isCompacted;
}

} // namespace lumetta
