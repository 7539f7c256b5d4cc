#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>

namespace cadmora {

// Why the desktop did not open what it was given.
struct OpenFailure
{
    // What the desktop's opener ended with; kNotStarted when none could be started.
    static constexpr int kNotStarted = -1;
    // The opener's status for "no program is set to open it".
    static constexpr int kNoProgramSet = 3;

    int status = kNotStarted;

    bool started() const { return status != kNotStarted; }
    // The reason in words for an opener that ran and failed ("no program is
    // set for it"); empty when none could be started.
    QString reason() const;
};

// Told at most once, on the GUI thread, when the opener that was started
// ended without opening it.
using OpenFailureHandler = std::function<void(const OpenFailure &)>;

// An opener still running this long has handed what it was given on (a
// browser or player it waits for); how it ends later says nothing of that.
inline constexpr std::chrono::milliseconds kOpenerAnswerWindow{15000};

// Opens web addresses and files with the desktop's programs. Qt would start
// the desktop's opener itself, with this program's raised open-file limit,
// and the browser, player or file manager it opens would inherit that. While
// a launcher lives, QDesktopServices hands it the schemes it serves (so the
// toolkit's links come here too), and it starts the opener with the limit
// this program was started with, in a session of its own that outlives this
// program. The window is never held while the opener runs: its status comes
// later, and a failure is told then. One is made at start-up, after the
// application object.
class DesktopLauncher : public QObject
{
    Q_OBJECT
public:
    explicit DesktopLauncher(QObject *parent = nullptr,
                             std::chrono::milliseconds answerWindow = kOpenerAnswerWindow);
    ~DesktopLauncher() override;

    static QStringList schemes();

public slots:
    // Called by QDesktopServices, which drops a handler's answer:
    // openWithDesktop() gets it back; where no caller waits for it (a
    // toolkit's link), a failure is told by signalBus()->urlNotOpened.
    void open(const QUrl &url);

private:
    bool launch(const QUrl &url, OpenFailureHandler failed);

    std::chrono::milliseconds m_answerWindow;
};

// Hands `url` to whatever opens its scheme through QDesktopServices (the
// launcher, or Qt's own way when none lives); false when nothing could be
// started. An opener that was started and then fails calls `failed` later.
bool openWithDesktop(const QUrl &url, OpenFailureHandler failed = {});

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::OpenFailure)
