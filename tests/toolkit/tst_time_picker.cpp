/*
 * Drives the 24-hour and 12-hour time pickers as a user would: show one in a window, click it to
 * open its panel, turn the columns to texts, then accept, cancel or reset. The tests read back the
 * stored time, the cell texts and the timeChanged count. Accepting emits once if the time differs
 * from the stored one, while setTime() and reset are silent. The formatters, which turn hours and
 * minutes into column texts, are also tested alone. Tests that depend on the current time pin the
 * shared clock before the panel opens.
 */
#include "picker_probe.h"

#include <QSignalSpy>

#include "toolkit/common/translator.h"
#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/date_time/time_picker.h"

using namespace lumetta;

namespace {

// Turns the picker's panel to the texts and accepts it.
void confirm(TimePickerBase *picker, const QStringList &texts)
{
    PickerPanel *panel = picker::click(picker);
    // A failing check leaves only this helper: the failure is recorded, but the calling test runs
    // on.
    QVERIFY(panel);
    panel->setValue(texts);
    // Reading the texts back catches one that a column does not hold before a wrong time is
    // accepted.
    QCOMPARE(panel->value(), texts);
    panel->yesButton->click();
}

QStringList visibleTexts(const PickerBase &picker)
{
    QStringList list;
    for (PickerColumnButton *cell : picker.columns) {
        // isHidden() reports an explicit hide, so this also works before the window is shown.
        // Hidden cells stay in columns: a 24-hour picker without seconds has three cells but
        // yields two texts, just as many as its panel has columns.
        if (!cell->isHidden())
            list << cell->text();
    }
    return list;
}

QList<int> widths(const PickerBase &picker)
{
    QList<int> list;
    for (PickerColumnButton *cell : picker.columns)
        list << cell->width();
    return list;
}

template <class Picker>
struct Shown
{
    explicit Shown(bool seconds = false) : picker(new Picker(&window, seconds))
    {
        window.resize(500, 120);
        window.move(100, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Must stay declared before picker: members are initialised in this order, and the picker
    // receives the window as its parent. The parent also deletes it, which is why a plain pointer
    // is enough.
    QWidget window;
    Picker *picker;
};

} // namespace

class tst_TimePicker : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, a failed one included, so a
    // pinned time cannot reach the next.
    void cleanup() { DateTimeClock::unpin(); }

    void minuteFormatter_data();
    void minuteFormatter();
    void hourFormatter_data();
    void hourFormatter();
    void ampmFormatter_data();
    void ampmFormatter();

    void columns_data();
    void columns();
    void setTime_data();
    void setTime();
    void invalidTimeIgnored_data();
    void invalidTimeIgnored();
    void panelOpensOnNow_data();
    void panelOpensOnNow();
    void confirm24_data();
    void confirm24();
    void secondsShownLater();
    void resetKeepsTime();

    void amSetTime_data();
    void amSetTime();
    void amConfirm_data();
    void amConfirm();
    void amPanelOpensOnNow_data();
    void amPanelOpensOnNow();
    void amColumnsWrapAndStop();
    void translatedAmPm();
};

void tst_TimePicker::minuteFormatter_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << QVariant(0) << "00";
    QTest::newRow("5") << QVariant(5) << "05";
    QTest::newRow("59") << QVariant(59) << "59";
    // Two digits are a minimum width, not a limit: 100 is not cut.
    QTest::newRow("100") << QVariant(100) << "100";
    QTest::newRow("text 05") << QVariant("05") << "05";
}

void tst_TimePicker::minuteFormatter()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    MiniuteFormatter f;
    QCOMPARE(f.encode(value), std::optional<QString>(text));
    // Decoding gives a number, so the leading zero is gone: "07" becomes 7.
    QCOMPARE(f.decode(QStringLiteral("07")), std::optional<QVariant>(7));
}

void tst_TimePicker::hourFormatter_data()
{
    QTest::addColumn<QVariant>("hour");
    QTest::addColumn<QString>("text"); // null: fails
    // The 12-hour text is the hour modulo 12, with 0 written as 12: 0 gives 12, 13 gives 1 and 23
    // gives 11.
    QTest::newRow("midnight") << QVariant(0) << "12";
    QTest::newRow("1") << QVariant(1) << "1";
    QTest::newRow("11") << QVariant(11) << "11";
    QTest::newRow("noon") << QVariant(12) << "12";
    QTest::newRow("13") << QVariant(13) << "1";
    QTest::newRow("23") << QVariant(23) << "11";
    QTest::newRow("text") << QVariant("7") << "7";
    QTest::newRow("no number") << QVariant("seven") << QString();
}

void tst_TimePicker::hourFormatter()
{
    QFETCH(QVariant, hour);
    QFETCH(QString, text);
    AMHourFormatter f;
    const std::optional<QString> got = f.encode(hour);
    // A null text stands for a failed encode, so the test is isNull() and not isEmpty().
    QCOMPARE(got.has_value(), !text.isNull());
    if (got)
        QCOMPARE(*got, text);
    // Decoding keeps 12 as 12. The hour column alone cannot tell midnight from noon; the picker
    // settles that with the AM/PM column, as amConfirm() shows.
    QCOMPARE(f.decode(QStringLiteral("12")), std::optional<QVariant>(12));
}

void tst_TimePicker::ampmFormatter_data()
{
    QTest::addColumn<QVariant>("hour");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << QVariant(0) << "AM";
    QTest::newRow("11") << QVariant(11) << "AM";
    // The switch falls between 11 and 12, so noon is already PM.
    QTest::newRow("12") << QVariant(12) << "PM";
    QTest::newRow("23") << QVariant(23) << "PM";
    // Besides hours the formatter gets its own column entries, which must come out unchanged.
    QTest::newRow("text AM") << QVariant("AM") << "AM";
    QTest::newRow("text PM") << QVariant("PM") << "PM";
    QTest::newRow("empty") << QVariant("") << "";
    // A number below 0 is no hour of the morning; it is written out as it is.
    QTest::newRow("negative") << QVariant(-1) << "-1";
}

void tst_TimePicker::ampmFormatter()
{
    QFETCH(QVariant, hour);
    QFETCH(QString, text);
    AMPMFormatter f;
    QCOMPARE(f.encode(hour), std::optional<QString>(text));
    // The half of the day stays text, since it makes an hour only together with the hour column.
    QCOMPARE(f.decode(QStringLiteral("PM")), std::optional<QVariant>(QStringLiteral("PM")));
}

void tst_TimePicker::columns_data()
{
    QTest::addColumn<bool>("twelve");
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("shownWidth");
    const QStringList t24{"hour", "minute", "second"};
    const QStringList t12{"hour", "minute", "second", "AM"};
    // The hidden seconds cell is resized with the others. Two visible cells of 120 and three of 80
    // both make 240, so showing the seconds does not widen a 24-hour picker; the 12-hour one keeps
    // 80 a cell and grows from 240 to 320.
    QTest::newRow("24 hours") << false << false << t24 << QList<int>{120, 120, 120} << 240;
    QTest::newRow("24 hours, seconds") << false << true << t24 << QList<int>{80, 80, 80} << 240;
    QTest::newRow("12 hours") << true << false << t12 << QList<int>{80, 80, 80, 80} << 240;
    QTest::newRow("12 hours, seconds") << true << true << t12 << QList<int>{80, 80, 80, 80} << 320;
}

void tst_TimePicker::columns()
{
    QFETCH(bool, twelve);
    QFETCH(bool, seconds);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, widths);
    QFETCH(int, shownWidth);
    QWidget window;
    // The cast is needed because the two branches of the conditional must share one pointer type.
    // The window owns whichever picker is made.
    TimePickerBase *p = twelve ? static_cast<TimePickerBase *>(new AMTimePicker(&window, seconds))
                               : new TimePicker(&window, seconds);
    QCOMPARE(picker::cellTexts(*p), titles);
    // The fetched local of the same name hides the helper, so the call needs the leading colons.
    QCOMPARE(::widths(*p), widths);
    // The seconds cell has index 2 in both pickers; AM/PM comes after it.
    QCOMPARE(p->columns[2]->isHidden(), !seconds);
    QCOMPARE(p->isSecondVisible(), seconds);
    QCOMPARE(p->property("secondVisible").toBool(), seconds);
    QVERIFY(p->getTime().isNull());
    for (PickerColumnButton *cell : p->columns)
        QCOMPARE(cell->align(), Qt::Alignment(Qt::AlignCenter));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The layout may settle only after further events, hence the retry.
    QTRY_COMPARE(p->width(), shownWidth);
}

void tst_TimePicker::setTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QStringList>("cells");
    // Hours are not padded, minutes and seconds are. The seconds cell is filled although this
    // picker hides it, because cellTexts() is compared with three texts here.
    QTest::newRow("morning") << QTime(7, 5, 9) << QStringList{"7", "05", "09"};
    QTest::newRow("midnight") << QTime(0, 0) << QStringList{"0", "00", "00"};
    QTest::newRow("evening") << QTime(23, 59, 59) << QStringList{"23", "59", "59"};
}

void tst_TimePicker::setTime()
{
    QFETCH(QTime, time);
    QFETCH(QStringList, cells);
    TimePicker p;
    QSignalSpy spy(&p, &TimePickerBase::timeChanged);
    p.setTime(time);
    QCOMPARE(p.getTime(), time);
    QCOMPARE(picker::cellTexts(p), cells);
    p.setProperty("time", QTime(1, 2, 3));
    QCOMPARE(p.getTime(), QTime(1, 2, 3));
    // Neither setTime() nor the property announces a change; the signal belongs to accepted
    // panels.
    QCOMPARE(spy.count(), 0);
}

void tst_TimePicker::invalidTimeIgnored_data()
{
    QTest::addColumn<QTime>("time");
    QTest::newRow("null") << QTime();
    // QTime refuses hour 25 and yields an invalid time, so both rows must be turned away alike.
    QTest::newRow("hour 25") << QTime(25, 0);
}

void tst_TimePicker::invalidTimeIgnored()
{
    QFETCH(QTime, time);
    TimePicker p;
    AMTimePicker am;
    p.setTime(time);
    am.setTime(time);
    QVERIFY(p.getTime().isNull());
    QCOMPARE(picker::cellTexts(p), QStringList({"hour", "minute", "second"}));
    QCOMPARE(picker::cellTexts(am), QStringList({"hour", "minute", "second", "AM"}));

    // An invalid time does not clear the picker either: 8:30 stays, in the time and in the cells.
    p.setTime(QTime(8, 30));
    p.setTime(time);
    p.setProperty("time", time);
    QCOMPARE(p.getTime(), QTime(8, 30));
    QCOMPARE(picker::cellTexts(p), QStringList({"8", "30", "00"}));
}

void tst_TimePicker::panelOpensOnNow_data()
{
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("seconds hidden") << false << QStringList{"9", "05"};
    QTest::newRow("seconds shown") << true << QStringList{"9", "05", "07"};
}

void tst_TimePicker::panelOpensOnNow()
{
    QFETCH(bool, seconds);
    QFETCH(QStringList, texts);
    ScopedClockPin pin(QDate(2024, 5, 1), QTime(9, 5, 7));
    Shown<TimePicker> s(seconds);
    PickerPanel *panel = picker::click(s.picker);
    QVERIFY(panel);
    // With no time stored the columns start at the pinned clock, 9:05:07, and the seconds appear
    // only if their column exists.
    QCOMPARE(panel->value(), texts);
    panel->cancelButton->click();

    // A stored time opens the panel on the cells.
    s.picker->setTime(QTime(18, 40, 2));
    panel = picker::click(s.picker);
    QCOMPARE(panel->value(), seconds ? QStringList({"18", "40", "02"}) : QStringList({"18", "40"}));
}

void tst_TimePicker::confirm24_data()
{
    QTest::addColumn<QTime>("stored"); // null: none
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QTime>("result");
    QTest::addColumn<int>("emitted");
    QTest::newRow("first time") << QTime() << false << QStringList{"6", "15"} << QTime(6, 15) << 1;
    QTest::newRow("same time") << QTime(6, 15) << false << QStringList{"6", "15"} << QTime(6, 15) << 0;
    // The user changes nothing here, yet it counts as a change: without a seconds column the
    // accepted time is 14:30:00, which differs from the stored 14:30:45.
    QTest::newRow("seconds hidden drop stored seconds")
        << QTime(14, 30, 45) << false << QStringList{"14", "30"} << QTime(14, 30) << 1;
    QTest::newRow("seconds shown") << QTime(14, 30, 45) << true << QStringList{"14", "30", "46"}
                                   << QTime(14, 30, 46) << 1;
}

void tst_TimePicker::confirm24()
{
    QFETCH(QTime, stored);
    QFETCH(bool, seconds);
    QFETCH(QStringList, texts);
    QFETCH(QTime, result);
    QFETCH(int, emitted);
    Shown<TimePicker> s(seconds);
    // A null time is ignored, so the "first time" row really starts without one.
    s.picker->setTime(stored);
    QSignalSpy spy(s.picker, &TimePickerBase::timeChanged);
    confirm(s.picker, texts);
    QCOMPARE(s.picker->getTime(), result);
    QCOMPARE(spy.count(), emitted);
    if (emitted)
        QCOMPARE(spy.at(0).at(0).toTime(), result);
    QCOMPARE(visibleTexts(*s.picker), texts);
}

void tst_TimePicker::secondsShownLater()
{
    Shown<TimePicker> s;
    s.picker->setSecondVisible(true);
    // No time yet: the third cell shows its title.
    QCOMPARE(visibleTexts(*s.picker), QStringList({"hour", "minute", "second"}));
    s.picker->setSecondVisible(false);

    s.picker->setTime(QTime(10, 11, 12));
    confirm(s.picker, {"10", "20"});
    s.picker->setSecondVisible(true);
    // Accepting with seconds hidden replaced the stored 12 by 0, so the cell that appears reads 00
    // and not 12.
    QCOMPARE(visibleTexts(*s.picker), QStringList({"10", "20", "00"}));
    QCOMPARE(widths(*s.picker), QList<int>({80, 80, 80}));
    s.picker->setSecondVisible(false);
    QVERIFY(s.picker->columns[2]->isHidden());
    QCOMPARE(widths(*s.picker), QList<int>({120, 120, 120}));
}

void tst_TimePicker::resetKeepsTime()
{
    ScopedClockPin pin(QDate(2024, 5, 1), QTime(3, 4, 5));
    Shown<AMTimePicker> s;
    s.picker->setResetEnabled(true);
    s.picker->setTime(QTime(16, 45));
    QSignalSpy spy(s.picker, &TimePickerBase::timeChanged);
    PickerPanel *panel = picker::click(s.picker);
    panel->resetButton->click();
    // Reset puts the titles back into the cells but leaves the stored time alone, so cells and
    // getTime() disagree until a panel is accepted.
    QCOMPARE(visibleTexts(*s.picker), QStringList({"hour", "minute", "AM"}));
    QCOMPARE(s.picker->getTime(), QTime(16, 45));

    // The next panel opens on now; accepting the kept time again is silent.
    panel = picker::click(s.picker);
    QCOMPARE(panel->value(), QStringList({"3", "04", "AM"}));
    panel->cancelButton->click();
    // 4:45 PM is 16:45, equal to the kept time: no signal, but the cells must be filled again.
    confirm(s.picker, {"4", "45", "PM"});
    QCOMPARE(spy.count(), 0);
    QCOMPARE(visibleTexts(*s.picker), QStringList({"4", "45", "PM"}));
}

void tst_TimePicker::amSetTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QStringList>("cells");
    // Midnight's hour 0 shows as 12 with AM, noon's 12 as 12 with PM; getTime() must still return
    // the 24-hour value.
    QTest::newRow("after midnight") << QTime(0, 5, 9) << QStringList{"12", "05", "09", "AM"};
    QTest::newRow("noon") << QTime(12, 0) << QStringList{"12", "00", "00", "PM"};
    QTest::newRow("last second") << QTime(23, 59, 59) << QStringList{"11", "59", "59", "PM"};
    QTest::newRow("before noon") << QTime(11, 1, 2) << QStringList{"11", "01", "02", "AM"};
}

void tst_TimePicker::amSetTime()
{
    QFETCH(QTime, time);
    QFETCH(QStringList, cells);
    AMTimePicker p(nullptr, true);
    QSignalSpy spy(&p, &TimePickerBase::timeChanged);
    p.setTime(time);
    QCOMPARE(picker::cellTexts(p), cells);
    QCOMPARE(p.getTime(), time);
    QCOMPARE(p.property("time").toTime(), time);
    QCOMPARE(spy.count(), 0);
}

void tst_TimePicker::amConfirm_data()
{
    QTest::addColumn<QTime>("stored");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QTime>("result");
    QTest::addColumn<int>("emitted");
    // Turning back to 24 hours has two special cases: 12 AM becomes 0, and 12 PM stays 12. Other
    // PM hours gain 12, so 1 PM is 13 and 11 PM is 23.
    QTest::newRow("12 AM") << QTime() << QStringList{"12", "00", "AM"} << QTime(0, 0) << 1;
    QTest::newRow("12 PM") << QTime() << QStringList{"12", "30", "PM"} << QTime(12, 30) << 1;
    QTest::newRow("1 PM") << QTime() << QStringList{"1", "00", "PM"} << QTime(13, 0) << 1;
    QTest::newRow("11 PM") << QTime() << QStringList{"11", "59", "PM"} << QTime(23, 59) << 1;
    QTest::newRow("same time") << QTime(9, 10) << QStringList{"9", "10", "AM"} << QTime(9, 10) << 0;
    // 2:30 PM is read as 14:30:00, which differs from 14:30:45, so the signal fires.
    QTest::newRow("seconds differ") << QTime(14, 30, 45) << QStringList{"2", "30", "PM"} << QTime(14, 30) << 1;
    QTest::newRow("with seconds") << QTime() << QStringList{"2", "30", "15", "PM"} << QTime(14, 30, 15) << 1;
}

void tst_TimePicker::amConfirm()
{
    QFETCH(QTime, stored);
    QFETCH(QStringList, texts);
    QFETCH(QTime, result);
    QFETCH(int, emitted);
    // The length of the row's list picks the picker: four texts mean hour, minute, second and
    // AM/PM, three mean no seconds.
    Shown<AMTimePicker> s(texts.size() == 4);
    s.picker->setTime(stored);
    QSignalSpy spy(s.picker, &TimePickerBase::timeChanged);
    confirm(s.picker, texts);
    QCOMPARE(s.picker->getTime(), result);
    QCOMPARE(spy.count(), emitted);
    if (emitted)
        QCOMPARE(spy.at(0).at(0).toTime(), result);
    QCOMPARE(visibleTexts(*s.picker), texts);
}

void tst_TimePicker::amPanelOpensOnNow_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("evening") << QTime(21, 5, 7) << true << QStringList{"9", "05", "07", "PM"};
    QTest::newRow("after midnight") << QTime(0, 30) << false << QStringList{"12", "30", "AM"};
}

void tst_TimePicker::amPanelOpensOnNow()
{
    QFETCH(QTime, now);
    QFETCH(bool, seconds);
    QFETCH(QStringList, texts);
    // Pinned before the click, because the panel takes its starting texts from the clock when
    // nothing is stored.
    ScopedClockPin pin(QDate(2024, 5, 1), now);
    Shown<AMTimePicker> s(seconds);
    PickerPanel *panel = picker::click(s.picker);
    QVERIFY(panel);
    QCOMPARE(panel->value(), texts);
}

void tst_TimePicker::amColumnsWrapAndStop()
{
    Shown<AMTimePicker> s;
    s.picker->setTime(QTime(1, 0));
    PickerPanel *panel = picker::click(s.picker);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    CycleListWidget *hours = panel->column(0);
    // The panel has no column for hidden seconds, so AM/PM is at index 2 here, though it is at
    // index 3 among the picker's cells.
    CycleListWidget *ampm = panel->column(2);
    QVERIFY(hours->isCycle && !ampm->isCycle);

    // One step back from 1 wraps round to 12, and one step forward returns to 1.
    picker::wheel(hours, false);
    QCOMPARE(picker::current(hours), QStringLiteral("12"));
    // Wait for the scroll to end, so that the next turn starts from a settled entry.
    QTRY_VERIFY(picker::atRest(hours));
    picker::wheel(hours, true);
    QCOMPARE(picker::current(hours), QStringLiteral("1"));

    // AM is the first entry, and a step back must stay on it instead of wrapping to PM.
    picker::wheel(ampm, false);
    QCOMPARE(picker::current(ampm), QStringLiteral("AM"));
    picker::wheel(ampm, true);
    QTRY_VERIFY(picker::atRest(ampm));
    // The first step forward reached PM, the last entry; this second one must leave it there.
    picker::wheel(ampm, true);
    QCOMPARE(picker::current(ampm), QStringLiteral("PM"));
}

void tst_TimePicker::translatedAmPm()
{
    SorvelTranslator translator(QLocale(QStringLiteral("zh_CN")));
    // Installed before any picker is made, so that titles and AM/PM texts are looked up in Chinese
    // from the start. The inner block ends the pickers before the translator is removed.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    {
        Shown<AMTimePicker> s;
        QCOMPARE(picker::cellTexts(*s.picker), QStringList({"时", "分", "秒", "上午"}));
        QCOMPARE(AMPMFormatter().AM, QStringLiteral("上午"));
        // The formatter's text must select the picker's entry.
        s.picker->setTime(QTime(15, 20));
        QSignalSpy spy(s.picker, &TimePickerBase::timeChanged);
        // 3:20 with the morning text must be read as 3:20, not 15:20. It differs from the stored
        // afternoon time, so one signal follows.
        confirm(s.picker, {"3", "20", "上午"});
        QCOMPARE(s.picker->getTime(), QTime(3, 20));
        QCOMPARE(spy.count(), 1);

        TimePicker p24;
        QCOMPARE(picker::cellTexts(p24), QStringList({"时", "分", "秒"}));
    }
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(tst_TimePicker)
#include "tst_time_picker.moc"
