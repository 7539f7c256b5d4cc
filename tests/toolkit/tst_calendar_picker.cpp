/*
 * Checks a date picker button and its fast variant from the outside: text, properties, glyph
 * opacity and signals first, then the pop-ups they open. Tests that need a pop-up build a Window,
 * click its picker and look the result up among the window's direct children, then drive that
 * pop-up by emitting its signals or clicking its buttons. The clock is pinned and the locale set
 * before every test, so titles and months come out the same on any machine. Pop-ups move and go
 * away through the event loop, which is why those checks retry instead of comparing once.
 */
#include "toolkit/common/translator.h"
#include "toolkit/components/date_time/calendar_picker.h"
#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/date_time/fast_calendar_view.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "paint_recorder.h"

using namespace lumetta;

namespace {

// The date init() pins the clock to; it is why a picker without a date is expected to open on
// "June 2025".
const QDate kToday(2025, 6, 15);

// A picker of a known size well inside the screen, in a window of its own.
struct Window
{
    // The picker is a child of the window and is deleted by it, so the raw pointer is valid as
    // long as this struct lives. The odd width of 121 matters: it leaves a half pixel when a
    // pop-up is centred.
    explicit Window(bool fast = false)
    {
        window.setGeometry(200, 150, 400, 200);
        picker = fast ? new FastCalendarPicker(&window) : new CalendarPicker(&window);
        picker->setGeometry(140, 40, 121, 33);
        window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }
    // A pop-up counts while it is a direct child of the window, so a size of 0 after closing means
    // it has really been deleted or detached, not just hidden.
    template <class T>
    QList<T *> popups() const
    {
        return window.findChildren<T *>(QString(), Qt::FindDirectChildrenOnly);
    }

    QWidget window;
    CalendarPicker *picker;
};

// The opacity the calendar glyph is drawn at: the shapes inside its square.
double glyphOpacity(CalendarPicker *picker)
{
    // For the 121 by 33 picker this is the square from (98, 10.5) to (110, 22.5), counted from the
    // right edge and centred vertically.
    const QRectF glyph(picker->width() - 23, picker->height() / 2.0 - 6, 12, 12);
    double opacity = -1;
    int found = 0;
    for (const paintrec::Shape &shape : paintrec::record(picker)) {
        // Half a pixel of slack lets outlines that touch the edge of the square count. The last
        // matching shape decides the opacity, and -1 means none was found, which cannot be
        // mistaken for a real opacity.
        if (glyph.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shape.path.boundingRect())) {
            opacity = shape.opacity;
            ++found;
        }
    }
    return found ? opacity : -1;
}

} // namespace

class tst_CalendarPicker : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        DateTimeClock::pin(QDateTime(kToday, QTime(12, 0)));
        // The expected titles such as "March 2025" are English, so the default locale must not
        // come from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCursor::setPos(QGuiApplication::primaryScreen()->availableGeometry().center());
    }
    void cleanup() { DateTimeClock::unpin(); }

    void newPicker_data();
    void newPicker();
    void showsDates_data();
    void showsDates();
    void dateFormat();
    void resetIsSilent();
    void placeholderContext_data();
    void placeholderContext();
    void opensPopupUnder();
    void everyClickBuildsAPopup();
    void popupResults();
    void fastOpensFlyout();
    void fastResults();
};

// QtTest pairs this with newPicker() by name and runs that slot once per row, with init() and
// cleanup() around each run.
void tst_CalendarPicker::newPicker_data()
{
    QTest::addColumn<bool>("fast");
    QTest::newRow("calendar picker") << false;
    QTest::newRow("fast calendar picker") << true;
}

void tst_CalendarPicker::newPicker()
{
    QFETCH(bool, fast);
    Window w(fast);
    CalendarPicker *picker = w.picker;
    QCOMPARE(picker->text(), QStringLiteral("Pick a date"));
    QVERIFY(!picker->getDate().isValid());
    QVERIFY(std::holds_alternative<Qt::DateFormat>(picker->getDateFormat()));
    QCOMPARE(std::get<Qt::DateFormat>(picker->getDateFormat()), Qt::ISODate);
    QVERIFY(!picker->isRestEnabled());
    // Before any date is set the property does not exist, so reading it gives an invalid variant.
    // That differs from the false which resetIsSilent() expects after a reset.
    QVERIFY(!picker->property("hasDate").isValid());
    QCOMPARE(glyphOpacity(picker), 0.6);
    if (fast)
        QVERIFY(static_cast<FastCalendarPicker *>(picker)->flyoutAnimationType == FlyoutAnimationType::DROP_DOWN);
}

void tst_CalendarPicker::showsDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("ISO by default") << QDate(2025, 3, 5) << "2025-03-05";
    // February has no 30th, so QDate is invalid and formats to an empty string. The picker still
    // has to report hasDate as true and draw the glyph at full opacity.
    QTest::newRow("invalid: stored, shown empty, still a date") << QDate(2025, 2, 30) << "";
}

void tst_CalendarPicker::showsDates()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);

    CalendarPicker picker;
    picker.resize(121, 33);
    QSignalSpy changes(&picker, &CalendarPicker::dateChanged);
    QString textAtSignal;
    // Captures the text at the moment of the signal: a listener that reads the picker from its
    // slot must already see the new text, so setDate() has to update it before emitting.
    connect(&picker, &CalendarPicker::dateChanged, this, [&] { textAtSignal = picker.text(); });
    picker.setDate(date);
    QCOMPARE(picker.text(), text);
    QCOMPARE(textAtSignal, text);
    QCOMPARE(picker.getDate(), date);
    QCOMPARE(picker.property("date").toDate(), date);
    QVERIFY(picker.property("hasDate").toBool());
    QCOMPARE(glyphOpacity(&picker), 1.0);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toDate(), date);
    // Not compared with what is shown: the same date again is emitted again.
    picker.setDate(date);
    QCOMPARE(changes.count(), 2);
}

void tst_CalendarPicker::dateFormat()
{
    CalendarPicker picker;
    // Without a date the placeholder stays.
    picker.setDateFormat(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(picker.text(), QStringLiteral("Pick a date"));
    QCOMPARE(picker.property("dateFormat").toString(), QStringLiteral("dd.MM.yyyy"));
    picker.setDate(QDate(2025, 3, 5));
    QCOMPARE(picker.text(), QStringLiteral("05.03.2025"));

    // Created after setDate(), so the count of 0 at the end covers the format changes alone:
    // reformatting the same date is not a change of date.
    QSignalSpy changes(&picker, &CalendarPicker::dateChanged);
    picker.setDateFormat(Qt::RFC2822Date);
    QCOMPARE(picker.text(), QDate(2025, 3, 5).toString(Qt::RFC2822Date));
    QCOMPARE(picker.property("dateFormat").value<Qt::DateFormat>(), Qt::RFC2822Date);
    // The format is a variant of a string and a Qt::DateFormat. Writing it through the property
    // must accept both kinds, the string here and the enum below, and redraw the text at once.
    QVERIFY(picker.setProperty("dateFormat", QStringLiteral("yyyy/M/d")));
    QCOMPARE(picker.text(), QStringLiteral("2025/3/5"));
    QCOMPARE(std::get<QString>(picker.getDateFormat()), QStringLiteral("yyyy/M/d"));
    QVERIFY(picker.setProperty("dateFormat", QVariant::fromValue(Qt::ISODate)));
    QCOMPARE(picker.text(), QStringLiteral("2025-03-05"));
    QCOMPARE(changes.count(), 0);
}

void tst_CalendarPicker::resetIsSilent()
{
    CalendarPicker picker;
    picker.resize(121, 33);
    picker.setResetEnabled(true);
    picker.setDateFormat(QStringLiteral("d/M"));
    picker.setDate(QDate(2025, 3, 5));
    QSignalSpy changes(&picker, &CalendarPicker::dateChanged);
    // The second round resets a picker that is already empty, which must give the same state and
    // stay just as silent.
    for (int i = 0; i < 2; ++i) {
        picker.reset();
        QCOMPARE(picker.text(), QStringLiteral("Pick a date"));
        QVERIFY(!picker.getDate().isValid());
        QCOMPARE(picker.property("hasDate"), QVariant(false));
        QCOMPARE(glyphOpacity(&picker), 0.6);
    }
    QCOMPARE(changes.count(), 0);
    QVERIFY(picker.isRestEnabled());
    QCOMPARE(std::get<QString>(picker.getDateFormat()), QStringLiteral("d/M"));
}

void tst_CalendarPicker::placeholderContext_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("zh_CN") << "zh_CN" << "选择日期";
    QTest::newRow("zh_TW") << "zh_TW" << "選擇日期";
}

void tst_CalendarPicker::placeholderContext()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);

    // Installed before the pickers are built, because the placeholder is looked up in their
    // construction. The later setDate() and reset() check that the placeholder is translated when
    // it is put back, too.
    SorvelTranslator translator{QLocale(locale)};
    QVERIFY(QCoreApplication::installTranslator(&translator));
    CalendarPicker picker;
    FastCalendarPicker fast;
    QCOMPARE(picker.text(), text);
    QCOMPARE(fast.text(), text);
    picker.setDate(kToday);
    fast.setDate(kToday);
    picker.reset();
    fast.reset();
    QCOMPARE(picker.text(), text);
    QCOMPARE(fast.text(), text);
    QCoreApplication::removeTranslator(&translator);
}

void tst_CalendarPicker::opensPopupUnder()
{
    Window w;
    QVERIFY(w.exposed());
    w.picker->setResetEnabled(true);
    w.picker->setDate(QDate(2025, 3, 5));
    w.picker->click();
    const QList<CalendarView *> popups = w.popups<CalendarView>();
    QCOMPARE(popups.size(), 1);
    CalendarView *view = popups.first();
    QVERIFY(view->isVisible());
    QVERIFY(view->isRestEnabled());
    QCOMPARE(view->date, QDate(2025, 3, 5));
    QCOMPARE(view->dayView->titleButton->text(), QStringLiteral("March 2025"));

    // Centred: (121 - 338) / 2 = -108, with the half pixel dropped toward zero.
    QCOMPARE(view->sizeHint().width(), 338);
    // The point expected from the centring: 108 px left of the picker's left edge, at its bottom.
    // The opening animation moves the view, so its position is compared after that animation
    // stops, when it rests 4 px above this point.
    const QPoint asked = w.picker->mapToGlobal(QPoint(-108, w.picker->height()));
    QTRY_COMPARE(view->aniGroup->state(), QAbstractAnimation::Stopped);
    QCOMPARE(view->pos(), asked - QPoint(0, 4));
    view->close();
}

void tst_CalendarPicker::everyClickBuildsAPopup()
{
    Window w;
    QVERIFY(w.exposed());
    w.picker->click();
    // QPointer turns null when the view is deleted, which makes the deletion after close()
    // observable. value(0) gives null for an empty list, where first() would assert.
    QPointer<CalendarView> first = w.popups<CalendarView>().value(0);
    QVERIFY(first);
    // A date picker without a date opens on today's month and holds none.
    QVERIFY(first->date.isNull());
    QCOMPARE(first->dayView->titleButton->text(), QStringLiteral("June 2025"));
    QVERIFY(!first->isRestEnabled());
    first->close();
    QTRY_VERIFY(!first);
    w.picker->click();
    QCOMPARE(w.popups<CalendarView>().size(), 1);
    w.popups<CalendarView>().first()->close();
}

void tst_CalendarPicker::popupResults()
{
    Window w;
    QVERIFY(w.exposed());
    QSignalSpy changes(w.picker, &CalendarPicker::dateChanged);

    w.picker->click();
    // Emitting the day view's signal stands for a click on that day without having to find its
    // cell on the screen.
    emit w.popups<CalendarView>().first()->dayView->itemClicked(QDate(2025, 6, 20));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(w.picker->text(), QStringLiteral("2025-06-20"));
    // The old pop-up must be gone before the next click, or first() below could return it instead
    // of the new one.
    QTRY_COMPARE(w.popups<CalendarView>().size(), 0);

    // The day shown: nothing.
    w.picker->click();
    emit w.popups<CalendarView>().first()->dayView->itemClicked(QDate(2025, 6, 20));
    QCOMPARE(changes.count(), 1);
    QTRY_COMPARE(w.popups<CalendarView>().size(), 0);

    // The pop-up's reset clears the picker without a signal.
    w.picker->setResetEnabled(true);
    // The flag is set before this click because the pop-up is built by the click and takes its
    // reset button from the picker's state at that time.
    w.picker->click();
    w.popups<CalendarView>().first()->dayView->resetButton->click();
    QCOMPARE(w.picker->text(), QStringLiteral("Pick a date"));
    QCOMPARE(w.picker->property("hasDate"), QVariant(false));
    QCOMPARE(changes.count(), 1);
}

void tst_CalendarPicker::fastOpensFlyout()
{
    Window w(true);
    QVERIFY(w.exposed());
    auto *picker = static_cast<FastCalendarPicker *>(w.picker);
    picker->setDate(QDate(2025, 3, 5));
    picker->click();
    picker->click();
    // Two clicks, two flyouts, each with a view of its own.
    const QList<Flyout *> flyouts = w.popups<Flyout>();
    QCOMPARE(flyouts.size(), 2);
    QVERIFY(flyouts.at(0)->view != flyouts.at(1)->view);
    auto *view = qobject_cast<FastCalendarView *>(flyouts.at(0)->view);
    QVERIFY(view);
    QCOMPARE(view->date, QDate(2025, 3, 5));
    QCOMPARE(view->dayView->titleButton->text(), QStringLiteral("March 2025"));

    // Dropped down: centred on the picker, 4 px below it once in place.
    Flyout *flyout = flyouts.at(0);
    // Passes when there is no animation manager or its animation has stopped; the position below
    // is valid once the flyout is at rest.
    QTRY_VERIFY(!flyout->aniManager || flyout->aniManager->aniGroup->state() == QAbstractAnimation::Stopped);
    const QPoint bottomLeft = picker->mapToGlobal(QPoint(0, picker->height()));
    const QSize hint = flyout->sizeHint();
    // The two widths are halved separately, which can land a pixel away from halving their
    // difference as the plain picker's pop-up does.
    QCOMPARE(flyout->pos(), QPoint(bottomLeft.x() + floorHalf(picker->width()) - floorHalf(hint.width()),
                                   bottomLeft.y() - kFlyoutMarginTop + 8 - 4));
    for (Flyout *f : flyouts)
        f->close();

    // The type is read at each opening; low on the screen there is room above.
    picker->setFlyoutAnimationType(FlyoutAnimationType::PULL_UP);
    // Waits for both old flyouts to go, so that value(0) further down can be nothing but the new
    // one.
    QTRY_COMPARE(w.popups<Flyout>().size(), 0);
    w.window.move(200, 450);
    // Moving a window may take effect later. The picker sits 40 px down in it, so a top below 450
    // shows that the move has arrived.
    QTRY_VERIFY(picker->mapToGlobal(QPoint(0, 0)).y() > 450);
    picker->click();
    Flyout *above = w.popups<Flyout>().value(0);
    QVERIFY(above);
    QTRY_VERIFY(above->aniManager->aniGroup->state() == QAbstractAnimation::Stopped);
    // Compares the bottom of the inner view, not of the flyout, with the picker's top, so margins
    // around the view do not count as overlap.
    const int viewBottom = above->view->mapToGlobal(QPoint(0, above->view->height())).y();
    QVERIFY2(viewBottom <= picker->mapToGlobal(QPoint(0, 0)).y(), qPrintable(QString::number(viewBottom)));
    above->close();
}

void tst_CalendarPicker::fastResults()
{
    Window w(true);
    QVERIFY(w.exposed());
    QSignalSpy changes(w.picker, &CalendarPicker::dateChanged);
    w.picker->setResetEnabled(true);
    w.picker->setDate(QDate(2025, 6, 3));
    w.picker->click();
    auto *view = static_cast<FastCalendarView *>(w.popups<Flyout>().first()->view);
    // isHidden() asks whether the button itself was hidden, so the answer does not depend on its
    // parents being on screen yet.
    QVERIFY(!view->dayView->resetButton->isHidden());
    emit view->dayView->itemClicked(QDate(2025, 6, 3));
    // The one signal came from setDate() above; choosing the day already held adds none but still
    // closes the flyout.
    QCOMPARE(changes.count(), 1);
    QTRY_COMPARE(w.popups<Flyout>().size(), 0);

    w.picker->click();
    // Fetched again after every opening, since the previous view belonged to a flyout that is
    // gone.
    view = static_cast<FastCalendarView *>(w.popups<Flyout>().first()->view);
    emit view->dayView->itemClicked(QDate(2025, 6, 9));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(w.picker->getDate(), QDate(2025, 6, 9));
    QTRY_COMPARE(w.popups<Flyout>().size(), 0);

    w.picker->click();
    view = static_cast<FastCalendarView *>(w.popups<Flyout>().first()->view);
    // Uses the month view's button although the day view was used above: reset has to work from
    // either, clearing the picker silently and closing the flyout.
    view->monthView->resetButton->click();
    QCOMPARE(w.picker->text(), QStringLiteral("Pick a date"));
    QCOMPARE(changes.count(), 2);
    QTRY_COMPARE(w.popups<Flyout>().size(), 0);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(tst_CalendarPicker)
#include "tst_calendar_picker.moc"
