#include "toolkit/common/press_shield.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/scroll_area.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

using lumetta::PressShield;

namespace {

// A window with a button under the resting pointer, and another that a
// change of layout brings there; in a scroll area for the rows that scroll.
struct Window
{
    Window()
    {
        window.resize(400, 300);
        area = new ScrollArea(&window);
        area->setGeometry(0, 0, 400, 300);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(0);
        pointed = new PushButton(QStringLiteral("Close"));
        pointed->setFixedSize(160, 40);
        layout->addWidget(pointed);
        layout->addSpacing(60);
        below = new PushButton(QStringLiteral("Download"));
        below->setFixedSize(160, 40);
        layout->addWidget(below);
        layout->addSpacing(400);
        area->setWidget(content);
        area->setWidgetResizable(true);
        comer = new PushButton(QStringLiteral("Open settings"), &window);
        comer->setGeometry(200, 200, 160, 40);
        comer->hide();
        window.show();
    }

    // The point of the window the pointer rests on: the first button's centre.
    QPoint rest() const { return pointed->mapTo(&window, pointed->rect().center()); }
    QWindow *handle() const { return window.windowHandle(); }
    // The pointer brought to the point from a place of the window where no control is.
    void pointAt(const QPoint &at) const
    {
        QTest::mouseMove(handle(), QPoint(390, 290));
        QTest::mouseMove(handle(), at);
    }

    QWidget window;
    ScrollArea *area;
    PushButton *pointed;
    PushButton *below;
    PushButton *comer;
};

} // namespace

// Presses on what came under a still pointer by a change of layout.
class tst_PressShield : public QObject
{
    Q_OBJECT

private slots:
    void shieldsWhatCameUnderThePointer_data();
    void shieldsWhatCameUnderThePointer();
    void takesThePressOnceTheMomentIsOver();
    void doubleClickOnWhatGoes();
    void remembersThePressedControl();
    void takesWhatTheUsersInputShowed_data();
    void takesWhatTheUsersInputShowed();
};

void tst_PressShield::shieldsWhatCameUnderThePointer_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("taken");
    // A control shown where the pointer rests (a bar that comes).
    QTest::newRow("shown under it") << "show" << false;
    // Moved there by a layout (a bar above it went).
    QTest::newRow("moved under it") << "move" << false;
    // The view scrolled by the program (the focus kept in sight).
    QTest::newRow("scrolled under it") << "scroll" << false;
    // Moved within it, the pointer did not go to it.
    QTest::newRow("shown, the pointer moved within it") << "show, jiggle" << false;
    // The user's own doing: their wheel scrolled it there, their pointer went to it.
    QTest::newRow("wheeled under it") << "wheel" << true;
    QTest::newRow("shown, the pointer moved onto it") << "show, point" << true;
    // What stood there stays: nothing came.
    QTest::newRow("nothing changed") << "none" << true;
}

void tst_PressShield::shieldsWhatCameUnderThePointer()
{
    QFETCH(QString, change);
    QFETCH(bool, taken);
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(PressShield::instance());
    const QPoint rest = w.rest();
    w.pointAt(rest);
    QSignalSpy pointedClicks(w.pointed, &QAbstractButton::clicked);

    PushButton *target = w.pointed;
    // Where the pointer rests at the press.
    QPoint at = rest;
    if (change.startsWith("show")) {
        w.comer->move(w.pointed->mapTo(&w.window, QPoint(0, 0)));
        w.comer->show();
        w.comer->raise();
        target = w.comer;
        if (change.endsWith("jiggle")) {
            at += QPoint(2, 1);
            QTest::mouseMove(w.handle(), at);
        }
        if (change.endsWith("point")) {
            at += QPoint(2, 1);
            QTest::mouseMove(w.handle(), rest + QPoint(0, 200));
            QTest::mouseMove(w.handle(), at);
        }
    } else if (change == "move") {
        w.comer->show();
        w.comer->move(w.pointed->mapTo(&w.window, QPoint(0, 0)));
        w.comer->raise();
        target = w.comer;
    } else if (change == "scroll" || change == "wheel") {
        const int by = w.below->y() - w.pointed->y();
        if (change == "scroll") {
            w.area->verticalScrollBar()->setValue(by);
        } else {
            QWheelEvent wheel(rest, w.window.mapToGlobal(rest), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            qApp->notify(w.area->viewport(), &wheel);
            QTRY_VERIFY(w.area->verticalScrollBar()->value() > 0);
            w.area->verticalScrollBar()->setValue(by);
        }
        QCOMPARE(w.area->widget()->childAt(w.area->widget()->mapFrom(&w.window, rest)), w.below);
        target = w.below;
    }
    QSignalSpy clicks(target, &QAbstractButton::clicked);
    QTest::mouseClick(w.handle(), Qt::LeftButton, {}, at);
    QCOMPARE(clicks.count(), taken ? 1 : 0);
    // A press kept from the control is not one it had.
    QCOMPARE(PressShield::instance()->lastPressed() == target, taken);
    QVERIFY(!target->isDown());
    if (target != w.pointed)
        QCOMPARE(pointedClicks.count(), 0);
}

// The press a change of layout kept from the control is taken once the moment
// has passed, the pointer still where it was.
void tst_PressShield::takesThePressOnceTheMomentIsOver()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.pointAt(w.rest());
    w.comer->move(w.pointed->mapTo(&w.window, QPoint(0, 0)));
    QElapsedTimer came;
    came.start();
    w.comer->show();
    w.comer->raise();
    QSignalSpy clicks(w.comer, &QAbstractButton::clicked);
    QTest::mouseClick(w.handle(), Qt::LeftButton, {}, w.rest());
    QCOMPARE(clicks.count(), 0);
    // Pressed again and again, the pointer still: once the moment is over it clicks.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            if (clicks.isEmpty())
                QTest::mouseClick(w.handle(), Qt::LeftButton, {}, w.rest());
            return !clicks.isEmpty();
        }(),
        5000);
    QCOMPARE(clicks.count(), 1);
    QVERIFY2(came.elapsed() >= PressShield::kShieldMs - 50, qPrintable(QString::number(came.elapsed())));
}

// A double click on a control that goes at the first click (a bar's close
// button): the second press does not reach what its going brought under the pointer.
void tst_PressShield::doubleClickOnWhatGoes()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.comer->move(w.pointed->mapTo(&w.window, QPoint(0, 0)));
    w.comer->show();
    w.comer->raise();
    w.pointAt(w.rest());
    QObject::connect(w.comer, &QAbstractButton::clicked, w.comer, &QWidget::hide);
    QSignalSpy closes(w.comer, &QAbstractButton::clicked);
    QSignalSpy downloads(w.pointed, &QAbstractButton::clicked);
    QTest::mouseDClick(w.handle(), Qt::LeftButton, {}, w.rest());
    QCOMPARE(closes.count(), 1);
    QCOMPARE(downloads.count(), 0);
    QVERIFY(!w.pointed->isDown());
}

// The control a press went through to is known (a bar that floats keeps clear of it).
void tst_PressShield::remembersThePressedControl()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QTest::mouseClick(w.below, Qt::LeftButton);
    QCOMPARE(PressShield::instance()->lastPressed(), w.below);
}

void tst_PressShield::takesWhatTheUsersInputShowed_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("taken");
    // Typed into a field whose clear button came under the pointer resting
    // at its right end: the user's own doing.
    QTest::newRow("typed, the field's clear button came") << "type" << true;
    // The typing brought a control of the window there (a bar that came):
    // what stood there was moved away from the pointer.
    QTest::newRow("typed, a control outside the field came") << "type, outside" << false;
    // The first click brought a control over the button it pressed.
    QTest::newRow("pressed, a control outside the button came") << "press, outside" << false;
}

// A control that the user's own key or press showed inside the control it
// went to takes the next press at once; one it showed elsewhere is shielded
// as any that a change of layout brings under the pointer.
void tst_PressShield::takesWhatTheUsersInputShowed()
{
    QFETCH(QString, input);
    QFETCH(bool, taken);
    Window w;
    auto *field = new LineEdit(&w.window);
    field->setClearButtonEnabled(true);
    field->setGeometry(200, 20, 180, 33);
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QApplication::setActiveWindow(&w.window);
    QTRY_VERIFY(w.window.isActiveWindow());
    // Where the clear button stands once there is text.
    field->setFocus();
    field->setText(QStringLiteral("x"));
    QTRY_VERIFY(field->clearButton->isVisible() && field->clearButton->x() > field->width() / 2);
    const QPoint end = field->clearButton->mapTo(&w.window, field->clearButton->rect().center());
    field->clear();
    QVERIFY(!field->clearButton->isVisible());
    field->clearFocus();

    QAbstractButton *target = field->clearButton;
    if (input.startsWith(QLatin1String("type"))) {
        w.pointAt(end);
        // The click at the field's right end gives it the focus.
        QTest::mouseClick(w.handle(), Qt::LeftButton, {}, end);
        QTRY_VERIFY(field->hasFocus());
        if (input.endsWith(QLatin1String("outside"))) {
            w.comer->setGeometry(QRect(QPoint(), w.comer->size()).translated(end - QPoint(20, 20)));
            QObject::connect(field, &QLineEdit::textChanged, w.comer, [&w] {
                w.comer->show();
                w.comer->raise();
            });
            target = w.comer;
        }
        QTest::keyClicks(field, QStringLiteral("abc"));
        QTRY_VERIFY(target->isVisible());
    } else {
        w.pointAt(w.rest());
        w.comer->move(w.pointed->mapTo(&w.window, QPoint(0, 0)));
        QObject::connect(w.pointed, &QAbstractButton::clicked, w.comer, [&w] {
            w.comer->show();
            w.comer->raise();
        });
        QTest::mouseClick(w.handle(), Qt::LeftButton, {}, w.rest());
        QTRY_VERIFY(w.comer->isVisible());
        target = w.comer;
    }
    const QPoint at = input.startsWith(QLatin1String("type")) ? end : w.rest();
    QCOMPARE(w.window.childAt(at), target);
    QSignalSpy clicks(target, &QAbstractButton::clicked);
    QTest::mouseClick(w.handle(), Qt::LeftButton, {}, at);
    QCOMPARE(clicks.count(), taken ? 1 : 0);
    if (target == field->clearButton)
        QCOMPARE(field->text(), taken ? QString() : QStringLiteral("abc"));
}

QTEST_MAIN(tst_PressShield)
#include "tst_press_shield.moc"
