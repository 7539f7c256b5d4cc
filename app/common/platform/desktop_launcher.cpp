#include "desktop_launcher.h"

#include "detached_process.h"
#include "app/common/signal_bus.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace cadmora {

namespace {

// What openWithDesktop() waits for: the launcher's answer, and who hears of
// a failure that comes later.
struct Asked
{
    bool answer = true;
    OpenFailureHandler failed;
};
thread_local Asked *t_asked = nullptr;

// Qt asks the desktop portal instead of starting an opener in a sandbox;
// the portal starts the program, not this process.
bool inSandbox()
{
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

// Waits, without holding the window, for the status a started opener ends
// with, and tells a failure. Gone, it lets the opener go on untold.
class OpenerStatusWait final : public QObject
{
public:
    OpenerStatusWait(QObject *parent, int statusPipe, OpenFailureHandler failed)
        : QObject(parent)
        , m_pipe(statusPipe)
        , m_notifier(statusPipe, QSocketNotifier::Read, this)
        , m_failed(std::move(failed))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { take(); });
    }

    ~OpenerStatusWait() override { ::close(m_pipe); }

private:
    void take()
    {
        m_notifier.setEnabled(false);
        int status = 0;
        ssize_t got = -1;
        do {
            got = ::read(m_pipe, &status, sizeof status);
        } while (got < 0 && errno == EINTR);
        // Nothing read: the waiter could not tell.
        if (got == sizeof status && status != 0 && m_failed)
            m_failed(OpenFailure{status});
        deleteLater();
    }

    const int m_pipe;
    QSocketNotifier m_notifier;
    OpenFailureHandler m_failed;
};

} // namespace

QString OpenFailure::reason() const
{
    if (!started())
        return QString();
    if (status == kNoProgramSet)
        return QCoreApplication::translate("DesktopLauncher", "no program is set for it");
    return QCoreApplication::translate("DesktopLauncher", "its opener ended with status %1").arg(status);
}

DesktopLauncher::DesktopLauncher(QObject *parent, std::chrono::milliseconds answerWindow)
    : QObject(parent)
    , m_answerWindow(answerWindow)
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

bool DesktopLauncher::launch(const QUrl &url, OpenFailureHandler failed)
{
    const QString opener = inSandbox() ? QString() : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Inside the handler QDesktopServices goes Qt's own way: the portal, or
    // the browsers Qt looks for on a desktop without xdg-open.
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    const QStringList arguments{QString::fromUtf8(url.toEncoded())};
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0)
        return startDetachedProcess(opener, arguments);
    const bool started = startDetachedProcessTellingStatus(opener, arguments, status[1]);
    ::close(status[1]);
    if (!started) {
        ::close(status[0]);
        return false;
    }
    auto *wait = new OpenerStatusWait(this, status[0], std::move(failed));
    // Past its answer the opener has handed it on.
    QTimer::singleShot(m_answerWindow, wait, &QObject::deleteLater);
    return true;
}

void DesktopLauncher::open(const QUrl &url)
{
    if (Asked *asked = t_asked) {
        asked->answer = launch(url, std::move(asked->failed));
        return;
    }
    // A toolkit's link asked QDesktopServices itself, which drops the answer.
    const auto tell = [url](const OpenFailure &failure) { emit signalBus()->urlNotOpened(url, failure); };
    if (!launch(url, tell))
        tell(OpenFailure{});
}

bool openWithDesktop(const QUrl &url, OpenFailureHandler failed)
{
    // A handler that gives no answer (as a test's catcher) has taken it.
    Asked asked{true, std::move(failed)};
    Asked *const outer = std::exchange(t_asked, &asked);
    const bool handed = QDesktopServices::openUrl(url);
    t_asked = outer;
    return handed && asked.answer;
}

} // namespace cadmora
