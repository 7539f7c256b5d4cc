#include "desktop_launcher.h"

#include "detached_process.h"
#include "signal_bus.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace cadmora {

namespace {

// Where openWithDesktop() waits for the launcher's answer.
thread_local bool *t_answer = nullptr;

// Qt asks the desktop portal instead of starting an opener in a sandbox;
// the portal starts the program, not this process.
bool inSandbox()
{
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

bool launch(const QUrl &url)
{
    const QString opener = inSandbox() ? QString() : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Inside the handler QDesktopServices goes Qt's own way: the portal, or
    // the browsers Qt looks for on a desktop without xdg-open.
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    return startDetachedProcess(opener, {QString::fromUtf8(url.toEncoded())});
}

} // namespace

DesktopLauncher::DesktopLauncher(QObject *parent)
    : QObject(parent)
{
    for (const QString &scheme : schemes())
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

DesktopLauncher::~DesktopLauncher()
{
    for (const QString &scheme : schemes())
        QDesktopServices::unsetUrlHandler(scheme);
}

QStringList DesktopLauncher::schemes()
{
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
}

void DesktopLauncher::open(const QUrl &url)
{
    const bool opened = launch(url);
    if (t_answer)
        *t_answer = opened;
    else if (!opened)
        // A toolkit's link asked QDesktopServices itself, which drops the answer.
        emit signalBus()->urlNotOpened(url);
}

bool openWithDesktop(const QUrl &url)
{
    // A handler that gives no answer (as a test's catcher) has taken it.
    bool answer = true;
    bool *const outer = std::exchange(t_answer, &answer);
    const bool handed = QDesktopServices::openUrl(url);
    t_answer = outer;
    return handed && answer;
}

} // namespace cadmora
