#include "toolkit/common/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

using namespace lumetta;

// The tooltip as a real X window: it must not take the focus from the field
// being typed in, and it shows no frame.
class tst_X11ToolTip : public QObject
{
    Q_OBJECT

private slots:
    void showsWithoutTakingFocus();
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

QTEST_MAIN(tst_X11ToolTip)
#include "tst_x11_tool_tip.moc"
