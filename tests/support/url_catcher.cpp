/*
 * Controls what happens when the application asks the desktop to open a URL, through state the
 * whole process shares: Qt's table of URL handlers and the PATH and BROWSER variables. A
 * UrlCatcher receives the URL inside the process, while the other two act on the search for an
 * outside program. Each destructor puts back what its constructor replaced, so overlapping objects
 * must end in reverse order.
 */
#include "url_catcher.h"

#include <QDesktopServices>
#include <QFile>

namespace testsupport {

UrlCatcher::UrlCatcher(const QStringList &schemes)
    : m_schemes(schemes)
{
    // Qt calls the handler by this name, so open has to stay a slot taking a QUrl.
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
    // BROWSER may name a program by its full path, which an empty PATH would not hide.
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
    // The handler is registered again here, so it must outlive this object.
    for (const QString &scheme : std::as_const(m_schemes))
        QDesktopServices::setUrlHandler(scheme, m_handler, "open");
}

StandInOpener::StandInOpener(int status, int delayMs)
    : m_path(qgetenv("PATH"))
{
    const QByteArray dir = QFile::encodeName(m_dir.path());
    QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + dir + "/opened'\n";
    // The shell's sleep takes seconds: 1500 ms becomes "sleep 1.5".
    if (delayMs > 0)
        script += "sleep " + QByteArray::number(delayMs / 1000.0) + "\n";
    script += ": > '" + dir + "/ended'\nexit " + QByteArray::number(status) + "\n";
    QFile file(m_dir.filePath(QStringLiteral("xdg-open")));
    if (file.open(QIODevice::WriteOnly))
        file.write(script);
    // Closed before any start, as Linux refuses to execute a file still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The old PATH stays behind the folder so that the script still finds sleep.
    qputenv("PATH", dir + ':' + m_path);
}

StandInOpener::~StandInOpener()
{
    qputenv("PATH", m_path);
}

QStringList StandInOpener::opened() const
{
    QFile file(m_dir.filePath(QStringLiteral("opened")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool StandInOpener::ended() const
{
    return QFile::exists(m_dir.filePath(QStringLiteral("ended")));
}

} // namespace testsupport
