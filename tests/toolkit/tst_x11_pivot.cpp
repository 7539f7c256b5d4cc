/*
 * Shows a text pivot and an icon pivot in one window, saves a picture and checks the colour of the
 * text pivot's bar. The current items are chosen before the window shows, and the pixels are read
 * once the text pivot's slide animation has stopped, since until then its bar may be between two
 * items.
 */
#include "x11_shot.h"

#include "toolkit/base/color.h"
#include "toolkit/common/animation.h"
#include "toolkit/components/navigation/pivot.h"

#include <QVBoxLayout>
#include <QtTest>

using lumetta::SorvelIcon;

// Pivots in a real X window: text items, and items with icons, the current one
// marked by the accent bar under its centre.
class tst_X11Pivot : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void screenshot_data();
    void screenshot();
};

void tst_X11Pivot::screenshot_data()
{
    shot::themeRows();
}

void tst_X11Pivot::screenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QWidget window;
    window.setObjectName("page");
    QVERIFY(shot::preparePage(&window, dark, "QWidget#page"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    auto *texts = new Pivot(&window);
    for (const char *key : {"Downloading", "Finished", "Failed"})
        texts->addItem(key, key);
    auto *icons = new Pivot(&window);
    icons->addItem("downloading", "Downloading", {}, SorvelIcon::DOWNLOAD);
    icons->addItem("finished", "Finished", {}, SorvelIcon::COMPLETED);
    icons->addItem("failed", "Failed", {}, SorvelIcon::INFO);
    // With an alignment a pivot keeps the width of its size hint; without one the layout would
    // stretch it over the 428 pixels between the margins.
    layout->addWidget(texts, 0, Qt::AlignLeft);
    layout->addWidget(icons, 0, Qt::AlignLeft);
    layout->addStretch(1);
    texts->setCurrentItem("Finished");
    icons->setCurrentItem("downloading");
    window.resize(460, 160);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(texts->slideAni->state(), QAbstractAnimation::Stopped);

    const QImage image = shot::grabSaved(&window, "pivot", dark);
    QVERIFY(!image.isNull());

    // The bar sits centred under the current item, on the pivot's bottom edge.
    QWidget *current = texts->currentItem();
    // The item's x is taken as counted from the pivot, so the centre is worked out there and then
    // mapped to the window. In a pivot 40 pixels high this reads row 38, one above the last.
    const QPoint centre = texts->mapTo(&window, QPoint(current->x() + current->width() / 2, texts->height() - 2));
    const QColor bar = image.pixelColor(centre);
    const QColor accent = lumetta::themeColor();
    QVERIFY2(qAbs(bar.red() - accent.red()) < 4 && qAbs(bar.green() - accent.green()) < 4
                 && qAbs(bar.blue() - accent.blue()) < 4,
             qPrintable(bar.name()));
    // Ten pixels right of the centre must be off the bar: one as wide as the whole item would show
    // the same colour here and fail.
    const QPoint besideBar = centre + QPoint(10, 0);
    QVERIFY(image.pixelColor(besideBar) != bar);
}

QTEST_MAIN(tst_X11Pivot)
#include "tst_x11_pivot.moc"
