#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/scroll_area.h"
#include "toolkit/components/widgets/tool_tip.h"
#include "x11_shot.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

using namespace lumetta;

// The tooltip as a real X window: it must not take the focus from the field
// being typed in, it shows no frame, and a long one wraps to the screen and
// stays on it, at 100 % and at 200 %.
class tst_X11ToolTip : public QObject
{
    Q_OBJECT

private slots:
    void showsWithoutTakingFocus();
    void staysOnScreen_data();
    void staysOnScreen();
    void goesWithAScroll_data();
    void goesWithAScroll();
};

void tst_X11ToolTip::showsWithoutTakingFocus()
{
    QVERIFY(setTheme(Theme::LIGHT));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("hover me"), &window);
    layout->addWidget(edit);
    layout->addWidget(button);
    button->setToolTip(QStringLiteral("A styled tooltip"));
    button->setToolTipDuration(-1);
    auto *filter = new ToolTipFilter(button, 10);
    button->installEventFilter(filter);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(button, &enter);
    QTRY_VERIFY(filter->toolTipWindow() && filter->toolTipWindow()->isVisible());
    ToolTip *tip = filter->toolTipWindow();
    QVERIFY(QTest::qWaitForWindowExposed(tip));

    QVERIFY(tip->windowHandle());
    const Qt::WindowFlags flags = tip->windowHandle()->flags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(tip->testAttribute(Qt::WA_ShowWithoutActivating));

    // Give the window system the chance to move the focus, then check it did not.
    QTRY_COMPARE(tip->windowOpacity(), 1.0);
    QCOMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QCOMPARE(edit->text(), QStringLiteral("abc"));

    // Without a compositor the transparent margin is black on screen: read the box from the widget.
    const QImage box = tip->container->grab().toImage();
    QCOMPARE(box.pixelColor(4, box.height() / 2), QColor(249, 249, 249));

    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(!tip->isVisible());
}

void tst_X11ToolTip::staysOnScreen_data()
{
    shot::scaledThemeRows("place", {"right edge", "left of the window"});
}

// A failure's reason under a long name, over a button at the screen's right
// edge, and over a picture at the left end of a window at the screen's left
// edge, where the tooltip centred over it would stand left of the window:
// each wraps to the screen and stays on it.
void tst_X11ToolTip::staysOnScreen()
{
    QFETCH(int, scale);
    QFETCH(bool, dark);
    QFETCH(QString, place);
    QString failure;
    if (!shot::atScale(scale, QDir::currentPath(), &failure)) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    const QRect area = screen->availableGeometry();
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget{background:%1}").arg(shot::pageColor(dark).name()));
    window.resize(300, 160);
    QWidget *target = nullptr;
    if (place == QLatin1String("right edge")) {
        window.move(area.right() + 1 - window.width(), area.top() + 40);
        target = new QPushButton(QStringLiteral("Retry"), &window);
        target->setGeometry(window.width() - 96, 100, 80, 32);
    } else {
        window.move(area.topLeft() + QPoint(0, 40));
        auto *picture = new QLabel(&window);
        picture->setPixmap(QPixmap::fromImage(
            shot::picture(QSize(72, 40), QColor(0, 120, 212), QColor(232, 17, 35), QPointF(36, 20), 14, 150)));
        picture->setGeometry(16, 100, 72, 40);
        target = picture;
    }
    target->setToolTip(
        QStringLiteral("A_recording_whose_name_has_no_blanks_at_all_and_is_far_too_long_for_its_card\n\n"
                       "\"A recording\" download failed: the downloader ended with status 1 and saved no "
                       "video. ERROR: The remote server returned an error: (404) Not Found. Check the address, the proxy "
                       "settings and the network, then start the download again."));
    target->setToolTipDuration(-1);
    auto *filter = new ToolTipFilter(target, 10);
    target->installEventFilter(filter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(target, &enter);
    QTRY_VERIFY(filter->toolTipWindow() && filter->toolTipWindow()->isVisible());
    ToolTip *tip = filter->toolTipWindow();
    QVERIFY(QTest::qWaitForWindowExposed(tip));
    QTRY_COMPARE(tip->windowOpacity(), 1.0);
    QVERIFY2(area.contains(tip->frameGeometry()), qPrintable(QDebug::toString(tip->frameGeometry())));
    QVERIFY(tip->label->text().count(QLatin1Char('\n')) > 2);

    const QString name = QStringLiteral("tool_tip_%1_%2")
                             .arg(place == QLatin1String("right edge") ? "right_edge" : "left_of_window")
                             .arg(scale);
    const QRect shown =
        window.frameGeometry().united(tip->frameGeometry()).adjusted(-8, -8, 8, 8).intersected(screen->geometry());
    QVERIFY(!shot::grabSaved(&window, name, dark, shown).isNull());
    setTheme(Theme::LIGHT);
}

void tst_X11ToolTip::goesWithAScroll_data()
{
    QTest::addColumn<QString>("scroll");
    // Shown: the user's wheel, or the program (the focus kept in sight), scrolls the page.
    QTest::newRow("wheel, shown") << "wheel";
    QTest::newRow("program, shown") << "program";
    // Still waiting for its delay when the wheel turns.
    QTest::newRow("wheel, waiting") << "wheel, waiting";
}

// A page scrolled under the still pointer takes its control's tooltip with
// it: none stays behind where the control was, nor comes for a control that
// has left the pointer.
void tst_X11ToolTip::goesWithAScroll()
{
    QFETCH(QString, scroll);
    QVERIFY(setTheme(Theme::LIGHT));
    QWidget window;
    window.resize(320, 240);
    auto *area = new ScrollArea(&window);
    area->setGeometry(window.rect());
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *button = new QPushButton(QStringLiteral("Retry"));
    layout->addSpacing(60);
    layout->addWidget(button);
    layout->addSpacing(600);
    area->setWidget(content);
    area->setWidgetResizable(true);
    button->setToolTip(QStringLiteral("Start the download again"));
    button->setToolTipDuration(-1);
    const bool waiting = scroll.endsWith(QLatin1String("waiting"));
    auto *filter = new ToolTipFilter(button, waiting ? 400 : 10);
    button->installEventFilter(filter);
    window.move(window.screen()->geometry().topLeft() + QPoint(100, 100));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint at = button->mapTo(&window, button->rect().center());
    QTest::mouseMove(window.windowHandle(), at + QPoint(0, 80));
    QTest::mouseMove(window.windowHandle(), at);
    QTRY_VERIFY(filter->toolTipWindow() && filter->isEnter);
    ToolTip *tip = filter->toolTipWindow();
    if (!waiting)
        QTRY_VERIFY(tip->isVisible());
    const int by = 120;
    if (scroll.startsWith(QLatin1String("wheel"))) {
        QWheelEvent wheel(QPointF(button->rect().center()), QPointF(button->mapToGlobal(button->rect().center())),
                          QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(button, &wheel);
        QTRY_VERIFY(area->verticalScrollBar()->value() > 0);
        area->verticalScrollBar()->setValue(by);
    } else {
        area->verticalScrollBar()->setValue(by);
    }
    QVERIFY(!QRect(button->mapTo(&window, QPoint()), button->size()).contains(at));
    QTRY_VERIFY(!tip->isVisible());
    // Nor does it come back once its delay is over.
    QVERIFY(!filter->timer->isActive());
    const QString name = QStringLiteral("tool_tip_after_scroll_%1").arg(QString(scroll).replace(QStringLiteral(", "), QStringLiteral("_")));
    // The screen around the window, where a tooltip left behind would stand.
    const QRect around = window.frameGeometry().adjusted(-20, -60, 20, 20).intersected(window.screen()->geometry());
    QVERIFY(!shot::grabSaved(&window, name, false, around).isNull());
}

QTEST_MAIN(tst_X11ToolTip)
#include "tst_x11_tool_tip.moc"
