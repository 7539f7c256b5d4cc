#include "support/focus_probe.h"

#include "toolkit/components/layout/expand_layout.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/spin_box.h"
#include "toolkit/components/widgets/switch_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A window whose controls are made in one order and laid out in another;
// `expected` holds the stops as the page shows them.
struct Page
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QList<QWidget *> expected;
};

// Three controls made last to first, stacked first to last.
Page stacked()
{
    Page page;
    auto *third = new PushButton(QStringLiteral("third"), page.window.get());
    auto *second = new LineEdit(page.window.get());
    auto *first = new PushButton(QStringLiteral("first"), page.window.get());
    auto *layout = new QVBoxLayout(page.window.get());
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(third)})
        layout->addWidget(w);
    page.expected = {first, second, third};
    return page;
}

// Rows of a card: a label and a control side by side, rows made bottom up; a
// row's own container takes no focus and holds a switch (its indicator is the
// stop) and a spin box (one stop, whatever it holds inside).
Page rows()
{
    Page page;
    auto *layout = new QVBoxLayout(page.window.get());
    QList<QWidget *> rowsMade;
    QList<QList<QWidget *>> stopsOfRow;
    for (int i = 0; i < 3; ++i) {
        auto *row = new QWidget(page.window.get());
        auto *h = new QHBoxLayout(row);
        h->addWidget(new QLabel(QStringLiteral("row %1").arg(i), row));
        h->addStretch(1);
        auto *spin = new CompactSpinBox(row);
        auto *sw = new SwitchButton(row);
        // Added right to left of their making.
        h->addWidget(sw);
        h->addWidget(spin);
        rowsMade.prepend(row);
        stopsOfRow.prepend({sw->indicator, spin});
    }
    for (QWidget *row : rowsMade)
        layout->addWidget(row);
    for (const QList<QWidget *> &stops : stopsOfRow)
        page.expected += stops;
    return page;
}

// The members of an expand layout are no layout items; a button laid out in
// a box below them comes after them.
Page expand()
{
    Page page;
    auto *outer = new QVBoxLayout(page.window.get());
    auto *group = new QWidget(page.window.get());
    auto *last = new PushButton(QStringLiteral("last"), page.window.get());
    auto *b = new PushButton(QStringLiteral("b"), group);
    auto *a = new PushButton(QStringLiteral("a"), group);
    auto *expandLayout = new lumetta::ExpandLayout(group);
    expandLayout->addWidget(a);
    expandLayout->addWidget(b);
    group->setMinimumHeight(80);
    outer->addWidget(group);
    outer->addWidget(last);
    page.expected = {a, b, last};
    return page;
}

// Children placed by hand come after the laid-out ones, in the order made;
// a pop-up child keeps a focus chain of its own.
Page byHand()
{
    Page page;
    auto *placed = new PushButton(QStringLiteral("placed"), page.window.get());
    placed->move(200, 0);
    auto *popup = new QWidget(page.window.get(), Qt::Popup);
    new PushButton(QStringLiteral("in pop-up"), popup);
    auto *laidOut = new LineEdit(page.window.get());
    auto *layout = new QVBoxLayout(page.window.get());
    layout->addWidget(laidOut);
    page.expected = {laidOut, placed};
    return page;
}

} // namespace

// Tab follows the order a page is laid out in, not the order its controls
// were made in.
class tst_TabOrder : public QObject
{
    Q_OBJECT

private slots:
    void followsLayout_data();
    void followsLayout();
};

void tst_TabOrder::followsLayout_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("stacked") << 0;
    QTest::newRow("rows") << 1;
    QTest::newRow("expand layout") << 2;
    QTest::newRow("placed by hand") << 3;
}

void tst_TabOrder::followsLayout()
{
    QFETCH(int, which);
    Page page = which == 0 ? stacked() : which == 1 ? rows() : which == 2 ? expand() : byHand();
    QCOMPARE(lumetta::tabStopsAsLaidOut(page.window.get()), page.expected);

    lumetta::setTabOrderAsLaidOut(page.window.get());
    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
    page.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.window.get()));
    page.expected.first()->setFocus();
    // Around once and back to the first.
    QList<QWidget *> walked{QApplication::focusWidget()};
    for (int i = 0; i < page.expected.size(); ++i) {
        focusprobe::press(page.window.get(), Qt::Key_Tab);
        walked << QApplication::focusWidget();
    }
    QCOMPARE(walked, page.expected + QList<QWidget *>{page.expected.first()});
}

QTEST_MAIN(tst_TabOrder)
#include "tst_tab_order.moc"
