#pragma once

#include <QString>

#include <optional>

namespace cadmora {

// The system's proxy settings as a report of "  Key : value" lines (the
// format of the macOS network configuration tool). This platform has no such
// report: the text is empty, so the environment decides.
QString systemProxyReport();

// Reads a proxy report: "http://host:port" when HTTPEnable is 1, else the
// automatic configuration address when ProxyAutoConfigEnable is 1, else
// `fallback`. Throws MissingKeyError when an enabled entry lacks its values.
std::optional<QString> proxyFromReport(const QString &report, const std::optional<QString> &fallback);

} // namespace cadmora
