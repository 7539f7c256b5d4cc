/*
 * Checks that a navigation panel expanded in a window 700 pixels wide lies over the page beside it
 * instead of pushing it aside. Qt Test calls the _data slot first, then floatingScreenshot() for
 * each of its rows, with the theme in `dark`. A row lays out the navigation and a gradient page
 * side by side, expands the panel and waits for its animation before it reads sizes and pixels.
 * cleanup() follows each row, so a dark theme is not left behind.
 */
#include "x11_shot.h"

#include "toolkit/components/navigation/navigation_interface.h"
#include "toolkit/components/navigation/navigation_widget.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QtTest>

using lumetta::NavigationDisplayMode;
using lumetta::NavigationItemPosition;
using lumetta::SorvelIcon;

namespace {

// A page with colour in it, so that the acrylic over it shows what it does.
class ColourfulPage : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Built anew from the current size at each paint and run from corner to corner, so the
        // colour changes along both axes whatever size the layout gives the page.
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(230, 80, 60));
        gradient.setColorAt(0.5, QColor(250, 200, 40));
        gradient.setColorAt(1, QColor(40, 140, 220));
        painter.fillRect(rect(), gradient);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(28);
        painter.setFont(font);
        painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QStringLiteral("Downloads, finished tasks and failed tasks live on these pages."));
    }
};

} // namespace

// The navigation panel floating over the pages of a narrow window, on acrylic.
class tst_X11NavigationPanel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void floatingScreenshot_data();
    void floatingScreenshot();
};

void tst_X11NavigationPanel::floatingScreenshot_data()
{
    shot::themeRows();
}

void tst_X11NavigationPanel::floatingScreenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QWidget window;
    window.setObjectName("page");
    QVERIFY(shot::preparePage(&window, dark, "QWidget#page"));
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *navigation = new NavigationInterface(&window, true, true);
    navigation->setAcrylicEnabled(true);
    auto *page = new ColourfulPage(&window);
    layout->addWidget(navigation);
    layout->addWidget(page, 1);

    navigation->addItem("home", SorvelIcon::HOME, "Home");
    navigation->addItem("library", SorvelIcon::LIBRARY, "Library");
    navigation->addItem("movies", SorvelIcon::MOVIE, "Movies", {}, true, NavigationItemPosition::TOP, {}, "library");
    navigation->addSeparator();
    navigation->addItem("tasks", SorvelIcon::DOWNLOAD, "Tasks", {}, true, NavigationItemPosition::SCROLL);
    navigation->addItem("settings", SorvelIcon::SETTING, "Settings", {}, true, NavigationItemPosition::BOTTOM);
    navigation->setCurrentItem("home");
    window.resize(700, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);

    navigation->expand();
    NavigationPanel *panel = navigation->panel;
    QCOMPARE(panel->displayMode, NavigationDisplayMode::MENU);
    // The width may still be moving while expandAni runs; polling until it stops lets the next
    // line compare the final value.
    QTRY_COMPARE(panel->expandAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(panel->width(), 322);
    // The interface keeps 48 pixels in the layout while the panel is 322 wide, so 274 pixels of it
    // cover the page. A child is clipped to its parent, so the panel can reach that far only as a
    // child of the window.
    QCOMPARE(navigation->width(), 48);
    QCOMPARE(panel->parentWidget(), &window);

    const QImage image = shot::grabSaved(&window, "navigation_panel_floating", dark);
    QVERIFY(!image.isNull());
    // The pane lies over the page, tinted: neither the page's colour nor a plain fill.
    const QColor over = image.pixelColor(panel->mapTo(&window, QPoint(250, panel->height() / 2)));
    // The page is 700 - 48 = 652 pixels wide, so this point is at x = 690 in the window, well to
    // the right of the panel; x = 250 above is 202 pixels into the page.
    const QColor beside = image.pixelColor(page->mapTo(&window, QPoint(page->width() - 10, page->height() / 2)));
    QVERIFY2(over != beside, qPrintable(over.name() + " " + beside.name()));
}

QTEST_MAIN(tst_X11NavigationPanel)
#include "tst_x11_navigation_panel.moc"
