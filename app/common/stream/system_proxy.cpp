/*
 * Turns a text report of proxy settings into one proxy address, and supplies that report, which is
 * empty here. The entries are gathered into a hash before any is judged, so their order in the
 * text does not matter.
 */
#include "system_proxy.h"

#include "app/common/utils.h"

#include <QHash>
#include <QRegularExpression>

namespace cadmora {

QString systemProxyReport()
{
    return QString();
}

std::optional<QString> proxyFromReport(const QString &report, const std::optional<QString> &fallback)
{
    static const QRegularExpression pair(QStringLiteral(R"(^\s+([A-Z]\w+)\s+:\s+(\S+))"),
                                         QRegularExpression::MultilineOption);
    QHash<QString, QString> values;
    for (auto it = pair.globalMatch(report); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A key listed twice keeps its later value, since insert replaces the earlier one.
        values.insert(match.captured(1), match.captured(2));
    }

    // Called after a mode is found enabled, so a disabled entry may lack its host or port.
    const auto need = [&values](const QString &key) {
        const auto it = values.constFind(key);
        if (it == values.constEnd())
            throw MissingKeyError(key);
        return *it;
    };

    if (values.value(QStringLiteral("HTTPEnable")) == QLatin1String("1"))
        return QStringLiteral("http://") + need(QStringLiteral("HTTPProxy")) + QLatin1Char(':')
            + need(QStringLiteral("HTTPPort"));
    if (values.value(QStringLiteral("ProxyAutoConfigEnable")) == QLatin1String("1"))
        return need(QStringLiteral("ProxyAutoConfigURLString"));
    return fallback;
}

} // namespace cadmora
