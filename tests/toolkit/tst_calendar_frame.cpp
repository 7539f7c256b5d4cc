/*
 * Drives the frame shared by the calendar pages: its header buttons, title, layout and style
 * sheet, and the translations of the page texts. Most cases use the month page, since its title is
 * a plain year and the effect of a button can be read straight from it. The clock is pinned before
 * a frame is built, because the range of years and the starting page come from today's date. Pin
 * and theme are global and are undone after each case.
 */
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/date_time/date_time_clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace lumetta;

namespace {

// A month page that counts how often its title is refreshed.
class CountingMonthPage : public MonthCalendarView
{
public:
    using MonthCalendarView::MonthCalendarView;
    // Counts from the end of construction. While the base constructor runs, a virtual call reaches
    // the base version, so a title set there is not counted.
    int refreshes = 0;

protected:
    void _updateTitle() override
    {
        // Counts the call whether or not the text changes, then lets the real update run so the
        // title stays correct.
        ++refreshes;
        MonthCalendarView::_updateTitle();
    }
};

} // namespace

class tst_CalendarFrame : public QObject
{
    Q_OBJECT

private slots:
    // With today in 2025 the pages run from 1925 to 2125 and the month page opens on 2025. The
    // literals below depend on this.
    void init() { DateTimeClock::pin(QDateTime(QDate(2025, 6, 15), QTime(12, 0))); }
    void cleanup()
    {
        DateTimeClock::unpin();
        setTheme(Theme::LIGHT);
    }

    void geometry();
    void resetButtonNarrowsTitle();
    void buttonsEmit();
    void disabledTitleEmitsNothing();
    void withoutScrollView();
    void titleRefreshes_data();
    void titleRefreshes();
    void styleFollowsTheme_data();
    void styleFollowsTheme();
    void catalogues_data();
    void catalogues();
};

void tst_CalendarFrame::geometry()
{
    MonthCalendarView frame;
    QCOMPARE(frame.size(), QSize(kCalendarFrameWidth, kCalendarFrameHeight));
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget *button : {static_cast<QWidget *>(frame.resetButton), static_cast<QWidget *>(frame.upButton),
                            static_cast<QWidget *>(frame.downButton)})
        QCOMPARE(button->size(), QSize(32, 34));
    QCOMPARE(frame.titleButton->height(), 34);
    QCOMPARE(frame.titleButton->objectName(), QStringLiteral("titleButton"));
    QCOMPARE(frame.hBoxLayout->contentsMargins(), QMargins(9, 8, 9, 8));
    QCOMPARE(frame.hBoxLayout->spacing(), 7);
    // Compares addresses: the button has to refer to the shared icon object itself, not to an
    // equal copy.
    QCOMPARE(frame.upButton->storedIcon().sorvelIcon(), &SorvelIcon::CARE_UP_SOLID);
    QCOMPARE(frame.downButton->storedIcon().sorvelIcon(), &SorvelIcon::CARE_DOWN_SOLID);
    QCOMPARE(frame.resetButton->storedIcon().sorvelIcon(), &SorvelIcon::CANCEL);

    // The layout gives its children their final geometry when the frame is shown, so the positions
    // below are read after that.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The header is 50 px high; the scroll view takes the rest of the frame.
    QCOMPARE(frame.scrollView->geometry().top(), frame.contentsRect().top() + 50);
    QCOMPARE(frame.scrollView->geometry().bottom(), frame.contentsRect().bottom());
    // Cells per row as the page arithmetic counts them.
    QCOMPARE(frame.scrollView->viewport()->width() / kCalendarCellSize, 4);
}

void tst_CalendarFrame::resetButtonNarrowsTitle()
{
    MonthCalendarView frame;
    // Hidden from the start; and answered as not visible before the frame is shown.
    frame.setResetEnabled(true);
    // The answer follows actual visibility, and a child of a frame that is not shown is not
    // visible even after being enabled.
    QVERIFY(!frame.isResetEnabled());
    // Undoes the call above, so the frame opens without the button and the width taken below is
    // the full one.
    frame.setResetEnabled(false);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(!frame.isResetEnabled());
    QVERIFY(!frame.resetButton->isVisible());
    const int wide = frame.titleButton->width();

    frame.setResetEnabled(true);
    // The button takes 32 px and one more layout gap of 7 px, 39 in all. The retrying comparison
    // gives the layout time, since it reacts through a posted event.
    QTRY_COMPARE(frame.titleButton->width(), wide - 39);
    QVERIFY(frame.isResetEnabled());
    // Between the title and the up button.
    QCOMPARE(frame.resetButton->geometry().left(), frame.titleButton->geometry().right() + 1 + 7);
    // QRect::right() is left + width - 1, hence the + 1 before the gap of 7.
    QCOMPARE(frame.upButton->geometry().left(), frame.resetButton->geometry().right() + 1 + 7);

    frame.setResetEnabled(false);
    QTRY_COMPARE(frame.titleButton->width(), wide);
}

void tst_CalendarFrame::buttonsEmit()
{
    MonthCalendarView frame;
    frame.setResetEnabled(true);
    QSignalSpy titles(&frame, &CalendarViewBase::titleClicked);
    QSignalSpy resets(&frame, &CalendarViewBase::resetted);
    // click() works on a widget that was never shown, but does nothing on a disabled one.
    frame.titleButton->click();
    QCOMPARE(titles.count(), 1);
    frame.resetButton->click();
    QCOMPARE(resets.count(), 1);

    // From 2025 one page down gives 2026, and two pages up from there give 2024. The counts at the
    // end show that paging is reported neither as a title click nor as a reset.
    frame.downButton->click();
    QCOMPARE(frame.titleButton->text(), QStringLiteral("2026"));
    frame.upButton->click();
    frame.upButton->click();
    QCOMPARE(frame.titleButton->text(), QStringLiteral("2024"));
    QCOMPARE(titles.count(), 1);
    QCOMPARE(resets.count(), 1);
}

void tst_CalendarFrame::disabledTitleEmitsNothing()
{
    YearCalendarView frame;
    QVERIFY(!frame.titleButton->isEnabled());
    QSignalSpy titles(&frame, &CalendarViewBase::titleClicked);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Sends mouse events instead of calling click(), so the path a user takes is the one covered.
    // The frame is shown first so that the button has a real place on screen.
    QTest::mouseClick(frame.titleButton, Qt::LeftButton);
    QCOMPARE(titles.count(), 0);
}

void tst_CalendarFrame::withoutScrollView()
{
    // Before a page installs its view, the frame's operations do nothing.
    CalendarViewBase frame;
    QVERIFY(!frame.scrollView);
    frame.setDate(QDate(2030, 1, 1));
    frame.upButton->click();
    frame.downButton->click();
    // An invalid date is how the frame says it has no page. Callers have to check for it.
    QVERIFY(!frame.currentPageDate().isValid());
    QVERIFY(frame.titleButton->text().isEmpty());
}

void tst_CalendarFrame::titleRefreshes_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<int>("pageChanges");

    // An accepted page change refreshes through the signal and directly.
    QTest::newRow("accepted") << 2025 << true << 2 << 1;
    // A refused change still refreshes the title once, directly, and emits no pageChanged. 1925
    // and 2125 are the ends of the pinned range.
    QTest::newRow("up on the first page") << 1925 << true << 1 << 0;
    QTest::newRow("down on the last page") << 2125 << false << 1 << 0;
}

void tst_CalendarFrame::titleRefreshes()
{
    QFETCH(int, year);
    QFETCH(bool, up);
    QFETCH(int, refreshes);
    QFETCH(int, pageChanges);

    CountingMonthPage frame;
    frame.setDate(QDate(year, 5, 5));
    // The spy is attached after setDate and the counter is cleared below, so the jump to the
    // starting year is in neither count.
    QSignalSpy pages(frame.scrollView, &ScrollViewBase::pageChanged);
    frame.refreshes = 0;
    (up ? frame.upButton : frame.downButton)->click();
    QCOMPARE(frame.refreshes, refreshes);
    QCOMPARE(pages.count(), pageChanges);
}

void tst_CalendarFrame::styleFollowsTheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("border");

    QTest::newRow("light") << false << QColor(255, 255, 255) << "1px solid rgba(0, 0, 0, 0.1)";
    QTest::newRow("dark") << true << QColor(37, 37, 37) << "1px solid rgba(255, 255, 255, 0.1)";
}

void tst_CalendarFrame::styleFollowsTheme()
{
    QFETCH(bool, dark);
    QFETCH(QColor, background);
    QFETCH(QString, border);

    MonthCalendarView frame;
    // The frame already exists when the theme is set, so the dark row passes only if a living
    // frame restyles itself. setTheme has to succeed for the light row too, where the theme is
    // light already.
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    QVERIFY(frame.styleSheet().contains(border));
    QVERIFY(frame.styleSheet().contains(QStringLiteral("border-radius: 8px")));
    // grab() renders the frame without showing it.
    const QImage picture = frame.grab().toImage();
    // Inside the header margin, clear of the rounded corners and the buttons.
    QCOMPARE(picture.pixelColor(4, 25), background);
}

void tst_CalendarFrame::catalogues_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");

    QTest::newRow("day page, zh_CN") << "zh_CN" << "DayScrollView" << "Mo" << "一";
    QTest::newRow("day page, Sunday, zh_CN") << "zh_CN" << "DayScrollView" << "Su" << "日";
    QTest::newRow("fast day page, ru_RU") << "ru_RU" << "FastDayScrollView" << "Su" << "Вс";
    QTest::newRow("month page, zh_TW") << "zh_TW" << "MonthScrollView" << "Nov" << "十一月";
    QTest::newRow("fast month page, ru_RU") << "ru_RU" << "FastMonthScrollView" << "May" << "Май";
    QTest::newRow("picker, zh_HK") << "zh_HK" << "CalendarPicker" << "Pick a date" << "選擇日期";
    QTest::newRow("fast picker, zh_CN") << "zh_CN" << "FastCalendarPicker" << "Pick a date" << "选择日期";
    QTest::newRow("fast picker, ru_RU") << "ru_RU" << "FastCalendarPicker" << "Pick a date" << "Выберите дату";
    // With no entry found, translate() returns the source text, so "Mo" comes back unchanged.
    QTest::newRow("ar_AR keeps the source") << "ar_AR" << "FastDayScrollView" << "Mo" << "Mo";
}

void tst_CalendarFrame::catalogues()
{
    QFETCH(QString, locale);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, translation);

    // The braces matter: with parentheses this line would declare a function.
    SorvelTranslator translator{QLocale(locale)};
    QCoreApplication::installTranslator(&translator);
    // The context is the name of the view class, and the fast views have contexts of their own, so
    // a text shared by both needs an entry under each.
    QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(source)), translation);
    // Not reached when the comparison fails, as QCOMPARE returns; the destructor of QTranslator
    // then removes it from the application.
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(tst_CalendarFrame)
#include "tst_calendar_frame.moc"
