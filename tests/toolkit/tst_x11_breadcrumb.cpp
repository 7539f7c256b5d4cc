/*
 * Shows three breadcrumb bars in one X window, checks which of two equal trails elides and saves a
 * picture per theme. The data slot supplies the theme rows, and the test slot runs once for each,
 * building a new window every time. The checks wait for exposure, since eliding depends on the
 * laid-out width.
 */
#include "x11_shot.h"

#include "toolkit/common/font.h"
#include "toolkit/components/navigation/breadcrumb.h"

#include <QVBoxLayout>
#include <QtTest>

// Breadcrumb trails in a real X window: one that fits, one whose leading crumbs
// hide behind the elide button.
class tst_X11Breadcrumb : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void screenshot_data();
    void screenshot();
};

void tst_X11Breadcrumb::screenshot_data()
{
    shot::themeRows();
}

void tst_X11Breadcrumb::screenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QWidget window;
    window.setObjectName("page");
    QVERIFY(shot::preparePage(&window, dark, "QWidget#page"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);

    const QStringList trail{"Home", "Documents", "Videos", "Summer 2024"};
    auto *wide = new BreadcrumbBar(&window);
    auto *narrow = new BreadcrumbBar(&window);
    for (const QString &crumb : trail) {
        wide->addItem(crumb, crumb);
        narrow->addItem(crumb, crumb);
    }
    // Both bars hold the same four crumbs, so this width alone decides that one elides and the
    // other does not.
    narrow->setFixedWidth(200);
    auto *large = new BreadcrumbBar(&window);
    large->setFont(lumetta::getFont(24));
    for (const QString &crumb : trail.mid(0, 3))
        large->addItem(crumb, crumb);
    layout->addWidget(wide);
    layout->addWidget(narrow);
    layout->addWidget(large);
    layout->addStretch(1);
    window.resize(440, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(!wide->isElideVisible());
    QVERIFY(narrow->isElideVisible());
    QVERIFY(narrow->elideButton->isVisible());
    QVERIFY(!narrow->hiddenItems.isEmpty());
    // Right edge of the last crumb: hiding must free enough room for the end of the trail to stay
    // inside the 200 pixels.
    QCOMPARE(narrow->items.last()->x() + narrow->items.last()->width() <= narrow->width(), true);

    const QImage image = shot::grabSaved(&window, "breadcrumb", dark);
    QVERIFY(!image.isNull());
}

QTEST_MAIN(tst_X11Breadcrumb)
#include "tst_x11_breadcrumb.moc"
