/*
 * Drives date and time pickers on a real X display and saves pictures of the closed pickers and of
 * two open panels. The date picker goes through a whole round: click, wait for the panel to
 * settle, turn the month by a wheel step, accept, and compare the cells. The twelve-hour picker is
 * then opened and cancelled, which must leave its time alone. Panels are read only after their
 * animations end, and the next one is opened only after the previous one is gone.
 */
#include "picker_probe.h"
#include "x11_shot.h"

#include <QPointer>
#include <QVBoxLayout>

#include "toolkit/components/date_time/date_picker.h"
#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/date_time/time_picker.h"

using namespace lumetta;

// The pickers in a real X window: a real click opens the panel over the
// picker, a wheel step turns a column, accept writes the cells. Saved for a look.
class tst_X11DateTimePicker : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        setTheme(Theme::LIGHT);
        // The pinned time lasts beyond the test function, so it is released here, which also
        // happens when a failed check returns early.
        DateTimeClock::unpin();
    }
    void pickAndLook_data() { shot::themeRows(); }
    void pickAndLook();
};

void tst_X11DateTimePicker::pickAndLook()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    // A fixed moment, 15 June 2025 at 09:05:07, so that what depends on this clock doesn't change
    // from run to run.
    DateTimeClock::pin(QDateTime(QDate(2025, 6, 15), QTime(9, 5, 7)));

    QWidget window;
    window.setObjectName("page");
    QVERIFY(shot::preparePage(&window, dark, "QWidget#page"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(40, 200, 40, 40);
    layout->setSpacing(16);
    auto *date = new DatePicker(&window);
    // (No CJK font here: the suffixed picker would show empty boxes.)
    auto *yearFirst = new DatePicker(&window, DatePicker::YYYY_MM_DD);
    auto *time = new TimePicker(&window);
    auto *amTime = new AMTimePicker(&window, true);
    for (QWidget *w : QList<QWidget *>{date, yearFirst, time, amTime})
        layout->addWidget(w, 0, Qt::AlignLeft);
    date->setDate(QDate(2024, 2, 29));
    yearFirst->setDate(QDate(2025, 11, 3));
    amTime->setTime(QTime(21, 5, 7));
    window.resize(480, 420);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!shot::grabSaved(&window, "date_time_pickers", dark).isNull());

    // A real click on the picker.
    QTest::mouseClick(date, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    // A guarded pointer, since the panel is destroyed after accept or cancel: it then turns null,
    // and the waits for !panel rely on that.
    QPointer<PickerPanel> panel = picker::openPanel(date);
    QVERIFY(panel);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QTRY_VERIFY(panel->ani->state() == QAbstractAnimation::Stopped);
    // The columns scroll on their own, apart from the panel's animation, so each one is waited for
    // before places and values are read.
    for (CycleListWidget *list : panel->listWidgets)
        QTRY_VERIFY(picker::atRest(list));

    // The view covers the picker, with the middle row over it.
    const QRect pickerRect(date->mapToGlobal(QPoint(0, 0)), date->size());
    const QRect viewRect(panel->view->mapToGlobal(QPoint(0, 0)), panel->view->size());
    QVERIFY(viewRect.contains(pickerRect.center()));
    const QRect band(panel->itemMaskWidget->mapToGlobal(QPoint(0, 0)), panel->itemMaskWidget->size());
    // With x taken from the band itself, only the height is tested: the picker's middle must lie
    // between the band's top and bottom.
    QVERIFY(band.contains(QPoint(band.center().x(), pickerRect.center().y())));
    QCOMPARE(panel->value(), QStringList({"February", "29", "2024"}));

    // One wheel step down on the month: March, day kept.
    CycleListWidget *month = panel->column(date->monthIndex);
    QTest::mouseMove(month, QPoint(month->width() / 2, 200));
    QTRY_VERIFY(month->upButton->isVisible());
    picker::wheel(month, true);
    QTRY_VERIFY(picker::atRest(month));
    QCOMPARE(panel->value(), QStringList({"March", "29", "2024"}));

    // Panel and picker together in global coordinates, widened by 20 px left and right, 12 above
    // and 24 below.
    const QRect area = viewRect.united(pickerRect).adjusted(-20, -12, 20, 24);
    QVERIFY(!shot::grabSaved(&window, "date_picker_panel", dark, area).isNull());

    // Created after the setDate call above, so the count of 1 belongs to the accept alone.
    QSignalSpy spy(date, &DatePickerBase::dateChanged);
    QTest::mouseClick(panel->yesButton, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(picker::cellTexts(*date), QStringList({"March", "29", "2024"}));
    QTRY_VERIFY_WITH_TIMEOUT(!panel, 5000);

    // The twelve-hour panel, with its AM/PM column, for a look.
    QTest::mouseClick(amTime, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    panel = picker::openPanel(amTime);
    QVERIFY(panel);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QTRY_VERIFY(panel->ani->state() == QAbstractAnimation::Stopped);
    // The 21:05:07 set above, split for the twelve-hour columns: 21 - 12 = 9, with PM.
    QCOMPARE(panel->value(), QStringList({"9", "05", "07", "PM"}));
    const QRect amRect(amTime->mapToGlobal(QPoint(0, 0)), amTime->size());
    const QRect amView(panel->view->mapToGlobal(QPoint(0, 0)), panel->view->size());
    QVERIFY(!shot::grabSaved(&window, "time_picker_panel", dark, amView.united(amRect).adjusted(-20, -12, 20, 24))
                 .isNull());
    QTest::mouseClick(panel->cancelButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!panel, 5000);
    QCOMPARE(amTime->getTime(), QTime(21, 5, 7));
}

QTEST_MAIN(tst_X11DateTimePicker)
#include "tst_x11_date_time_picker.moc"
