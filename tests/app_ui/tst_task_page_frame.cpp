/*
 * Checks the look of the empty-state card and the layout of the scrolling page frame, from pixels,
 * palettes and geometry of widgets that are mostly shown for real. The card's colours are read
 * over a Host of known colour and compared with the fill blended onto it, in both themes. The
 * frame tests then check that the title belongs to the page and the content to the inner view,
 * which is why only the content moves. The theme is shared by the whole application, so it is put
 * back to light before every test row, and the resources are loaded once before any of them.
 */
#include "colour_probe.h"

#include "app/common/icon.h"
#include "app/common/resource.h"
#include "app/components/empty_status_widget.h"
#include "app/components/interface.h"

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/label.h"

#include <QPalette>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace cadmora;
using colourtest::blend;
using colourtest::describe;
using colourtest::Host;
using colourtest::near;

namespace {

constexpr QSize kHostSize(400, 300);

// A page as a subclass makes it: the viewport begins under its header.
class HeaderPage : public Interface
{
public:
    using Interface::setViewportMargins;
};

} // namespace

class tst_TaskPageFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(initResources()); }
    // QtTest calls this before each data row, so a dark row, or a theme test that stopped half
    // way, does not colour the next one.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void emptyCardLook_data();
    void emptyCardLook();
    void emptyCardFollowsTheme();
    void emptyCardContent();

    void frameGeometry();
    void titleIsTheRouteKey_data();
    void titleIsTheRouteKey();
    void onlyTheContentScrolls();
};

void tst_TaskPageFrame::emptyCardLook_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The card's own fill from the first paint (not the plain card's), no
// outline, and the same fill under the mouse.
void tst_TaskPageFrame::emptyCardLook()
{
    QFETCH(bool, dark);
    // The theme is set before the card is made, so the first paint must already have the right
    // fill with no change of theme to wait for.
    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    // The expected pixels are worked out from this background, so it has to be a known, opaque
    // colour.
    const QColor page = dark ? QColor(32, 32, 32) : QColor(120, 120, 120);
    Host host(page, kHostSize);
    auto *card = new EmptyStatusWidget(Logo::SMILEFACE, QStringLiteral("Nothing here"), &host);
    card->move(20, 20);
    card->adjustSize();
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    const QColor fill = dark ? kEmptyStatusFillDark : kEmptyStatusFillLight;
    QCOMPARE(card->backgroundColor(), fill);
    QCOMPARE(card->getBorderRadius(), kEmptyStatusRadius);
    // Each call grabs the host afresh and takes a point in the card's own coordinates. Widget
    // positions serve directly as image pixels, which holds at a device pixel ratio of 1.
    const auto at = [&](int x, int y) { return host.grab().toImage().pixelColor(card->mapTo(&host, QPoint(x, y))); };
    // Four pixels from the left and six from the bottom lies within the card's 16 and 20 px
    // margins, clear of icon and caption.
    const QColor inside = at(4, card->height() - 6);
    QVERIFY2(near(inside, blend(page, fill)), qPrintable(describe(inside)));
    // No outline: the edge row is the page blended with the fill, never darker.
    const QColor edge = at(card->width() / 2, 1);
    QVERIFY2(near(edge, blend(page, fill), 3), qPrintable(describe(edge)));
    // The topmost row must be the bare page colour, so the fill may begin no higher than row 1.
    QCOMPARE(at(card->width() / 2, 0), page);

    QTest::mouseMove(card, QPoint(10, 10));
    // The enter event is sent by hand, so the hover does not depend on the platform delivering
    // one.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), card->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(card, &enter);
    // The button stays down while the colour is compared, which covers the pressed state along
    // with the hover.
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_COMPARE(card->backgroundColor(), fill);
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(10, 10));
}

void tst_TaskPageFrame::emptyCardFollowsTheme()
{
    Host host(Qt::gray, kHostSize);
    auto *card = new EmptyStatusWidget(Logo::SMILEFACE, QStringLiteral("Nothing here"), &host);
    host.show();
    // A style sheet reaches a widget's palette when the widget is polished, so the label is
    // polished before its text colour is read.
    card->label->ensurePolished();
    QCOMPARE(card->label->palette().color(QPalette::WindowText), kEmptyStatusTextLight);

    lumetta::setTheme(lumetta::Theme::DARK);
    // The new fill need not be there as soon as setTheme returns, so the check is retried for up
    // to two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(card->backgroundColor(), kEmptyStatusFillDark, 2000);
    card->label->ensurePolished();
    QTRY_COMPARE(card->label->palette().color(QPalette::WindowText), kEmptyStatusTextDark);
    lumetta::setTheme(lumetta::Theme::LIGHT);
    QTRY_COMPARE_WITH_TIMEOUT(card->backgroundColor(), kEmptyStatusFillLight, 2000);
}

void tst_TaskPageFrame::emptyCardContent()
{
    EmptyStatusWidget card(lumetta::SorvelIcon::INFO, QStringLiteral("A caption"));
    QCOMPARE(card.iconWidget->size(), kEmptyStatusIconSize);
    QCOMPARE(card.label->alignment(), Qt::AlignCenter);
    // Taken while the first caption is still set. A caption 50 px wide gives a width of 112, one
    // of 200 px gives 232.
    const QSize before = card.sizeHint();
    // Natural size: 32 px wider than the wider of icon and caption, and
    // 20 + 80 + 10 + caption + 20 high.
    QCOMPARE(before.width(), 32 + qMax(80, card.label->sizeHint().width()));
    QCOMPARE(before.height(), 130 + card.label->sizeHint().height());

    card.setIcon(Logo::SMILEFACE);
    card.setText(QStringLiteral("B"));
    // The icon is compared by address: the widget must refer to the Logo object itself, not to a
    // copy of it.
    QVERIFY(card.iconWidget->storedIcon().sorvelIcon() == &Logo::SMILEFACE);
    QCOMPARE(card.label->text(), QStringLiteral("B"));
    // Replacing icon and caption must leave radius, icon size and margins as they were.
    QCOMPARE(card.getBorderRadius(), kEmptyStatusRadius);
    QCOMPARE(card.iconWidget->size(), kEmptyStatusIconSize);
    QCOMPARE(card.vBoxLayout->contentsMargins(), QMargins(16, 20, 16, 20));
}

void tst_TaskPageFrame::frameGeometry()
{
    Interface page;
    QCOMPARE(page.size(), kInterfaceInitialSize);
    QCOMPARE(page.titleLabel->font().pixelSize(), kInterfaceTitleFontSize);
    QCOMPARE(page.titleLabel->font().weight(), QFont::DemiBold);
    // As a child of the page and not of the scrolled view, the title keeps its place when the
    // content moves.
    QCOMPARE(page.titleLabel->parentWidget(), &page);
    QCOMPARE(page.widget(), page.view);
    QVERIFY(page.widgetResizable());
    QCOMPARE(page.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(page.styleSheet().contains(QStringLiteral("transparent")));
    QVERIFY(page.view->styleSheet().contains(QStringLiteral("transparent")));

    auto *fixed = new QWidget;
    fixed->setFixedHeight(30);
    page.vBoxLayout->addWidget(fixed);
    page.setTitle(QStringLiteral("Frame"));
    page.resize(700, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.titleLabel->pos(), QPoint(30, 33));
    // 30 px are kept free on either side of the title.
    QCOMPARE(page.titleLabel->width(), 700 - 60);
    // QRect's bottom is the last row inside, hence the 1; the 20 is the gap. The two positions
    // have different parents and compare only because the unscrolled view starts at the page's
    // origin.
    QCOMPARE(fixed->y(), page.titleLabel->geometry().bottom() + 1 + 20);
    // Without margins the viewport takes the whole page, under the title.
    QCOMPARE(page.viewport()->geometry(), page.rect());
}

void tst_TaskPageFrame::titleIsTheRouteKey_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("one") << QStringList{"Task"};
    QTest::newRow("replaced") << QStringList{"Task", "Settings"};
    QTest::newRow("empty") << QStringList{"Task", ""};
}

// The last title wins in both the label and the object name, also when it is empty. The main
// window's navigation items are looked up by that object name.
void tst_TaskPageFrame::titleIsTheRouteKey()
{
    QFETCH(QStringList, titles);
    Interface page;
    for (const QString &title : std::as_const(titles))
        page.setTitle(title);
    QCOMPARE(page.titleLabel->text(), titles.last());
    QCOMPARE(page.objectName(), titles.last());
}

void tst_TaskPageFrame::onlyTheContentScrolls()
{
    HeaderPage page;
    page.setTitle(QStringLiteral("Long"));
    // The margin leaves a viewport about 300 px high for 3000 px of content, so there must be
    // something to scroll.
    page.setViewportMargins(0, 100, 0, 0);
    auto *content = new QWidget;
    content->setMinimumSize(200, 3000); // narrower than the page: stretched to it
    page.viewLayout->addWidget(content);
    page.resize(600, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(page.verticalScrollBar()->maximum() > 0);
    QCOMPARE(page.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(page.view->width(), page.viewport()->width());

    const QPoint title = page.titleLabel->pos();
    page.verticalScrollBar()->setValue(500);
    // Scrolling moves the view up inside the viewport by the bar's value, so 500 puts it at -500
    // while the title stays.
    QTRY_COMPARE(page.view->y(), -500);
    QCOMPARE(page.titleLabel->pos(), title);
}

QTEST_MAIN(tst_TaskPageFrame)
#include "tst_task_page_frame.moc"
