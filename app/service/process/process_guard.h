#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class QProcess;

namespace cadmora {

class Logger;

// Keeps the process guard (a small program beside this one, see
// process_guard/guard_program.cpp) told which downloader process groups run,
// so that they end with this program even when it is killed. One guard
// serves every download; it is started at the first one, and a guard that
// ends while groups are held is replaced at once. Without a guard the
// downloaders themselves still end with the program, their helpers may not.
class ProcessGuard : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kProgramName = "cadmora_process_guard";
    // How long a line to the guard may take: it must be in the pipe before
    // this program could die.
    static constexpr int kWriteTimeoutMs = 1000;
    static constexpr int kStartTimeoutMs = 5000;
    // The guard's own grace for ending the groups, and then some.
    static constexpr int kExitTimeoutMs = 5000;
    // A guard that ends this soon after its start, this many times in a row,
    // is not started again until the next download.
    static constexpr int kQuickEndMs = 1000;
    static constexpr int kQuickEndsInARow = 3;

    explicit ProcessGuard(std::shared_ptr<Logger> logger, QObject *parent = nullptr);
    // Lets the guard end what is still listed and waits for it.
    ~ProcessGuard() override;

    // The guard program; by default kProgramName beside this program.
    QString program() const;
    void setProgram(const QString &path);

    // A guard that cannot be started or has died is started again here, and
    // told every group still held.
    void hold(qint64 group);
    void release(qint64 group);
    // The groups held: from a downloader's start until it is done with.
    QList<qint64> groups() const;

    // The running guard's process id, or 0.
    qint64 processId() const;

private:
    bool isRunning() const;
    void start();
    void onEnded();
    void send(char sign, const QList<qint64> &groups);
    void warnOnce(const QString &reason);

    std::shared_ptr<Logger> m_logger;
    QString m_program;
    QProcess *m_process = nullptr;
    QSet<qint64> m_groups;
    QElapsedTimer m_startedAt;
    int m_quickEnds = 0;
    bool m_warned = false;
};

} // namespace cadmora
