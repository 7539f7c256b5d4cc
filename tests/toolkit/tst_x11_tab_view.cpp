/*
 * Puts a tab bar, two pips pagers and a flip view on one page per theme row, lets their scrolling
 * come to rest, saves the page and probes single pixels of the image for the expected colours. A
 * second test drags a tab with simulated mouse events and checks the new order, the selection and
 * the resting places. Both read positions from the live widgets, so layout and animations must
 * have settled first.
 */
#include "x11_shot.h"

#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/flip_view.h"
#include "toolkit/components/widgets/pips_pager.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/components/widgets/tab_view.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QtTest>

using lumetta::SorvelIcon;
using lumetta::Theme;
using Mode = lumetta::PipsScrollButtonDisplayMode;

namespace {

QImage picture(const QColor &from, const QColor &to)
{
    return shot::picture(QSize(960, 540), from, to, QPointF(700, 200), 120, 90);
}

} // namespace

// The tab bar, the pips pagers and the flip view in a real X window.
class tst_X11TabView : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(Theme::LIGHT); }
    void screenshot_data() { shot::themeRows(); }
    void screenshot();
    void dragReorders();
};

void tst_X11TabView::screenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QWidget window;
    // The name has to match the #page selector handed to preparePage on the next line.
    window.setObjectName(QStringLiteral("page"));
    QVERIFY(shot::preparePage(&window, dark, QStringLiteral("#page")));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);

    auto *bar = new TabBar(&window);
    bar->addTab(QStringLiteral("home"), QStringLiteral("Home"), SorvelIcon::HOME);
    bar->addTab(QStringLiteral("downloads"), QStringLiteral("Downloads"), SorvelIcon::DOWNLOAD);
    bar->addTab(QStringLiteral("long"), QStringLiteral("A rather long title that has to fade out"));
    bar->addTab(QStringLiteral("settings"), QStringLiteral("Settings"), SorvelIcon::SETTING);
    bar->setCurrentIndex(1);
    bar->setTabMaximumWidth(180);
    layout->addWidget(bar);

    auto *pagers = new QHBoxLayout;
    auto *pager = new HorizontalPipsPager(&window);
    pager->setPageNumber(15);
    pager->setPreviousButtonDisplayMode(Mode::ALWAYS);
    pager->setNextButtonDisplayMode(Mode::ALWAYS);
    // Page 7 of 0 to 14 is the middle one, with seven pages on either side.
    pager->setCurrentIndex(7);
    auto *column = new VerticalPipsPager(&window);
    column->setPageNumber(4);
    column->setNextButtonDisplayMode(Mode::ALWAYS);
    pagers->addWidget(pager, 0, Qt::AlignTop);
    pagers->addSpacing(24);
    pagers->addWidget(column, 0, Qt::AlignTop);
    pagers->addStretch(1);
    layout->addLayout(pagers);

    auto *flip = new HorizontalFlipView(&window);
    flip->addImage(picture(QColor(0, 120, 212), QColor(0, 60, 110)));
    flip->addImage(picture(QColor(230, 120, 40), QColor(150, 40, 60)));
    flip->addImage(picture(QColor(40, 160, 90), QColor(20, 80, 60)));
    flip->setBorderRadius(8);
    flip->setCurrentIndex(1);
    layout->addWidget(flip, 0, Qt::AlignLeft);
    layout->addStretch(1);

    window.resize(760, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A stopped animation may also be one that has not begun, so the scroll value is checked too:
    // index 1 rests at 480.
    QTRY_VERIFY(flip->scrollBar->ani->state() == QAbstractAnimation::Stopped);
    QTRY_COMPARE(flip->scrollBar->value(), 480);
    // The dot's rectangle is read further down and would shift while the pager still scrolls.
    QTRY_VERIFY(pager->scrollBar->ani->state() == QAbstractAnimation::Stopped);
    // The paging buttons show while the pointer is over the view.
    flip->preButton->setOpacity(1);
    flip->nextButton->setOpacity(1);
    // repaint() draws at once, where update() would only queue the change and the grab could come
    // before it.
    flip->preButton->repaint();
    flip->nextButton->repaint();

    const QImage image = shot::grabSaved(&window, QStringLiteral("tab_view"), dark);
    QVERIFY(!image.isNull());

    // The selected tab's card, near its top-left corner.
    TabItem *current = bar->currentTab();
    const QPoint card = current->mapTo(&window, QPoint(10, 3));
    const QColor fill = dark ? QColor(40, 40, 40) : QColor(249, 249, 249);
    QVERIFY2(shot::closeTo(image.pixelColor(card), fill, 4), qPrintable(image.pixelColor(card).name()));

    // The second picture fills the view, its rounded corner cut away.
    const QPoint middle = flip->mapTo(&window, QPoint(60, 135));
    // Red tells the pictures apart: the second one's gradient runs from 230 to 150, while the
    // first has 0 at both ends and the third 40 to 20.
    QVERIFY2(image.pixelColor(middle).red() > 150, qPrintable(image.pixelColor(middle).name()));
    const QPoint corner = flip->mapTo(&window, QPoint(0, 0));
    const QColor page = dark ? QColor(32, 32, 32) : QColor(243, 243, 243);
    QVERIFY2(shot::closeTo(image.pixelColor(corner), page, 6), qPrintable(image.pixelColor(corner).name()));

    // A paging button's plate over the picture.
    const QPoint plate = flip->nextButton->mapTo(&window, QPoint(3, 3));
    const QColor plateColour = dark ? QColor(44, 44, 44) : QColor(252, 252, 252);
    QVERIFY2(shot::closeTo(image.pixelColor(plate), plateColour, 40), qPrintable(image.pixelColor(plate).name()));

    // The current dot is the darker (light) or brighter (dark) large one.
    const QRect dot = pager->visualItemRect(pager->item(7));
    // visualItemRect() answers in viewport coordinates, so the mapping starts from the viewport
    // and not from the pager itself.
    const QPoint centre = pager->viewport()->mapTo(&window, dot.topLeft() + QPoint(6, 6));
    const QColor seen = image.pixelColor(centre);
    // Only a clear difference from the page is asked for, so the same check serves a darker dot
    // and a brighter one.
    QVERIFY2(!shot::closeTo(seen, page, 30), qPrintable(seen.name()));
}

// Drags the first of three equal tabs one place to the right, in the light theme only. The order
// and the selection must be right as soon as the button is released; the positions may still take
// time to settle.
void tst_X11TabView::dragReorders()
{
    QWidget window;
    window.setObjectName(QStringLiteral("page"));
    QVERIFY(shot::preparePage(&window, false, QStringLiteral("#page")));
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new TabBar(&window);
    bar->setMovable(true);
    for (const char *key : {"A", "B", "C"})
        bar->addTab(key, QStringLiteral("Tab %1").arg(key))->setFixedWidth(120);
    layout->addWidget(bar);
    window.resize(500, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The drag is reckoned from this resting place: with tabs 120 wide, the first starts at x 5
    // and the second at 125.
    QTRY_COMPARE(bar->items.at(0)->pos(), QPoint(5, 5));

    TabItem *a = bar->items.at(0);
    QPoint pos(60, 23);   // in view's coordinates
    QTest::mousePress(a, Qt::LeftButton, {}, a->mapFrom(bar->view, pos));
    // Twenty steps of 6 make 120, exactly one tab width: the pointer goes from x 60 to 180, which
    // carries the tab past B but not past C.
    for (int i = 0; i < 20; ++i) {
        pos.rx() += 6;
        // The point is mapped anew at each step, because the tab may itself have moved and its
        // local coordinates with it.
        QTest::mouseMove(a, a->mapFrom(bar->view, pos));
    }
    QTest::mouseRelease(a, Qt::LeftButton, {}, a->mapFrom(bar->view, pos));

    QStringList keys;
    for (const TabItem *tab : bar->items)
        keys << tab->routeKey();
    QCOMPARE(keys, (QStringList{"B", "A", "C"}));
    // Compared by pointer, so the selection has to belong to the dragged tab and not to index 0,
    // where B now stands.
    QCOMPARE(bar->currentTab(), a);
    QTRY_COMPARE_WITH_TIMEOUT(a->pos(), QPoint(125, 5), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(bar->items.at(0)->pos(), QPoint(5, 5), 5000);
    QVERIFY(!shot::grabSaved(&window, QStringLiteral("tab_view_dragged"), false).isNull());
}

QTEST_MAIN(tst_X11TabView)
#include "tst_x11_tab_view.moc"
