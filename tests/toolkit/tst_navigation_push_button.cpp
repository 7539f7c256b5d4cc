/*
 * Renders navigation buttons and separators inside a host widget of known colour and compares
 * sampled pixels or captured icon draws with expected values. Data functions supply rows of state
 * flags and geometry, the matching test builds a widget in that state, and small helpers compute
 * the blended colour a pixel should have. Other tests skip painting and read sizes, flags and
 * signals straight after a call. The theme and the expanded width are shared between tests, so
 * whatever changes them has to put them back.
 */
#include "button_probe.h"
#include "navigation_item_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/common/font.h"
#include "toolkit/components/navigation/navigation_widget.h"

#include <QCursor>
#include <QSignalSpy>

using lumetta::IconValue;
using lumetta::SorvelIcon;

// Lets IconValue travel through QVariant as the data column of iconForms(). The macro specialises
// a template of Qt's, so it has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(lumetta::IconValue)

namespace {

// Button whose horizontal margins are chosen by the test through the _margins() override, so the
// shift of icon and text can be checked without building a tree around it.
class MarginButton : public NavigationPushButton
{
public:
    MarginButton(const IconValue &icon, const QString &text, int left, int right, QWidget *parent)
        : NavigationPushButton(icon, text, true, parent), m_margins(left, 0, right, 0)
    {
    }

protected:
    QMargins _margins() const override { return m_margins; }

private:
    QMargins m_margins;
};

QColor hostColour(bool dark)
{
    return dark ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

// grey (0 or 255) at alpha, drawn at a painter opacity, over the host.
QColor fill(bool dark, int alpha, double opacity)
{
    // The fill is the opposite of the host: white over black in dark, black over white in light.
    // Alpha 10 at opacity 0.7 over white gives 255 * (1 - 10 / 255 * 0.7) = 248.
    const int c = dark ? 255 : 0;
    QColor src(c, c, c);
    src.setAlphaF(alpha / 255.0 * opacity);
    return probe::over(src, hostColour(dark));
}

QColor accent(bool dark, double opacity)
{
    QColor src = lumetta::themeColor();
    src.setAlphaF(opacity);
    return probe::over(src, hostColour(dark));
}

} // namespace

class tst_NavigationPushButton : public QObject
{
    Q_OBJECT

private slots:
    // The theme outlives a single test. It is reset on both sides because a failing check returns
    // from the test function early, and a dark row would otherwise leave its theme to the next
    // one.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void construction();
    void iconForms_data();
    void iconForms();
    void iconRect_data();
    void iconRect();
    void background_data();
    void background();
    void textRect_data();
    void textRect();
    void toolButton();
    void separatorSize();
    void separatorLine_data();
    void separatorLine();
};

void tst_NavigationPushButton::construction()
{
    NavigationPushButton button(SorvelIcon::HOME, QStringLiteral("Home"), true);
    QCOMPARE(button.size(), QSize(40, 36));
    QVERIFY(button.isCompacted);
    QVERIFY(!button.isSelected);
    QCOMPARE(button.text(), QStringLiteral("Home"));
    QCOMPARE(button.font().pixelSize(), 14);
    QCOMPARE(button.font().families(), lumetta::fontFamilies());
    // Compacting changes only the width: 40 becomes 312 while the height stays 36.
    button.setCompacted(false);
    QCOMPARE(button.size(), QSize(312, 36));
    button.setText(QStringLiteral("Start"));
    QCOMPARE(button.text(), QStringLiteral("Start"));
}

void tst_NavigationPushButton::iconForms_data()
{
    QTest::addColumn<IconValue>("icon");
    QTest::addColumn<int>("kind");
    QTest::newRow("path") << IconValue(SorvelIcon::HOME.path()) << int(IconValue::Kind::Path);
    QTest::newRow("QIcon") << IconValue(QIcon(SorvelIcon::HOME.path())) << int(IconValue::Kind::QIcon);
    QTest::newRow("themed") << IconValue(SorvelIcon::HOME) << int(IconValue::Kind::Themed);
}

// Sends each icon form in by both routes, the constructor and setIcon(), and expects the stored
// kind to survive. The second button starts from a default IconValue, whose icon() is null, so a
// non-null icon afterwards can only come from setIcon().
void tst_NavigationPushButton::iconForms()
{
    QFETCH(IconValue, icon);
    QFETCH(int, kind);
    NavigationPushButton built(icon, QString(), true);
    QCOMPARE(int(built.storedIcon().kind()), kind);
    QVERIFY(!built.icon().isNull());

    NavigationPushButton set(IconValue(), QString(), true);
    QVERIFY(set.icon().isNull());
    set.setIcon(icon);
    QCOMPARE(int(set.storedIcon().kind()), kind);
    QVERIFY(!set.icon().isNull());
}

void tst_NavigationPushButton::iconRect_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("compacted");
    QTest::addColumn<QRectF>("rect");
    // The icon stays at x 11.5 whether compacted or not, and y 10 centres 16 px in the 36 px
    // height. A left margin is simply added: 11.5 + 28 = 39.5.
    QTest::newRow("compacted") << 0 << true << QRectF(11.5, 10, 16, 16);
    QTest::newRow("expanded") << 0 << false << QRectF(11.5, 10, 16, 16);
    QTest::newRow("left margin 28") << 28 << false << QRectF(39.5, 10, 16, 16);
}

void tst_NavigationPushButton::iconRect()
{
    QFETCH(int, left);
    QFETCH(bool, compacted);
    QFETCH(QRectF, rect);
    MarginButton button(probe::icon(), QStringLiteral("Text"), left, 0, nullptr);
    button.setCompacted(compacted);
    probe::render(&button);
    bool ok = false;
    const probe::Draw draw = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(draw.rect, rect);
    QCOMPARE(draw.opacity, 1.0);
}

void tst_NavigationPushButton::background_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("cursorInside");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("fillAlpha"); // 0: no fill
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("indicator");

    for (bool dark : {false, true}) {
        const QByteArray t = dark ? " dark" : " light";
        QTest::newRow("plain" + t) << dark << false << false << false << true << false << 0 << 1.0 << false;
        // A selected button has the same fill as a hovered one, alpha 10, but drops to 6 when it
        // is selected and under the pointer at once.
        QTest::newRow("selected" + t) << dark << true << false << false << true << false << 10 << 1.0 << true;
        QTest::newRow("selected under pointer" + t) << dark << true << true << true << true << false << 6 << 1.0 << true;
        QTest::newRow("hovered" + t) << dark << false << true << true << true << false << 10 << 1.0 << false;
    }
    // Opacity is 0.7 when pressed and 0.4 when disabled, and disabled wins when both hold. A
    // disabled button gets no hover fill, yet it keeps its selection fill and bar.
    QTest::newRow("selected disabled") << false << true << false << false << false << false << 10 << 0.4 << true;
    QTest::newRow("selected pressed") << false << true << false << false << true << true << 10 << 0.7 << true;
    QTest::newRow("selected pressed disabled") << false << true << false << false << false << true << 10 << 0.4 << true;
    // The enter flag alone is not enough for a hover fill: with the cursor elsewhere nothing is
    // filled.
    QTest::newRow("stale enter") << false << false << true << false << true << false << 0 << 1.0 << false;
    QTest::newRow("hovered disabled") << false << false << true << true << false << false << 0 << 1.0 << false;
    QTest::newRow("hovered pressed") << false << false << true << true << true << true << 10 << 0.7 << false;
}

void tst_NavigationPushButton::background()
{
    QFETCH(bool, dark);
    QFETCH(bool, selected);
    QFETCH(bool, enter);
    QFETCH(bool, cursorInside);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(int, fillAlpha);
    QFETCH(double, opacity);
    QFETCH(bool, indicator);

    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    probe::Host host(hostColour(dark));
    auto *button = new NavigationPushButton(IconValue(), QString(), true, &host);
    host.resize(button->size());
    button->setSelected(selected);
    button->setEnabled(enabled);
    // The flags are written directly instead of through mouse events, because a disabled widget
    // receives no presses and the pressed and disabled row could not be reached otherwise.
    button->isEnter = enter;
    button->isPressed = pressed;
    // The real cursor is moved because hovering depends on its position as well as on the flag.
    // (20, 18) is the centre of the 40 x 36 button and (200, 200) is well outside it.
    QCursor::setPos(button->mapToGlobal(cursorInside ? QPoint(20, 18) : QPoint(200, 200)));

    const QImage image = host.grab().toImage();
    // This point is clear of the selection bar, and the button has neither icon nor text, so only
    // the fill over the host can show here.
    const QColor background = image.pixelColor(32, 4);
    const QColor expectedBackground = fillAlpha ? fill(dark, fillAlpha, opacity) : hostColour(dark);
    QVERIFY2(probe::near(background, expectedBackground), qPrintable(background.name()));
    // The bar is pinned from three sides: it covers (1, 18), but has ended by y 28 below and by x
    // 4 to the right. Without an indicator the same point must show the plain background.
    const QColor bar = image.pixelColor(1, 18);
    const QColor barBelow = image.pixelColor(1, 28);
    if (indicator) {
        QVERIFY2(probe::near(bar, accent(dark, opacity), 3), qPrintable(bar.name()));
        QVERIFY2(probe::near(barBelow, expectedBackground), qPrintable(barBelow.name()));
        QVERIFY(probe::near(image.pixelColor(4, 18), expectedBackground));
    } else {
        QVERIFY2(probe::near(bar, expectedBackground), qPrintable(bar.name()));
    }
}

void tst_NavigationPushButton::textRect_data()
{
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("compacted");
    QTest::addColumn<int>("textLeft"); // -1: no text drawn
    QTest::addColumn<int>("textEnd");  // first column past the text rectangle
    // Text starts at 44 beside an icon and at 16 without one, plus the left margin: 44 + 28 = 72.
    // It ends 13 px before the 312 px width, less the right margin: 312 - 13 - 20 = 279.
    QTest::newRow("icon") << true << 0 << 0 << false << 44 << 299;
    QTest::newRow("no icon") << false << 0 << 0 << false << 16 << 299;
    QTest::newRow("margins 28 and 20") << true << 28 << 20 << false << 72 << 279;
    QTest::newRow("compacted") << true << 0 << 0 << true << -1 << 0;
}

void tst_NavigationPushButton::textRect()
{
    QFETCH(bool, hasIcon);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(bool, compacted);
    QFETCH(int, textLeft);
    QFETCH(int, textEnd);

    probe::Host host(Qt::white);
    auto *button = new MarginButton(hasIcon ? IconValue(SorvelIcon::HOME) : IconValue(QString()),
                                    QString(60, QLatin1Char('M')), left, right, &host);
    // Red on a white host lets redColumns() tell the text from the rest. Sixty wide letters
    // overflow the rectangle, so the last red column shows where the text is cut.
    button->setTextColor(Qt::red, Qt::red);
    button->setCompacted(compacted);
    host.resize(button->size());
    const auto [first, last] = itemprobe::redColumns(host.grab().toImage());
    if (textLeft < 0) {
        QCOMPARE(first, -1);
        return;
    }
    // The slack allows for glyph shapes. With limits 44 and 299 the first red column may be 44 to
    // 47 and the last 283 to 298.
    QVERIFY2(first >= textLeft && first <= textLeft + 3, qPrintable(QString::number(first)));
    // The long text is cut at the rectangle's end.
    QVERIFY2(last < textEnd && last >= textEnd - 16, qPrintable(QString::number(last)));
}

// A tool button ignores both setters: it stays compacted at 40 x 36 after setCompacted(false), and
// setSelected(true) neither selects it nor emits selectedChanged.
void tst_NavigationPushButton::toolButton()
{
    NavigationToolButton button(SorvelIcon::MENU);
    QVERIFY(!button.isSelectable);
    QVERIFY(button.text().isEmpty());
    button.setCompacted(false);
    QCOMPARE(button.size(), QSize(40, 36));
    QVERIFY(button.isCompacted);
    QSignalSpy spy(&button, &NavigationWidget::selectedChanged);
    button.setSelected(true);
    QVERIFY(!button.isSelected);
    QCOMPARE(spy.count(), 0);
}

void tst_NavigationPushButton::separatorSize()
{
    NavigationSeparator separator;
    QCOMPARE(separator.size(), QSize(48, 3));
    QVERIFY(!separator.isSelectable);
    // Only the width reacts here, going to EXPAND_WIDTH + 10 = 322, while isCompacted stays true.
    separator.setCompacted(false);
    QCOMPARE(separator.size(), QSize(322, 3));
    QVERIFY(separator.isCompacted);
    separator.setCompacted(true);
    QCOMPARE(separator.size(), QSize(48, 3));
    // EXPAND_WIDTH is static, so it is restored before the comparison: a failing QCOMPARE returns
    // at once and would leave 190 to later tests. The separator keeps the width it took, 190 + 10
    // = 200.
    NavigationWidget::EXPAND_WIDTH = 190;
    separator.setCompacted(false);
    NavigationWidget::EXPAND_WIDTH = 312;
    QCOMPARE(separator.size(), QSize(200, 3));
}

void tst_NavigationPushButton::separatorLine_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_NavigationPushButton::separatorLine()
{
    QFETCH(bool, dark);
    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    probe::Host host(hostColour(dark));
    auto *separator = new NavigationSeparator(&host);
    host.resize(separator->size());
    const QImage image = host.grab().toImage();
    // The line fills the middle one of three pixel rows from edge to edge, 0 to 47. On white,
    // alpha 15 gives 240. The rows above and below must equal the host exactly, hence tolerance 0.
    for (int x : {0, 24, 47}) {
        QVERIFY2(probe::near(image.pixelColor(x, 1), fill(dark, 15, 1.0)), qPrintable(image.pixelColor(x, 1).name()));
        QVERIFY(probe::near(image.pixelColor(x, 0), hostColour(dark), 0));
        QVERIFY(probe::near(image.pixelColor(x, 2), hostColour(dark), 0));
    }
}

QTEST_MAIN(tst_NavigationPushButton)
#include "tst_navigation_push_button.moc"
