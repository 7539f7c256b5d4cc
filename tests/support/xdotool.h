#pragma once

// The X server driven and asked as a user's input reaches it: keys typed into
// the window that has the keyboard, the pointer moved and clicked.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace x11 {

// The tool's output, trimmed; empty when it did not answer.
inline QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The window the X server gives the keys to, by its id.
inline QString keyboardWindow()
{
    return xdotool({QStringLiteral("getwindowfocus")});
}

} // namespace x11
