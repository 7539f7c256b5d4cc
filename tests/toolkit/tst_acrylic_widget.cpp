/*
 * Paints acrylic widgets off screen and checks what the paint left behind: the brush's colours,
 * its clip path and the resulting pixels. A factory function builds a widget from a kind string
 * and returns it with a pointer to its brush, and the data-driven tests then call grab() to force
 * a paint and read the brush. The theme is global state shared by the tests, so it is set back to
 * light before and after each one.
 */
#include "acrylic_probe.h"

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/material/acrylic_flyout.h"
#include "toolkit/components/material/acrylic_menu.h"
#include "toolkit/components/material/acrylic_tool_tip.h"

#include <QVBoxLayout>
#include <memory>

using lumetta::AcrylicBrush;
using lumetta::AcrylicSurface;

// QTest columns and QFETCH carry their values through the meta-type system, so the expected path
// needs this declaration.
Q_DECLARE_METATYPE(QPainterPath)

namespace {

// Overrides nothing, so it shows the template's default colours and its empty clip path.
class PlainAcrylicFrame : public lumetta::AcrylicWidget<QFrame>
{
public:
    using AcrylicWidget::AcrylicWidget;
};

// The widget under test and the brush that paints it.
struct Subject
{
    std::unique_ptr<QWidget> widget;
    // Points into the widget above, so it must not be used once that widget is destroyed.
    AcrylicBrush *brush;
};

// The concrete type is needed here because acrylicBrush cannot be reached through a QWidget
// pointer. The caller owns the widget, which has no parent.
Subject make(const QString &kind)
{
    if (kind == "frame") {
        auto *w = new PlainAcrylicFrame;
        return {std::unique_ptr<QWidget>(w), &w->acrylicBrush};
    }
    if (kind == "flyout view base") {
        auto *w = new AcrylicFlyoutViewBase;
        return {std::unique_ptr<QWidget>(w), &w->acrylicBrush};
    }
    if (kind == "flyout view") {
        auto *w = new AcrylicFlyoutView(QStringLiteral("Title"), QStringLiteral("Some content"));
        return {std::unique_ptr<QWidget>(w), &w->acrylicBrush};
    }
    if (kind == "tool tip container") {
        auto *w = new AcrylicToolTipContainer;
        return {std::unique_ptr<QWidget>(w), &w->acrylicBrush};
    }
    // A kind that matched nothing above ends here, "menu list" among them, so a new kind needs its
    // own branch before this line.
    auto *w = new AcrylicMenuActionListWidget;
    return {std::unique_ptr<QWidget>(w), &w->acrylicBrush};
}

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

class tst_AcrylicWidget : public QObject
{
    Q_OBJECT

private slots:
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void coloursAtPaint_data();
    void coloursAtPaint();
    void clipPath_data();
    void clipPath();
    void emptyClipKeepsBrushClip();
    void overWhiteIsWhite_data();
    void overWhiteIsWhite();
    void flyoutViewBorderOverAcrylic();
    void isAcrylicByType();
};

void tst_AcrylicWidget::coloursAtPaint_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("blurRadius");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QColor>("luminosity");
    // Four kinds share one set of colours in each theme, which gives eight rows. The menu list has
    // its own rows below because its blur radius is 35, and its light tint and luminosity have
    // other alpha values.
    for (const char *kind : {"frame", "flyout view base", "flyout view", "tool tip container"}) {
        QTest::addRow("%s light", kind) << kind << false << 30 << QColor(255, 255, 255, 180) << QColor(255, 255, 255, 0);
        QTest::addRow("%s dark", kind) << kind << true << 30 << QColor(32, 32, 32, 200) << QColor(0, 0, 0, 0);
    }
    QTest::newRow("menu list light") << "menu list" << false << 35 << QColor(255, 255, 255, 160)
                                     << QColor(255, 255, 255, 50);
    QTest::newRow("menu list dark") << "menu list" << true << 35 << QColor(32, 32, 32, 200) << QColor(0, 0, 0, 0);
}

// The colours are chosen at paint time: a theme change shows at the next paint.
void tst_AcrylicWidget::coloursAtPaint()
{
    QFETCH(QString, kind);
    QFETCH(bool, dark);
    QFETCH(int, blurRadius);
    QFETCH(QColor, tint);
    QFETCH(QColor, luminosity);
    Subject s = make(kind);
    s.widget->resize(120, 60);
    QCOMPARE(s.brush->blurRadius, blurRadius);
    QCOMPARE(s.brush->tintColor, QColor(242, 242, 242, 150));
    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    // Still the start colour after the theme switch: only the paint forced by grab() may write the
    // theme's colours into the brush.
    QCOMPARE(s.brush->tintColor, QColor(242, 242, 242, 150));
    s.widget->grab();
    QCOMPARE(s.brush->tintColor, tint);
    QCOMPARE(s.brush->luminosityColor, luminosity);
    QCOMPARE(s.brush->noiseOpacity, lumetta::kAcrylicNoiseOpacity);
}

void tst_AcrylicWidget::clipPath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPainterPath>("expected");
    // The outline is inset by 1 px on each side, so a 200 by 100 widget gives 198 by 98 starting
    // at (1, 1). The menu list starts at (0, 0) instead and ends 2.5 px short of its size: 197.5
    // by 97.5.
    QTest::newRow("flyout view base") << "flyout view base" << QSize(200, 100) << rounded(QRectF(1, 1, 198, 98), 8);
    QTest::newRow("flyout view") << "flyout view" << QSize(200, 100) << rounded(QRectF(1, 1, 198, 98), 8);
    QTest::newRow("tool tip container") << "tool tip container" << QSize(90, 30) << rounded(QRectF(1, 1, 88, 28), 3);
    QTest::newRow("menu list") << "menu list" << QSize(200, 100) << rounded(QRectF(0, 0, 197.5, 97.5), 8);
}

// The clip is asked for at every paint, so it follows the widget's size.
void tst_AcrylicWidget::clipPath()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(QPainterPath, expected);
    Subject s = make(kind);
    // The first paint at half size leaves a smaller path in the brush. A path computed once and
    // kept would then fail the comparison after the second paint.
    s.widget->setFixedSize(size / 2);
    s.widget->grab();
    s.widget->setFixedSize(size);
    s.widget->grab();
    QCOMPARE(s.brush->clipPath, expected);
}

// An empty acrylicClipPath() means "no opinion": the paint leaves the brush's own path in place
// instead of overwriting it, so the ellipse set by hand survives.
void tst_AcrylicWidget::emptyClipKeepsBrushClip()
{
    PlainAcrylicFrame frame;
    frame.resize(50, 50);
    QVERIFY(frame.acrylicClipPath().isEmpty());
    QPainterPath clip;
    clip.addEllipse(0, 0, 20, 20);
    frame.acrylicBrush.clipPath = clip;
    frame.grab();
    QCOMPARE(frame.acrylicBrush.clipPath, clip);
}

void tst_AcrylicWidget::overWhiteIsWhite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("flyout view base") << "flyout view base";
    QTest::newRow("flyout view") << "flyout view";
    QTest::newRow("tool tip container") << "tool tip container";
}

// A grab of a white screen under the light tint stays (nearly) white, and
// painting through the widget class's own painters does not crash.
void tst_AcrylicWidget::overWhiteIsWhite()
{
    QFETCH(QString, kind);
    acrylic::Backdrop backdrop(Qt::white);
    // The white window must be on screen before grabImage() runs, or the grab would show whatever
    // lies there.
    QVERIFY(backdrop.showAndWait());
    Subject s = make(kind);
    s.widget->resize(200, 100);
    s.brush->grabImage(QRect(100, 100, 200, 100));
    QCOMPARE(s.brush->originalImage.toImage().pixelColor(50, 50), QColor(Qt::white));
    const QImage image = s.widget->grab().toImage();
    // The points lie at least 10 px inside the 200 by 100 widget, clear of the border line and the
    // rounded corners.
    for (const QPoint &p : {QPoint(100, 10), QPoint(20, 50), QPoint(180, 85)})
        QVERIFY2(acrylic::near(image.pixelColor(p), QColor(Qt::white), 8), qPrintable(image.pixelColor(p).name()));
}

void tst_AcrylicWidget::flyoutViewBorderOverAcrylic()
{
    acrylic::Backdrop host(Qt::white);
    auto *view = new AcrylicFlyoutViewBase(&host);
    view->resize(200, 100);
    // Giving the brush a ready image keeps the result independent of what is on the screen.
    view->acrylicBrush.setImage([] {
        QPixmap p(200, 100);
        p.fill(Qt::white);
        return p;
    }());
    // The host is grabbed, not the view, so pixels the view leaves unpainted show the host's
    // white.
    const QImage image = host.grab(QRect(0, 0, 200, 100)).toImage();
    // The 1 px border line at y = 1 is darker than the acrylic inside it.
    QVERIFY2(image.pixelColor(100, 1).red() < image.pixelColor(100, 10).red() - 5,
             qPrintable(image.pixelColor(100, 1).name()));
    // Outside the rounded outline nothing is painted.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
}

void tst_AcrylicWidget::isAcrylicByType()
{
    AcrylicFlyoutViewBase acrylicView;
    FlyoutView plainView(QStringLiteral("t"), QStringLiteral("c"));
    // The static type is the common base in both checks, so only the runtime type can tell the
    // acrylic view from the plain one.
    QVERIFY(dynamic_cast<AcrylicSurface *>(static_cast<FlyoutViewBase *>(&acrylicView)));
    QVERIFY(!dynamic_cast<AcrylicSurface *>(static_cast<FlyoutViewBase *>(&plainView)));
    QCOMPARE(acrylicView.acrylicBrush.device.data(), &acrylicView);
}

// The test class with Q_OBJECT lives in a .cpp file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(tst_AcrylicWidget)
#include "tst_acrylic_widget.moc"
