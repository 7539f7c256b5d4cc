#pragma once

// What the dialog tests share: a window of one colour that the dialogs open
// over, waiting for a masked dialog's fade-in, and colour comparisons.

#include "support/plain_window.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QFocusEvent>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace dialogtest {

using testsupport::PlainWindow;

// Shows the dialog and waits until its fade-in has ended.
inline bool showAndSettle(QDialog &dialog)
{
    dialog.show();
    return QTest::qWaitFor([&] { return dialog.graphicsEffect() == nullptr; }, 5000);
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 1)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

inline bool nearGrey(const QColor &color, int grey, int tolerance = 1)
{
    return near(color, QColor(grey, grey, grey), tolerance);
}

// Types the characters one key event each, as the user does (any script).
inline void typeText(QWidget *field, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline void sendFocusOut(QWidget *field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// The window as the X server shows it.
inline QImage screenShot(QWidget &window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

} // namespace dialogtest
