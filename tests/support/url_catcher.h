#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace testsupport {

// Takes the place of the desktop for the given URL schemes while it lives:
// what would have been opened is recorded instead.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QStringList &schemes);
    ~UrlCatcher() override;
    UrlCatcher(const UrlCatcher &) = delete;
    UrlCatcher &operator=(const UrlCatcher &) = delete;

    QList<QUrl> urls;
    QStringList schemes() const { return m_schemes; }

public slots:
    void open(const QUrl &url);

private:
    QStringList m_schemes;
};

// While it lives the desktop finds no program to open anything: the handler
// of the schemes (a receiver with an "open(QUrl)" slot) stands aside and
// PATH holds no opener. Both come back at the end.
class NoOpener
{
public:
    NoOpener(QObject *handler, const QStringList &schemes);
    explicit NoOpener(UrlCatcher *catcher);
    ~NoOpener();
    NoOpener(const NoOpener &) = delete;
    NoOpener &operator=(const NoOpener &) = delete;

private:
    QObject *m_handler;
    QStringList m_schemes;
    QTemporaryDir m_emptyPath;
    QByteArray m_path;
    QByteArray m_browser;
};

// While it lives the desktop's opener is a stand-in, first on PATH: it notes
// what it was given, waits `delayMs`, notes that it got to its end and ends
// with `status`, as xdg-open ends with 3 where no program is set.
class StandInOpener
{
public:
    explicit StandInOpener(int status, int delayMs = 0);
    ~StandInOpener();
    StandInOpener(const StandInOpener &) = delete;
    StandInOpener &operator=(const StandInOpener &) = delete;

    // What it was given, one entry a start.
    QStringList opened() const;
    // Whether a start got past its wait to its end.
    bool ended() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

} // namespace testsupport
