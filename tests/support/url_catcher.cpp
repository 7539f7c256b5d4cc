#include "url_catcher.h"

#include <QDesktopServices>
#include <QFile>

namespace testsupport {

UrlCatcher::UrlCatcher(const QStringList &schemes)
    : m_schemes(schemes)
{
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const QString &scheme : std::as_const(m_schemes))
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::open(const QUrl &url)
{
    urls.append(url);
}

NoOpener::NoOpener(QObject *handler, const QStringList &schemes)
    : m_handler(handler)
    , m_schemes(schemes)
    , m_path(qgetenv("PATH"))
    , m_browser(qgetenv("BROWSER"))
{
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    qputenv("PATH", QFile::encodeName(m_emptyPath.path()));
    qunsetenv("BROWSER");
}

NoOpener::NoOpener(UrlCatcher *catcher)
    : NoOpener(catcher, catcher->schemes())
{
}

NoOpener::~NoOpener()
{
    qputenv("PATH", m_path);
    if (!m_browser.isEmpty())
        qputenv("BROWSER", m_browser);
    for (const QString &scheme : std::as_const(m_schemes))
        QDesktopServices::setUrlHandler(scheme, m_handler, "open");
}

} // namespace testsupport
