/*
 * Tests a progress bar with a value and an indeterminate one through their state flags, colours,
 * text, animation clock and painted pixels. The data tables name state changes as strings, which
 * apply() plays on either kind of bar, and name colours as Expect values, which expectedColor()
 * turns into real ones under the theme in force. Painted lengths are read back from an image as
 * the first and last covered column of a row. The theme is shared by all tests, so it is set to
 * light before each of them. Animations are moved by setting their current time, which gives exact
 * positions without waiting.
 */
#include "support/dark_theme.h"
#include "support/painted_only.h"
#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/components/widgets/progress_bar.h"

#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

using namespace lumetta;
using testsupport::paintedOnly;
using testsupport::setDarkTheme;

namespace {

// First and last column of the row whose pixel is not transparent; (-1, -1) for none.
QPair<int, int> coveredColumns(const QImage &image, int y)
{
    // Only the outer ends are kept, so a gap goes unnoticed: pixels at columns 3 and 7 alone give
    // (3, 7). Rows with two separate segments can't be told from one long one.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) > 0) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// What a row expects is stored as a kind, not a colour, because the colour depends on the theme,
// which is set only when the test itself runs.
enum class Expect { Normal, Paused, Error, Custom };

// Call it after setDarkTheme(): themeColor() is read at the time of the call, and dark must match
// the theme set. Custom ignores dark, as the custom colour under test is valid for the light theme
// only.
QColor expectedColor(Expect kind, bool dark)
{
    switch (kind) {
    case Expect::Paused:
        return dark ? kPausedDarkColor : kPausedLightColor;
    case Expect::Error:
        return dark ? kErrorDarkColor : kErrorLightColor;
    case Expect::Custom:
        return QColor(Qt::red);
    case Expect::Normal:
        break;
    }
    return themeColor();
}

// The bar with a value has no start or stop here, so each such name is refused and apply() reports
// it as unknown.
bool runningOp(ProgressBar &, const QString &)
{
    return false;
}

// Overload resolution picks this one when apply() is instantiated for the indeterminate bar. The
// template can therefore name start and stop without calling methods the other bar may lack.
bool runningOp(IndeterminateProgressBar &bar, const QString &op)
{
    if (op == QLatin1String("start"))
        bar.start();
    else if (op == QLatin1String("stop"))
        bar.stop();
    else
        return false;
    return true;
}

// Applies a list of state operations by name.
template <typename Bar>
void apply(Bar &bar, const QStringList &ops)
{
    // The operations run in list order, and the order matters: a pause after an error can end in
    // another state than a pause alone. QFAIL marks the test as failed but returns from this
    // function only, so the calling test carries on after an unknown name.
    for (const QString &op : ops) {
        if (op == QLatin1String("pause"))
            bar.pause();
        else if (op == QLatin1String("resume"))
            bar.resume();
        else if (op == QLatin1String("error"))
            bar.error();
        else if (op == QLatin1String("setError(false)"))
            bar.setError(false);
        else if (op == QLatin1String("setError(true)"))
            bar.setError(true);
        else if (op == QLatin1String("setPaused(true)"))
            bar.setPaused(true);
        else if (op == QLatin1String("setPaused(false)"))
            bar.setPaused(false);
        else if (!runningOp(bar, op))
            QFAIL(qPrintable(QStringLiteral("unknown operation ") + op));
    }
}

} // namespace

// Has to stand at global scope, outside the unnamed namespace, and before the first use of Expect
// as a test column.
Q_DECLARE_METATYPE(Expect)

class tst_ProgressBar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row as well as every test function, so a dark row can't
    // colour the next one.
    void init() { setDarkTheme(false); }
    // No init() follows the last row, so the light theme is put back here.
    void cleanupTestCase() { setDarkTheme(false); }

    void construction();
    void barColor_data();
    void barColor();
    void valText_data();
    void valText();
    void valueSlides();
    void valueWithoutAnimation();
    void paintedLength_data();
    void paintedLength();
    void customColors_data();
    void customColors();

    void indeterminateStates_data();
    void indeterminateStates();
    void indeterminatePositionsKept_data();
    void indeterminatePositionsKept();
    void indeterminateTiming_data();
    void indeterminateTiming();
    void indeterminateSegments_data();
    void indeterminateSegments();
};

void tst_ProgressBar::construction()
{
    ProgressBar bar;
    QCOMPARE(bar.height(), ProgressBar::BAR_HEIGHT);
    QCOMPARE(bar.value(), 0);
    QCOMPARE(bar.getVal(), 0.0);
    QVERIFY(!bar.isPaused());
    QVERIFY(!bar.isError());
    QCOMPARE(bar.property("val").toDouble(), 0.0);
    QVERIFY(bar.isUseAni());
    // The second constructor argument decides whether value changes are animated; left out, they
    // are.
    QCOMPARE(ProgressBar(nullptr, false).isUseAni(), false);
}

void tst_ProgressBar::barColor_data()
{
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<Expect>("expected");

    const struct
    {
        const char *name;
        QStringList ops;
        Expect expected;
    } rows[] = {
        {"new", {}, Expect::Normal},
        {"paused", {"pause"}, Expect::Paused},
        {"error", {"error"}, Expect::Error},
        {"paused wins over error", {"pause", "error"}, Expect::Paused},
        {"resume clears both", {"pause", "error", "resume"}, Expect::Normal},
        {"setError(false) ends a pause", {"pause", "setError(false)"}, Expect::Normal},
        {"setError(true)", {"setError(true)"}, Expect::Error},
        {"setPaused(false) keeps error", {"error", "setPaused(true)", "setPaused(false)"}, Expect::Error},
    };
    // Each of the 8 rows is run under both themes, 16 in all, with tags such as "paused, dark".
    for (bool dark : {false, true}) {
        for (const auto &row : rows) {
            QTest::addRow("%s, %s", row.name, dark ? "dark" : "light") << row.ops << dark << row.expected;
        }
    }
}

void tst_ProgressBar::barColor()
{
    QFETCH(QStringList, ops);
    QFETCH(bool, dark);
    QFETCH(Expect, expected);

    setDarkTheme(dark);
    ProgressBar bar(nullptr, false);
    apply(bar, ops);
    QCOMPARE(bar.barColor(), expectedColor(expected, dark));

    // The painted bar takes the same colour.
    bar.resize(100, ProgressBar::BAR_HEIGHT);
    // In a range of 0 to 100 and a width of 100, the value 50 fills columns 0 to 49, so column 20
    // lies well inside the bar. The bar is built without animation, otherwise it could still be at
    // zero length when it is painted.
    bar.setValue(50);
    const QImage image = paintedOnly(&bar);
    // rgb() gives an opaque value, so the comparison is of the colour alone and not of its alpha.
    QCOMPARE(image.pixelColor(20, 0).rgb(), expectedColor(expected, dark).rgb());
}

void tst_ProgressBar::valText_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<double>("val");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // The percentage counts from the minimum: (100 - 50) / (150 - 50) is 50%. The same sum gives
    // -50 for a value of 0 in that range, as the row below the minimum expects, and 99.9 of 1000
    // is 9.99%, cut to 9.
    QTest::newRow("half of 50..150") << 50 << 150 << 100.0 << QString() << "50%";
    QTest::newRow("percent truncates") << 0 << 1000 << 99.9 << QString() << "9%";
    QTest::newRow("no group separators") << 0 << 2000000 << 0.0 << "%v/%m" << "0/2000000";
    QTest::newRow("large whole value") << 0 << 2000000 << 1500000.0 << "%v of %m" << "1500000 of 2000000";
    // The text follows the animated number, so fractions can appear during a slide; a whole number
    // is written without decimals.
    QTest::newRow("animated value") << 0 << 100 << 41.25 << "%v" << "41.25";
    QTest::newRow("animated whole value") << 0 << 100 << 42.0 << "%v" << "42";
    QTest::newRow("below the minimum") << 50 << 150 << 0.0 << "%p" << "-50";
    QTest::newRow("every placeholder twice") << 0 << 10 << 5.0 << "%v%v %m%m %p%p" << "55 1010 5050";
    // With minimum and maximum equal there is no percentage to work out, and the text is empty.
    QTest::newRow("empty range") << 0 << 0 << 0.0 << QString() << "";
}

void tst_ProgressBar::valText()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(double, val);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    ProgressBar bar(nullptr, false);
    // This locale would write 2000000 as 2,000,000, so the rows without separators prove something
    // whatever the machine's own locale is.
    bar.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    bar.setRange(minimum, maximum);
    // A null string in the table means that the bar keeps its default format.
    if (!format.isNull())
        bar.setFormat(format);
    // Sets the animated number directly, leaving value() out of it, so fractions and numbers
    // outside the range can be tried.
    bar.setVal(val);
    QCOMPARE(bar.valText(), expected);
    // The widget's own locale keeps its options.
    QCOMPARE(bar.locale().numberOptions() & QLocale::OmitGroupSeparator, QLocale::NumberOptions());
}

void tst_ProgressBar::valueSlides()
{
    ProgressBar bar;
    bar.resize(300, ProgressBar::BAR_HEIGHT);
    QSignalSpy finished(bar.ani, &QAbstractAnimation::finished);
    // A slide that already runs must end first, or its finished signal could be taken for that of
    // the slide under test. Waiting when none runs would only time out and fail.
    if (bar.ani->state() == QAbstractAnimation::Running)
        QVERIFY(finished.wait());
    finished.clear();

    bar.setValue(50);
    QCOMPARE(bar.ani->state(), QAbstractAnimation::Running);
    QCOMPARE(bar.ani->duration(), ProgressBar::ANI_DURATION);
    QCOMPARE(bar.ani->easingCurve().type(), QEasingCurve::Linear);

    // Halfway: linear, so half the distance.
    bar.ani->setCurrentTime(ProgressBar::ANI_DURATION / 2);
    QCOMPARE(bar.getVal(), 25.0);

    // A new value restarts from where the slide stands.
    bar.setValue(80);
    QCOMPARE(bar.ani->state(), QAbstractAnimation::Running);
    // Time 0 shows the start value of the new slide: 25, where the first one was interrupted, not
    // 0 or 50. Halfway to 80 is then (25 + 80) / 2 = 52.5.
    bar.ani->setCurrentTime(0);
    QCOMPARE(bar.getVal(), 25.0);
    bar.ani->setCurrentTime(ProgressBar::ANI_DURATION / 2);
    QCOMPARE(bar.getVal(), 52.5);

    // The second half of the slide runs in real time, to show that it ends exactly on the value
    // set.
    QVERIFY(finished.wait());
    QCOMPARE(bar.getVal(), 80.0);
    // 80% of 300 is 240 columns, 0 to 239.
    QCOMPARE(coveredColumns(paintedOnly(&bar), 0), qMakePair(0, 239));
}

void tst_ProgressBar::valueWithoutAnimation()
{
    ProgressBar bar(nullptr, false);
    bar.setValue(50);
    QCOMPARE(bar.getVal(), 50.0);
    // The value must arrive at once, without the animation being started at all.
    QCOMPARE(bar.ani->state(), QAbstractAnimation::Stopped);

    // Switching the animation on affects the next change only.
    bar.setUseAni(true);
    QCOMPARE(bar.getVal(), 50.0);
    bar.setValue(60);
    QCOMPARE(bar.ani->state(), QAbstractAnimation::Running);
}

void tst_ProgressBar::paintedLength_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("lastColumn");

    // The last column is width * (value - minimum) / (maximum - minimum), cut to a whole number,
    // less one. Half of 300 gives 150 and so 149; 100 * 1 / 3 gives 33 and so 32. A length of zero
    // gives -1, which is also what coveredColumns() returns for an empty row.
    QTest::newRow("half of 300") << 300 << 0 << 100 << 50 << 149;
    QTest::newRow("full") << 300 << 0 << 100 << 100 << 299;
    QTest::newRow("range not at zero") << 200 << 50 << 150 << 100 << 99;
    QTest::newRow("truncated length") << 100 << 0 << 3 << 1 << 32;
    QTest::newRow("zero") << 300 << 0 << 100 << 0 << -1;
    // Minimum and maximum are equal, so there is no ratio to compute, and no bar is expected.
    QTest::newRow("empty range") << 300 << 0 << 0 << 0 << -1;
}

void tst_ProgressBar::paintedLength()
{
    QFETCH(int, width);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, lastColumn);

    ProgressBar bar(nullptr, false);
    bar.resize(width, ProgressBar::BAR_HEIGHT);
    bar.setRange(minimum, maximum);
    bar.setValue(value);

    // Row 0 holds the bar only; the one-pixel track runs through the middle rows.
    const QImage image = paintedOnly(&bar);
    const auto columns = coveredColumns(image, 0);
    QCOMPARE(columns.second, lastColumn);
    if (lastColumn >= 0)
        QCOMPARE(columns.first, 0);

    // The track spans the whole width, in the track colour, past the bar.
    if (lastColumn < width - 1) {
        const QColor track = image.pixelColor(width - 1, 2);
        // The track is translucent, so the alpha is masked out here and checked separately below.
        // Black is the light theme's track colour, and init() has set that theme.
        QCOMPARE(track.rgb() & 0xffffff, QColor(Qt::black).rgb() & 0xffffff);
        QVERIFY(track.alpha() > 0);
        // Only an upper bound is checked, since the alpha of a painted line can come out lower
        // than that of its colour.
        QVERIFY(track.alpha() <= ProgressBar::LIGHT_BACKGROUND_COLOR.alpha());
    }
}

void tst_ProgressBar::customColors_data()
{
    QTest::addColumn<bool>("indeterminate");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<Expect>("expected");

    QTest::newRow("light takes the valid custom colour") << false << false << Expect::Custom;
    QTest::newRow("dark falls back to the theme colour") << false << true << Expect::Normal;
    QTest::newRow("indeterminate: light takes the valid custom colour") << true << false << Expect::Custom;
    QTest::newRow("indeterminate: dark falls back to the theme colour") << true << true << Expect::Normal;
}

// Custom colours give way to the paused and the error colour.
template <typename Bar>
void checkCustomColors(Bar &bar, bool dark, Expect expected)
{
    // The second name is no colour and makes an invalid QColor, so in the dark theme the bar has
    // to fall back to the theme colour. One call thus covers both the valid and the invalid case.
    bar.setCustomBarColor(QStringLiteral("red"), QStringLiteral("not a colour"));
    QCOMPARE(bar.barColor(), expectedColor(expected, dark));
    bar.pause();
    QCOMPARE(bar.barColor(), expectedColor(Expect::Paused, dark));
    bar.resume();
    QCOMPARE(bar.barColor(), expectedColor(expected, dark));
    // The error comes last because resume() does not end an error on the indeterminate bar; placed
    // earlier, it would spoil the checks after it.
    bar.error();
    QCOMPARE(bar.barColor(), expectedColor(Expect::Error, dark));
}

void tst_ProgressBar::customColors()
{
    QFETCH(bool, indeterminate);
    QFETCH(bool, dark);
    QFETCH(Expect, expected);

    setDarkTheme(dark);
    if (indeterminate) {
        // Built running, as it is by default: a stopped bar ignores pause() and would keep its
        // normal colour.
        IndeterminateProgressBar bar;
        checkCustomColors(bar, dark, expected);
        return;
    }
    ProgressBar bar(nullptr, false);
    checkCustomColors(bar, dark, expected);

    bar.setCustomBackgroundColor(Qt::green, QColor(0, 0, 255));
    // Only the field of the theme in force is compared, so the two rows together cover both
    // arguments.
    QCOMPARE(dark ? bar.darkBackgroundColor : bar.lightBackgroundColor,
             dark ? QColor(0, 0, 255) : QColor(Qt::green));
}

// ---------------------------------------------------------------- indeterminate

void tst_ProgressBar::indeterminateStates_data()
{
    // The rules differ from those of the bar with a value. Here the error colour wins over the
    // paused one, resume() leaves an error standing, and pausing a bar that does not run changes
    // nothing.
    QTest::addColumn<bool>("start");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("isError");
    QTest::addColumn<Expect>("color");

    QTest::newRow("default runs") << true << QStringList() << true << false << false << Expect::Normal;
    QTest::newRow("built stopped") << false << QStringList() << false << false << false << Expect::Normal;
    QTest::newRow("pause") << true << QStringList{"pause"} << false << true << false << Expect::Paused;
    QTest::newRow("pause, resume") << true << QStringList{"pause", "resume"} << true << false << false << Expect::Normal;
    QTest::newRow("setPaused") << true << QStringList{"setPaused(true)"} << false << true << false << Expect::Paused;
    QTest::newRow("error") << true << QStringList{"error"} << false << false << true << Expect::Error;
    QTest::newRow("resume does not end an error") << true << QStringList{"error", "resume"} << false << false << true << Expect::Error;
    // error stops the bar, and a stopped bar can't be paused, so start has to come in between for
    // both flags to be set.
    QTest::newRow("error wins over paused") << true << QStringList{"error", "start", "pause"} << false << true << true << Expect::Error;
    QTest::newRow("setError(false) restarts") << true << QStringList{"error", "setError(false)"} << true << false << false << Expect::Normal;
    QTest::newRow("pause a stopped bar") << false << QStringList{"pause"} << false << false << false << Expect::Normal;
    QTest::newRow("stop") << true << QStringList{"stop"} << false << false << false << Expect::Normal;
    QTest::newRow("stop, start") << true << QStringList{"stop", "start"} << true << false << false << Expect::Normal;
}

void tst_ProgressBar::indeterminateStates()
{
    QFETCH(bool, start);
    QFETCH(QStringList, ops);
    QFETCH(bool, started);
    QFETCH(bool, paused);
    QFETCH(bool, isError);
    QFETCH(Expect, color);

    for (bool dark : {false, true}) {
        setDarkTheme(dark);
        // A new bar for each theme, so that the operations begin from the same state both times.
        IndeterminateProgressBar bar(nullptr, start);
        apply(bar, ops);
        QCOMPARE(bar.isStarted(), started);
        QCOMPARE(bar.isPaused(), paused);
        QCOMPARE(bar.isError(), isError);
        QCOMPARE(bar.barColor(), expectedColor(color, dark));
    }
}

void tst_ProgressBar::indeterminatePositionsKept_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("kept");

    QTest::newRow("pause freezes") << "pause" << true;
    QTest::newRow("error freezes") << "error" << true;
    QTest::newRow("stop resets") << "stop" << false;
    QTest::newRow("start on a running bar zeroes, the cycle goes on") << "start" << false;
    QTest::newRow("setError(false) restarts from 0") << "setError(false)" << false;
}

void tst_ProgressBar::indeterminatePositionsKept()
{
    QFETCH(QString, op);
    QFETCH(bool, kept);

    IndeterminateProgressBar bar;
    // At 1000 ms both segments have left 0: the short one finished at 833 ms and the long one set
    // out at 785 ms. Earlier than that, the long position would still be 0 and could not show
    // whether it was kept or reset.
    bar.aniGroup->setCurrentTime(1000);
    const double shortPos = bar.shortPos();
    const double longPos = bar.longPos();
    QVERIFY(shortPos > 0 && longPos > 0);
    apply(bar, {op});
    if (kept) {
        QCOMPARE(bar.shortPos(), shortPos);
        QCOMPARE(bar.longPos(), longPos);
    } else {
        // The check comes straight after the operation, before the event loop can move a restarted
        // animation on from 0.
        QCOMPARE(bar.shortPos(), 0.0);
        QCOMPARE(bar.longPos(), 0.0);
    }
    // Resuming shows that a paused cycle goes on from 1000 ms instead of beginning anew.
    if (op == QLatin1String("pause"))
        bar.resume();
    // start on a running bar sets both positions to 0 but leaves the clock alone, so the next tick
    // puts the segments back where the cycle stands.
    if (op == QLatin1String("pause") || op == QLatin1String("start"))
        QCOMPARE(bar.aniGroup->currentTime(), 1000);
}

void tst_ProgressBar::indeterminateTiming_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<double>("shortPos");
    QTest::addColumn<double>("longPos");

    QTest::newRow("start") << 0 << 0.0 << 0.0;
    // The short segment moves linearly for 833 ms, so 400 ms is 400 / 833 of its way; the long one
    // waits for its first 785 ms.
    QTest::newRow("short halfway") << 400 << IndeterminateProgressBar::SHORT_END * 400 / 833 << 0.0;
    QTest::newRow("long still waiting") << 785 << IndeterminateProgressBar::SHORT_END * 785 / 833 << 0.0;
    // From 785 ms the long segment takes 1167 ms with OutQuad easing. At 833 ms it has run for 48
    // ms, so the two overlap in time.
    QTest::newRow("short done") << 833 << IndeterminateProgressBar::SHORT_END
                                << IndeterminateProgressBar::LONG_END
            * QEasingCurve(QEasingCurve::OutQuad).valueForProgress(48.0 / 1167);
    // 1167 / 2 is a whole number division, 583, hence the time 1368 and the progress 583 / 1167.
    QTest::newRow("long halfway eased") << 785 + 1167 / 2 << IndeterminateProgressBar::SHORT_END
                                        << IndeterminateProgressBar::LONG_END
            * QEasingCurve(QEasingCurve::OutQuad).valueForProgress(583.0 / 1167);
    // The last millisecond before the wrap, 1951 - 785 = 1166; at 1952 the loop would begin again
    // at 0.
    QTest::newRow("cycle end") << 1951 << IndeterminateProgressBar::SHORT_END
                               << IndeterminateProgressBar::LONG_END
            * QEasingCurve(QEasingCurve::OutQuad).valueForProgress(1166.0 / 1167);
    // Time 2952 is 1000 ms into the second cycle, and 1000 - 785 = 215.
    QTest::newRow("next cycle") << 1952 + 1000 << IndeterminateProgressBar::SHORT_END
                                << IndeterminateProgressBar::LONG_END
            * QEasingCurve(QEasingCurve::OutQuad).valueForProgress(215.0 / 1167);
}

void tst_ProgressBar::indeterminateTiming()
{
    QFETCH(int, time);
    QFETCH(double, shortPos);
    QFETCH(double, longPos);

    IndeterminateProgressBar bar;
    // The wait and the long run together, 785 + 1167; the short segment ends well within that.
    QCOMPARE(bar.aniGroup->duration(), 1952);
    // Qt takes -1 as looping without end.
    QCOMPARE(bar.aniGroup->loopCount(), -1);
    bar.aniGroup->setCurrentTime(time);
    // An absolute tolerance also works where 0.0 is expected; the relative comparison QCOMPARE
    // uses would demand an exact match there.
    QVERIFY(qAbs(bar.shortPos() - shortPos) < 1e-9);
    QVERIFY(qAbs(bar.longPos() - longPos) < 1e-9);
}

void tst_ProgressBar::indeterminateSegments_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("shortPos");
    QTest::addColumn<double>("longPos");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    QTest::newRow("both at rest") << 300 << 0.0 << 0.0 << -1 << -1;
    // A position is the right end as a share of the width: 0.9 * 300 = 270, so the last column is
    // 269. The short segment is 0.4 of the width, 120 columns, and so begins at 150.
    QTest::newRow("short at 0.9") << 300 << 0.9 << 0.0 << 150 << 269;
    // The right end is at 360 and the long segment is 0.6 of the width, 180 columns, so it begins
    // at 180 and is cut off by the widget's edge.
    QTest::newRow("long at 1.2 clipped") << 300 << 0.0 << 1.2 << 180 << 299;
    // The left ends are at 435 - 120 = 315 and 525 - 180 = 345, both past the last column.
    QTest::newRow("both beyond the right edge") << 300 << 1.45 << 1.75 << -1 << -1;
    QTest::newRow("width 101 keeps right ends at 0") << 101 << 0.0 << 0.0 << -1 << -1;
    // 0.6 * 101 = 60.6 and 0.4 * 101 = 40.4 are cut to a left end of 60 and a length of 40, so the
    // segment stops at 99 and leaves column 100 free.
    QTest::newRow("width 101, short at 1") << 101 << 1.0 << 0.0 << 60 << 99;
}

void tst_ProgressBar::indeterminateSegments()
{
    QFETCH(int, width);
    QFETCH(double, shortPos);
    QFETCH(double, longPos);
    QFETCH(int, first);
    QFETCH(int, last);

    // Built stopped, so that no animation overwrites the positions set by hand.
    IndeterminateProgressBar bar(nullptr, false);
    bar.resize(width, IndeterminateProgressBar::BAR_HEIGHT);
    bar.setShortPos(shortPos);
    bar.setLongPos(longPos);
    const QImage image = paintedOnly(&bar);
    QCOMPARE(coveredColumns(image, 1), qMakePair(first, last));
    QCOMPARE(coveredColumns(image, 2), qMakePair(first, last));
    // The middle of the segment is sampled, away from its ends; with nothing painted there is no
    // pixel to read.
    if (first >= 0)
        QCOMPARE(image.pixelColor((first + last) / 2, 1).rgb(), themeColor().rgb());
}

QTEST_MAIN(tst_ProgressBar)
#include "tst_progress_bar.moc"
