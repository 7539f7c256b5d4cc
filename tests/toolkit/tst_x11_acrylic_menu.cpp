#include "x11_shot.h"

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/components/material/acrylic_menu.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QtTest>

using lumetta::MenuAnimationType;
using lumetta::SorvelIcon;

namespace {

// Bold stripes of colour, so that a blur shows as soft edges between them.
class Stripes : public QWidget
{
public:
    Stripes() { setWindowFlag(Qt::FramelessWindowHint); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor colours[] = {QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 80, 220), QColor(240, 200, 30)};
        const int stripe = 40;
        for (int i = 0; i * stripe < width(); ++i)
            painter.fillRect(i * stripe, 0, stripe, height(), colours[i % 4]);
    }
};

} // namespace

// An acrylic menu on a scaled screen: the blurred backdrop lies under the
// whole list, not only its top-left quarter.
class tst_X11AcrylicMenu : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void menuOverStripes_data() { shot::themeRows(); }
    void menuOverStripes();
};

void tst_X11AcrylicMenu::menuOverStripes()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), 2.0);

    Stripes stripes;
    stripes.setGeometry(QRect(screen->geometry().topLeft() + QPoint(20, 20), QSize(500, 400)));
    stripes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stripes));
    // The menu grabs the screen: wait until the stripes are on it.
    const QPoint probe = stripes.geometry().topLeft() + QPoint(10, 10);
    QTRY_VERIFY(screen->grabWindow(0, probe.x(), probe.y(), 1, 1).toImage().pixelColor(0, 0).red() > 200);

    AcrylicMenu menu;
    lumetta::Action copy(SorvelIcon::COPY, QStringLiteral("Copy"));
    lumetta::Action cut(SorvelIcon::CUT, QStringLiteral("Cut"));
    lumetta::Action paste(SorvelIcon::PASTE, QStringLiteral("Paste"));
    lumetta::Action share(SorvelIcon::SHARE, QStringLiteral("Share with friends"));
    menu.addActions({&copy, &cut, &paste});
    menu.addSeparator();
    menu.addAction(&share);
    const QPoint at = stripes.mapToGlobal(QPoint(90, 60));
    QCursor::setPos(at);
    menu.exec(at, true, MenuAnimationType::DROP_DOWN);
    QTRY_COMPARE_WITH_TIMEOUT(menu.pos(), at - QPoint(12, 4), 5000);
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    const QPixmap original = menu.acrylicView()->acrylicBrush.originalImage;
    QCOMPARE(original.devicePixelRatio(), 2.0);
    QCOMPARE(original.deviceIndependentSize().toSize(), menu.layout()->sizeHint());
    QCOMPARE(menu.acrylicView()->acrylicBrush.image.size(), menu.layout()->sizeHint());

    // The list as the widget draws it, apart from what the screen shows.
    const QImage list = menu.view->grab().toImage();
    QVERIFY(list.save(QStringLiteral("acrylic_menu_list") + (dark ? "_dark.png" : "_light.png")));
    QVERIFY(!shot::grabSaved(&menu, QStringLiteral("acrylic_menu"), dark,
                             QRect(stripes.geometry().topLeft(), QSize(360, 320)))
                 .isNull());

    // Blurred colour reaches the far corner of the list: not the bare grey tint.
    const qreal dpr = list.devicePixelRatio();
    const QPoint far(int((list.width() / dpr - 12) * dpr), int((list.height() / dpr - 12) * dpr));
    const QColor near = list.pixelColor(int(12 * dpr), int(12 * dpr));
    const QColor corner = list.pixelColor(far);
    auto chroma = [](const QColor &c) {
        return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
    };
    QVERIFY2(chroma(near) >= 6, qPrintable(near.name()));
    QVERIFY2(chroma(corner) >= 6, qPrintable(corner.name()));
    menu.hide();
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_X11AcrylicMenu test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11_acrylic_menu.moc"
