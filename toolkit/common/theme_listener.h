#pragma once

#include <QThread>

namespace lumetta {

// Keeps the effective theme in step with the system appearance while the theme
// mode is AUTO. Runs the system appearance change listener on its own thread;
// where the desktop offers no change notification, run() returns at once.
class SystemThemeListener : public QThread
{
    Q_OBJECT
public:
    explicit SystemThemeListener(QObject *parent = nullptr);

    // Called on the listener's thread with "Dark" or "Light" at every change.
    void onThemeChanged(const QString &theme);

signals:
    void systemThemeChanged();

protected:
    void run() override;
};

} // namespace lumetta
