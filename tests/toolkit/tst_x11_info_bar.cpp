#include "x11_shot.h"

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QBoxLayout>
#include <QtTest>

using lumetta::InfoBarManager;
using lumetta::InfoBarOptions;
using lumetta::InfoBarPosition;

// Bars on a real X window as a page shows them: two stacked at the bottom
// (the application's "Task failed" and "Task created"), two at the top right.
class tst_X11InfoBar : public QObject
{
    Q_OBJECT

private slots:
    void page_data();
    void page();
};

void tst_X11InfoBar::page_data()
{
    shot::themeRows();
}

void tst_X11InfoBar::page()
{
    QFETCH(bool, dark);
    QWidget window;
    window.setObjectName(QStringLiteral("page"));
    QVERIFY(shot::preparePage(&window, dark, QStringLiteral("QWidget#page")));
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto bottom = InfoBarOptions().setDuration(-1).setPosition(InfoBarPosition::BOTTOM).setParent(&window);
    InfoBar *failed = InfoBar::error(QStringLiteral("Task failed"), QStringLiteral("Please check the error log"), bottom);
    InfoBar *created = InfoBar::success(QStringLiteral("Task created"), QStringLiteral("Please check the download task"), bottom);
    for (InfoBar *bar : {failed, created}) {
        bar->widgetLayout->insertSpacing(0, 10);
        auto *check = new PushButton(QStringLiteral("Check"));
        bar->addWidget(check);
        QTRY_VERIFY(check->isVisible());
        QTRY_VERIFY(bar->width() > check->geometry().right());
    }

    const auto corner = InfoBarOptions().setDuration(-1).setParent(&window);
    InfoBar::warning(QStringLiteral("Task failed"), QStringLiteral("No available tasks found, please check the format of txt"), corner);
    InfoBar::info(QStringLiteral("Updated successfully"), QStringLiteral("Configuration takes effect after restart"), corner);

    // Place again for the sizes the added buttons gave the bars (a bar widened
    // later waits for the parent's next resize, so resize until the places
    // hold); keep the pointer off the close buttons.
    QTest::mouseMove(&window, QPoint(5, 300));
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::BOTTOM);
    const auto placed = [&] {
        return failed->pos() == manager->pos(failed) && created->pos() == manager->pos(created);
    };
    int width = window.width();
    do {
        window.resize(++width, 600);
    } while (!QTest::qWaitFor(placed, 2000) && width < 905);
    QCOMPARE(failed->pos(), manager->pos(failed));
    QCOMPARE(created->pos(), manager->pos(created));
    QCOMPARE(created->geometry().bottom() + 1 + 16, failed->y());
    QCOMPARE(failed->geometry().bottom() + 1, window.height() - 24);

    // Without a compositor the window's translucent parts are black: read the bar itself.
    const QImage bar = failed->grab().toImage();
    const QColor pink = dark ? QColor(68, 39, 38) : QColor(253, 231, 233);
    QCOMPARE(bar.pixelColor(bar.width() - 3, bar.height() / 2), pink);

    const QImage screen = shot::grabSaved(&window, QStringLiteral("info_bar"), dark);
    QVERIFY(!screen.isNull());
    lumetta::setTheme(lumetta::Theme::LIGHT);
}

QTEST_MAIN(tst_X11InfoBar)
#include "tst_x11_info_bar.moc"
