/*
 * Checks that both separators keep a thickness of 3 px inside a layout and paint one thin line in
 * the theme's colour. The line is verified by blending the expected colour over a known grey host
 * and comparing single pixels, with one test body serving both directions and both themes.
 */
#include "button_probe.h"

#include "toolkit/components/widgets/separator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// init resets the theme before each row, since the configuration is shared by the whole process.
class tst_Separator : public QObject
{
    Q_OBJECT

private slots:
    void init() { lumetta::qconfig().setTheme(lumetta::Theme::LIGHT); }
    void fixedExtent();
    void line_data();
    void line();
};

void tst_Separator::fixedExtent()
{
    QWidget column;
    auto *v = new QVBoxLayout(&column);
    auto *h = new HorizontalSeparator;
    // The layout takes the separator over into its widget, which deletes it, and would stretch it
    // if its thickness were not fixed.
    v->addWidget(h);
    QWidget row;
    auto *hl = new QHBoxLayout(&row);
    auto *vs = new VerticalSeparator;
    hl->addWidget(vs);
    column.resize(200, 300);
    row.resize(300, 200);
    column.show();
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QCOMPARE(h->height(), 3);
    QVERIFY(h->width() > 100);
    QCOMPARE(vs->width(), 3);
    QVERIFY(vs->height() > 100);
}

void tst_Separator::line_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("dark");
    QTest::newRow("horizontal light") << false << false;
    QTest::newRow("horizontal dark") << false << true;
    QTest::newRow("vertical light") << true << false;
    QTest::newRow("vertical dark") << true << true;
}

void tst_Separator::line()
{
    QFETCH(bool, vertical);
    QFETCH(bool, dark);
    lumetta::qconfig().setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    const QColor hostColour(128, 128, 128);
    probe::Host host(hostColour);
    QWidget *s = vertical ? static_cast<QWidget *>(new VerticalSeparator(&host)) : new HorizontalSeparator(&host);
    if (vertical) {
        host.resize(3, 50);
        s->resize(3, 50);
    } else {
        host.resize(50, 3);
        s->resize(50, 3);
    }
    const QImage image = host.grab().toImage();
    // Reset before the comparisons, because a failing one returns at once.
    lumetta::qconfig().setTheme(lumetta::Theme::LIGHT);

    // The antialiased 1-pixel line at coordinate 1 covers half of pixel 0 and half of pixel 1.
    QColor half = QColor::fromRgba(dark ? lumetta::kSeparatorColorDark : lumetta::kSeparatorColorLight);
    // Half coverage equals half the alpha, so one blended colour serves for both pixels.
    half.setAlphaF(half.alphaF() / 2);
    const QColor expected = probe::over(half, hostColour);
    // Both ends and the middle, so a line that stops short is noticed.
    for (int along : {0, 25, 49}) {
        auto at = [&](int across) { return vertical ? QPoint(across, along) : QPoint(along, across); };
        QVERIFY2(probe::near(image.pixelColor(at(0)), expected), qPrintable(image.pixelColor(at(0)).name()));
        QVERIFY2(probe::near(image.pixelColor(at(1)), expected), qPrintable(image.pixelColor(at(1)).name()));
        // The third pixel across must be untouched.
        QVERIFY(probe::near(image.pixelColor(at(2)), hostColour, 0));
    }
}

QTEST_MAIN(tst_Separator)
#include "tst_separator.moc"
