/*
 * Tests a vertical layout that stacks widgets at their own heights and resizes its parent when one
 * of them grows or shrinks. Measuring and placing share the same arithmetic: the top margin, then
 * the heights of the visible widgets with spacing between them. A member's height change reaches
 * the parent through an event filter, and where that parent is itself a member of another such
 * layout the change travels further up. The parent's size thus follows at once, while siblings are
 * moved by a later layout pass, which is why positions are awaited and heights compared directly.
 */
#include "toolkit/components/layout/expand_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using lumetta::ExpandLayout;

namespace {

// A parent with an expand layout over widgets of the given heights.
struct Column
{
    explicit Column(const QList<int> &heights, int spacing = 2, const QMargins &margins = {})
    {
        // Layout and widgets are children of parent, which deletes them when the struct goes.
        layout = new ExpandLayout(&parent);
        layout->setSpacing(spacing);
        layout->setContentsMargins(margins);
        for (int h : heights) {
            auto *w = new QWidget(&parent);
            // The layout keeps this height; the width of 100 is replaced once it places the
            // widget.
            w->resize(100, h);
            layout->addWidget(w);
            widgets << w;
        }
    }

    QWidget parent;
    ExpandLayout *layout;
    QList<QWidget *> widgets;
};

// A setting card group as the settings page builds it: a title above an
// expand layout of cards, its height the cards' height plus 46.
class Group : public QWidget
{
public:
    explicit Group(const QList<int> &cardHeights, QWidget *parent) : QWidget(parent)
    {
        auto *vBox = new QVBoxLayout(this);
        vBox->setContentsMargins(0, 0, 0, 0);
        vBox->addWidget(new QLabel(QStringLiteral("Group"), this));
        cards = new ExpandLayout;
        cards->setSpacing(2);
        cards->setContentsMargins(0, 0, 0, 0);
        vBox->addLayout(cards);
        for (int h : cardHeights) {
            auto *card = new QWidget(this);
            card->resize(width(), h);
            cards->addWidget(card);
            cardList << card;
        }
    }
    void fitHeight() { resize(width(), cards->heightForWidth(width()) + 46); }

    ExpandLayout *cards;
    QList<QWidget *> cardList;
};

} // namespace

class tst_ExpandLayout : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void emptyLayout();
    void widgetsAreNoItems();
    void contentWidthIsTheLeast_data();
    void contentWidthIsTheLeast();
    void addingTwiceKeepsOne();
    void heightChangeResizesParent_data();
    void heightChangeResizesParent();
    void destroyedMemberIsSkipped();
    void settingsPageGrowsWithCard();
};

void tst_ExpandLayout::placement_data()
{
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("ys");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("width");

    // 50 + 2 + 70 + 2 + 50 = 174, with no spacing after the last widget.
    QTest::newRow("three visible") << QList<int>{50, 70, 50} << -1 << QMargins() << 174
                                   << QList<int>{0, 52, 124} << 0 << 600;
    // The hidden first widget gives up its height but not the spacing before the second, so the
    // column starts at 2: 2 + 70 + 2 + 50 = 124. In ys, -1 marks a widget that is not placed.
    QTest::newRow("first hidden keeps a spacing") << QList<int>{50, 70, 50} << 0 << QMargins() << 124
                                                  << QList<int>{-1, 2, 74} << 0 << 600;
    // 50 + 2 + 50 = 102: a hidden widget further down takes neither height nor spacing.
    QTest::newRow("middle hidden") << QList<int>{50, 70, 50} << 1 << QMargins() << 102
                                   << QList<int>{0, -1, 52} << 0 << 600;
    // The height is 10 + 50 + 2 + 70 = 132 and the width 600 - 36 - 36 = 528.
    QTest::newRow("settings page margins") << QList<int>{50, 70} << -1 << QMargins(36, 10, 36, 0) << 132
                                           << QList<int>{10, 62} << 36 << 528;
}

void tst_ExpandLayout::placement()
{
    QFETCH(QList<int>, heights);
    QFETCH(int, hidden);
    QFETCH(QMargins, margins);
    QFETCH(int, height);
    QFETCH(QList<int>, ys);
    QFETCH(int, x);
    QFETCH(int, width);

    Column c(heights, 2, margins);
    if (hidden >= 0)
        c.widgets[hidden]->hide();
    // One snapshot serves two checks: measuring moves nothing, and placing leaves a hidden widget
    // where it was.
    const QList<QRect> before = [&] {
        QList<QRect> g;
        for (QWidget *w : std::as_const(c.widgets))
            g << w->geometry();
        return g;
    }();
    QCOMPARE(c.layout->heightForWidth(600), height);
    for (int i = 0; i < c.widgets.size(); ++i)
        QCOMPARE(c.widgets[i]->geometry(), before[i]); // measuring moves nothing

    // The rectangle is taller than the content, and the surplus is not shared out: each widget
    // keeps its own height.
    c.layout->setGeometry(QRect(0, 0, 600, 500));
    for (int i = 0; i < c.widgets.size(); ++i) {
        if (ys[i] < 0) {
            QCOMPARE(c.widgets[i]->geometry(), before[i]);
            continue;
        }
        QCOMPARE(c.widgets[i]->geometry(), QRect(x, ys[i], width, heights[i]));
    }
}

void tst_ExpandLayout::emptyLayout()
{
    QWidget parent;
    auto *layout = new ExpandLayout(&parent);
    layout->setContentsMargins(36, 10, 36, 4);
    // The top margin alone counts here; the bottom margin of 4 is left out.
    QCOMPARE(layout->heightForWidth(300), 10);
    // Each side is one less than its margins add up to (72 and 14), which matches a maximum that
    // starts from QSize(), -1 by -1.
    QCOMPARE(layout->minimumSize(), QSize(71, 13));
    QCOMPARE(layout->sizeHint(), layout->minimumSize());
    QCOMPARE(layout->expandingDirections(), Qt::Vertical);
}

void tst_ExpandLayout::widgetsAreNoItems()
{
    Column c({30, 40});
    c.widgets[0]->setMinimumSize(120, 20);
    c.widgets[1]->setMinimumSize(80, 35);
    // Code that walks count() and itemAt() sees no members; widgets() lists them instead.
    QCOMPARE(c.layout->count(), 0);
    QVERIFY(!c.layout->itemAt(0));
    QVERIFY(!c.layout->takeAt(0));
    QCOMPARE(c.layout->minimumSize(), QSize(120, 35)); // largest of each, not summed
    c.layout->setGeometry(QRect(0, 0, 300, 200));
    QCOMPARE(c.widgets[1]->geometry(), QRect(0, 32, 300, 40));
}

void tst_ExpandLayout::contentWidthIsTheLeast_data()
{
    QTest::addColumn<int>("explicitWidth");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("fromContent");
    QTest::newRow("a line of text") << 0 << false << true;
    QTest::newRow("a width set on the widget rules") << 50 << false << false;
    QTest::newRow("hidden takes no room") << 0 << true << false;
}

// However narrow the layout's parent is made, a widget keeps what its own
// content needs: a scroll area around the parent scrolls to the rest.
void tst_ExpandLayout::contentWidthIsTheLeast()
{
    QFETCH(int, explicitWidth);
    QFETCH(bool, hidden);
    QFETCH(bool, fromContent);

    Column c({30}, 2, QMargins(36, 10, 36, 0));
    auto *card = new QWidget(&c.parent);
    auto *row = new QHBoxLayout(card);
    row->addWidget(new QLabel(QStringLiteral("Discover new features and learn useful tips"), card));
    row->addWidget(new QLabel(QStringLiteral("Open help page"), card));
    card->setMinimumWidth(explicitWidth);
    card->setFixedHeight(70);
    card->setHidden(hidden);
    c.layout->addWidget(card);

    // A content width applies to a visible card without a minimum width of its own; otherwise the
    // explicit width is expected, which is 0 in the hidden row.
    const int least = fromContent ? card->minimumSizeHint().width() : explicitWidth;
    // Guards the table: were the content no wider than 50, the explicit width could not be told
    // from it.
    QVERIFY(card->minimumSizeHint().width() > 100);
    // 72 is the left and right margin together, 36 + 36.
    QCOMPARE(c.layout->minimumSize().width(), least + 72);
    QCOMPARE(c.parent.minimumSizeHint().width(), least + 72);
}

void tst_ExpandLayout::addingTwiceKeepsOne()
{
    Column c({30});
    c.layout->addWidget(c.widgets[0]);
    QCOMPARE(c.layout->widgets().size(), 1);
    c.parent.resize(200, 100);
    c.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.parent));
    c.widgets[0]->resize(c.widgets[0]->width(), 50);
    // From 30 to 50 adds 20 to the parent's 100. A second filter on the same widget would add it
    // twice and give 140.
    QCOMPARE(c.parent.height(), 120); // one filter, one resize
}

void tst_ExpandLayout::heightChangeResizesParent_data()
{
    QTest::addColumn<int>("widthChange");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("parentHeight");
    // Going from 50 to 120 adds 70 to the parent's 300; the next row goes from 50 to 20 and takes
    // 30 off.
    QTest::newRow("grows") << 0 << 120 << 370;
    QTest::newRow("shrinks") << 0 << 20 << 270;
    // A resize that changes the width leaves the parent alone, even when the height changes with
    // it.
    QTest::newRow("width changes too") << -50 << 120 << 300;
    QTest::newRow("width only") << -50 << 50 << 300;
}

void tst_ExpandLayout::heightChangeResizesParent()
{
    QFETCH(int, widthChange);
    QFETCH(int, height);
    QFETCH(int, parentHeight);

    Column c({50});
    c.parent.resize(400, 300);
    c.parent.show();
    // The window has to be laid out before the test resizes anything, so that the width read below
    // is the placed one and no earlier resize blurs the result.
    QVERIFY(QTest::qWaitForWindowExposed(&c.parent));
    QWidget *w = c.widgets[0];
    w->resize(w->width() + widthChange, height);
    QCOMPARE(c.parent.height(), parentHeight);
    QCOMPARE(c.parent.width(), 400);
    if (widthChange == 0) {
        // Growing and shrinking must cancel out, or the parent would drift a little with each
        // change.
        w->resize(w->width(), 50); // and back again
        QCOMPARE(c.parent.height(), 300);
    }

    // An object that is no member leaves the parent alone.
    QWidget stranger(&c.parent);
    // A height change of 80 at constant width, handed straight to the filter: it would count if
    // the sender were a member.
    QResizeEvent resize(QSize(10, 90), QSize(10, 10));
    QVERIFY(!c.layout->eventFilter(&stranger, &resize));
    QCOMPARE(c.parent.height(), widthChange == 0 ? 300 : parentHeight);
}

void tst_ExpandLayout::destroyedMemberIsSkipped()
{
    Column c({50, 70, 50});
    // The layout has to drop the destroyed widget by itself. What is left measures 50 + 2 + 50 =
    // 102, and the former third widget moves up to 52.
    delete c.widgets[1];
    c.widgets.removeAt(1);
    QCOMPARE(c.layout->heightForWidth(600), 102);
    c.layout->setGeometry(QRect(0, 0, 600, 500));
    QCOMPARE(c.widgets[1]->geometry(), QRect(0, 52, 600, 50));
    QCOMPARE(c.layout->minimumSize(), QSize(0, 0));
}

void tst_ExpandLayout::settingsPageGrowsWithCard()
{
    QWidget content;
    auto *page = new ExpandLayout(&content);
    page->setSpacing(26);
    page->setContentsMargins(36, 10, 36, 0);
    auto *group1 = new Group({50, 50}, &content);
    auto *group2 = new Group({50}, &content);
    page->addWidget(group1);
    page->addWidget(group2);
    content.resize(800, 600);
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    // Called once the page has given the groups their width, as the resize keeps whatever width it
    // finds.
    group1->fitHeight();
    group2->fitHeight();
    // Read after both fitHeight() calls, because each of them also resizes the content widget.
    const int contentHeight = content.height();
    QTRY_COMPARE(group2->y(), 10 + group1->height() + 26);
    const int group1Height = group1->height();
    const int group2Y = group2->y();
    QCOMPARE(group1->width(), 728);

    // Two steps in one call: the card's extra 70 resizes its group, and the group's resize, seen
    // by the page layout, resizes the content by the same 70.
    group1->cardList[0]->resize(group1->cardList[0]->width(), 120);
    QCOMPARE(group1->height(), group1Height + 70);
    QCOMPARE(content.height(), contentHeight + 70);
    QTRY_COMPARE(group2->y(), group2Y + 70);
    // The first card's new height of 120 plus the spacing of 2.
    QTRY_COMPARE(group1->cardList[1]->y() - group1->cardList[0]->y(), 122);
}

QTEST_MAIN(tst_ExpandLayout)
#include "tst_expand_layout.moc"
