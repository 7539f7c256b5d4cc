#include "x11_gallery.h"

#include "toolkit/components/widgets/spin_box.h"
#include "xdotool.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

// The window shown and active with the focus in `first`, a plain field: a
// compact box opens at every focus-in.
bool showWithFocusIn(QWidget *window, QWidget *first)
{
    first->setFocus();
    window->move(60, 60);
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) && QTest::qWaitFor([first] { return first->hasFocus(); });
}

// Runs `act` once, at the first expose of the window it watches.
class AtFirstExpose : public QObject
{
public:
    AtFirstExpose(QWindow *window, std::function<void()> act) : m_act(std::move(act)) { window->installEventFilter(this); }
    bool done() const { return !m_act; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (m_act && e->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            std::exchange(m_act, {})();
        return false;
    }

private:
    std::function<void()> m_act;
};

} // namespace

class tst_X11SpinBox : public QObject
{
    Q_OBJECT

private slots:
    void clickOpensAndOutsideCloses_data();
    void clickOpensAndOutsideCloses();
    void clickIntoAnotherBoxTakesFocus_data();
    void clickIntoAnotherBoxTakesFocus();
    void closedFlyoutLeavesKeyboardToWindow_data();
    void closedFlyoutLeavesKeyboardToWindow();
};

void tst_X11SpinBox::clickOpensAndOutsideCloses_data()
{
    gallery::addThemeRows();
}

void tst_X11SpinBox::clickOpensAndOutsideCloses()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    gallery::ThemedWindow window(dark);
    auto *form = new QFormLayout(&window);
    form->setContentsMargins(24, 80, 24, 24);
    form->setSpacing(12);
    auto *threads = new CompactSpinBox(&window);
    threads->setRange(1, 1000);
    threads->setValue(32);
    threads->setFixedWidth(200);
    auto *timeout = new SpinBox(&window);
    timeout->setRange(5, 100000);
    timeout->setValue(100);
    timeout->setFixedWidth(200);
    auto *ratio = new DoubleSpinBox(&window);
    ratio->setValue(1.5);
    ratio->setFixedWidth(200);
    auto *readOnly = new CompactTimeEdit(&window);
    readOnly->setReadOnly(true);
    readOnly->setFixedWidth(200);
    auto *date = new DateEdit(&window);
    date->setDate(QDate(2024, 5, 17));
    date->setFixedWidth(200);
    date->setEnabled(false);
    auto *name = new QLineEdit(QStringLiteral("video"), &window);
    form->addRow(QStringLiteral("File name"), name);
    form->addRow(QStringLiteral("Threads"), threads);
    form->addRow(QStringLiteral("Time-out"), timeout);
    form->addRow(QStringLiteral("Ratio"), ratio);
    form->addRow(QStringLiteral("Read-only"), readOnly);
    form->addRow(QStringLiteral("Disabled"), date);
    QVERIFY(showWithFocusIn(&window, name));
    QVERIFY(!threads->spinFlyout->isVisible());

    // Clicks go through the window system, as a user's do.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      threads->compactSpinButton->mapTo(&window, QPoint(13, 16)));
    Flyout *flyout = threads->spinFlyout;
    QTRY_VERIFY(flyout->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(flyout));
    QTRY_COMPARE_WITH_TIMEOUT(flyout->windowOpacity(), 1.0, 5000);
    // Above the button: the up button sits over the field's top edge.
    const QPoint upTop = flyout->view->mapToGlobal(threads->spinFlyoutView->upButton->geometry().topLeft());
    QVERIFY(upTop.y() < threads->mapToGlobal(QPoint(0, 0)).y());
    QVERIFY(qAbs(flyout->x() - threads->compactSpinButton->mapToGlobal(QPoint(-12, 0)).x()) <= 1);

    // Pointed at from elsewhere: the button that opened under the pointer
    // with the flyout takes no press until the pointer goes to it.
    QTest::mouseMove(flyout->windowHandle(), threads->spinFlyoutView->downButton->mapTo(flyout, QPoint(18, 18)));
    QTest::mouseMove(flyout->windowHandle(), threads->spinFlyoutView->upButton->mapTo(flyout, QPoint(18, 18)));
    QTest::mouseClick(flyout->windowHandle(), Qt::LeftButton, {},
                      threads->spinFlyoutView->upButton->mapTo(flyout, QPoint(18, 18)));
    QTRY_COMPARE(threads->value(), 33);

    const QRect area = window.frameGeometry().united(flyout->frameGeometry());
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                  area.height()).toImage(),
                              !shot.isNull()),
                             5000);
    QVERIFY(shot.save(dark ? QStringLiteral("spin_box_dark.png") : QStringLiteral("spin_box_light.png")));

    // A click outside closes the flyout, and the focus coming back does not reopen it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(window.width() - 10, window.height() - 10));
    QTRY_VERIFY(!flyout->isVisible());
    QTest::qWait(100);
    QVERIFY(!flyout->isVisible());
    QCOMPARE(threads->findChildren<Flyout *>().size(), 1);
}

void tst_X11SpinBox::clickIntoAnotherBoxTakesFocus_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("compact to compact") << "compact" << "compact";
    QTest::newRow("compact to inline") << "compact" << "inline";
    QTest::newRow("compact to a plain field") << "compact" << "field";
    QTest::newRow("inline to compact") << "inline" << "compact";
}

// After typing in one box, the first click into another's text moves the
// focus there, and the digits typed next go into that one, as on the home
// page's Timeout and Retry boxes.
void tst_X11SpinBox::clickIntoAnotherBoxTakesFocus()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    gallery::ThemedWindow window(false);
    auto *form = new QFormLayout(&window);
    form->setContentsMargins(24, 80, 24, 80);
    form->setSpacing(12);
    const auto make = [&](const QString &kind) -> QSpinBox * {
        QSpinBox *box = kind == QLatin1String("inline") ? static_cast<QSpinBox *>(new SpinBox(&window))
                                                         : static_cast<QSpinBox *>(new CompactSpinBox(&window));
        box->setRange(0, 100000);
        box->setValue(10);
        box->setFixedWidth(200);
        return box;
    };
    auto *name = new QLineEdit(QStringLiteral("video"), &window);
    QSpinBox *first = make(from);
    QSpinBox *second = make(to);
    form->addRow(QStringLiteral("File name"), name);
    form->addRow(QStringLiteral("Timeout"), first);
    form->addRow(QStringLiteral("Retry"), second);
    QVERIFY(showWithFocusIn(&window, name));

    // Clicks go through the window system, as a user's do.
    const auto click = [&](QWidget *widget, const QPoint &at) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&window, at));
    };
    const auto flyoutOf = [](QSpinBox *box) -> Flyout * {
        auto *compact = qobject_cast<CompactSpinBox *>(box);
        return compact ? compact->spinFlyout : nullptr;
    };
    click(first, QPoint(20, first->height() / 2));
    QTRY_VERIFY(first->hasFocus());
    if (Flyout *flyout = flyoutOf(first))
        QTRY_VERIFY(flyout->isVisible());
    // Typed into the window, as a user's keys come: an open pop-up hands them on.
    const auto type = [&](const QString &digits) {
        QTest::keyClick(window.windowHandle(), Qt::Key_End);
        for (const QChar digit : digits)
            QTest::keyClick(window.windowHandle(), Qt::Key(Qt::Key_0 + digit.digitValue()), {}, -1);
    };
    type(QStringLiteral("5"));
    QCOMPARE(first->text(), QStringLiteral("105"));

    if (to == QLatin1String("field")) {
        click(name, QPoint(20, name->height() / 2));
        QTRY_VERIFY(name->hasFocus());
    } else {
        click(second, QPoint(20, second->height() / 2));
        QTRY_VERIFY(second->hasFocus());
        if (Flyout *flyout = flyoutOf(second))
            QTRY_VERIFY(flyout->isVisible());
    }
    if (Flyout *flyout = flyoutOf(first))
        QVERIFY(!flyout->isVisible());
    type(QStringLiteral("7"));
    if (to == QLatin1String("field")) {
        QCOMPARE(name->text(), QStringLiteral("video7"));
        QCOMPARE(first->text(), QStringLiteral("105"));
    } else {
        QCOMPARE(first->text(), QStringLiteral("105"));
        QCOMPARE(second->text(), QStringLiteral("107"));
    }
}

void tst_X11SpinBox::closedFlyoutLeavesKeyboardToWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("asItShows");
    QTest::addColumn<bool>("typedIntoNext");
    QTest::newRow("Tab as it shows") << int(Qt::Key_Tab) << true << true;
    QTest::newRow("Escape as it shows") << int(Qt::Key_Escape) << true << false;
    QTest::newRow("Tab once it has the keys") << int(Qt::Key_Tab) << false << true;
    QTest::newRow("Escape once it has the keys") << int(Qt::Key_Escape) << false << false;
}

// A flyout opened by the focus and closed by a key, even before the window
// system gave it the keyboard, leaves the keyboard to its window: the digit
// typed next reaches the field with the focus.
void tst_X11SpinBox::closedFlyoutLeavesKeyboardToWindow()
{
    QFETCH(int, key);
    QFETCH(bool, asItShows);
    QFETCH(bool, typedIntoNext);
    gallery::ThemedWindow window(false);
    auto *form = new QFormLayout(&window);
    form->setContentsMargins(24, 80, 24, 80);
    auto *name = new QLineEdit(QStringLiteral("video"), &window);
    auto *box = new CompactSpinBox(&window);
    box->setRange(0, 100000);
    box->setValue(32);
    box->setFixedWidth(200);
    auto *next = new QLineEdit(QStringLiteral("clip"), &window);
    form->addRow(QStringLiteral("File name"), name);
    form->addRow(QStringLiteral("Threads"), box);
    form->addRow(QStringLiteral("Folder"), next);
    QVERIFY(showWithFocusIn(&window, name));
    QCursor::setPos(window.geometry().bottomRight() + QPoint(40, 40));

    Flyout *flyout = box->spinFlyout;
    flyout->winId();
    // Pressed on the flyout's window, as a key comes to an open pop-up.
    const auto press = [flyout, key] { QTest::keyClick(flyout->windowHandle(), Qt::Key(key)); };
    AtFirstExpose early(flyout->windowHandle(), asItShows ? std::function<void()>(press) : std::function<void()>());
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(flyout->isVisible());
    if (asItShows) {
        QTRY_VERIFY(early.done());
    } else {
        QTRY_COMPARE(x11::keyboardWindow(), QString::number(flyout->winId()));
        press();
    }
    QTRY_VERIFY(!flyout->isVisible());
    QTRY_VERIFY((typedIntoNext ? static_cast<QWidget *>(next) : box)->hasFocus());

    QTRY_COMPARE(x11::keyboardWindow(), QString::number(window.winId()));
    x11::xdotool({QStringLiteral("type"), QStringLiteral("7")});
    if (typedIntoNext) {
        QTRY_VERIFY(next->text().contains(QLatin1Char('7')));
        QCOMPARE(box->value(), 32);
    } else {
        QTRY_VERIFY(box->text().contains(QLatin1Char('7')));
        QCOMPARE(next->text(), QStringLiteral("clip"));
    }
    QVERIFY(!flyout->isVisible());
}

QTEST_MAIN(tst_X11SpinBox)
#include "tst_x11_spin_box.moc"
