/*
 * Checks a vertical box layout that keeps its own record of widgets beside the items Qt holds. The
 * two can differ: insertWidget() and spacings reach only Qt's side, and a widget added twice is
 * recorded twice. The cases follow what removing and deleting do to both sides, and what becomes
 * of the widget itself: its visibility, its parent and its lifetime.
 */
#include "toolkit/components/layout/v_box_layout.h"

#include <QSpacerItem>
#include <QtTest>

#include <stdexcept>

using lumetta::VBoxLayout;

namespace {

// Unwraps the guarded pointers so that lists can be compared; a widget deleted meanwhile would
// appear as null.
QList<QWidget *> recorded(const VBoxLayout &layout)
{
    QList<QWidget *> list;
    for (const QPointer<QWidget> &w : layout.widgets)
        list << w.data();
    return list;
}

int indexInLayout(const QLayout &layout, QWidget *w)
{
    // Asks about Qt's items, not the record; -1 means that the layout no longer holds the widget.
    return layout.indexOf(w);
}

} // namespace

class tst_VBoxLayout : public QObject
{
    Q_OBJECT

private slots:
    void addWidgets_data();
    void addWidgets();
    void removeFirstRecordOnly();
    void removeUnrecordedThrows_data();
    void removeUnrecordedThrows();
    void deleteWidget();
    void removeAllWidget();
};

void tst_VBoxLayout::addWidgets_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("three") << 3;
}

void tst_VBoxLayout::addWidgets()
{
    QFETCH(int, count);
    QWidget parent;
    // Shown before anything is added, since the widgets can only become visible at once under a
    // visible parent.
    parent.show();
    VBoxLayout layout(&parent);
    QList<QWidget *> widgets;
    for (int i = 0; i < count; ++i)
        widgets << new QWidget;
    layout.addWidgets(widgets);
    QCOMPARE(recorded(layout), widgets);
    QCOMPARE(layout.count(), count);
    for (int i = 0; i < count; ++i) {
        QVERIFY(widgets[i]->isVisible()); // shown at once under a visible parent
        QCOMPARE(widgets[i]->parentWidget(), &parent);
        QCOMPARE(layout.itemAt(i)->alignment(), Qt::AlignTop);
    }

    auto *centred = new QWidget;
    // An explicit alignment replaces the default AlignTop. The new item comes last, at index
    // count.
    layout.addWidget(centred, 2, Qt::AlignHCenter);
    QCOMPARE(layout.itemAt(count)->alignment(), Qt::AlignHCenter);
    QCOMPARE(layout.stretch(count), 2);
}

void tst_VBoxLayout::removeFirstRecordOnly()
{
    QWidget parent;
    VBoxLayout layout(&parent);
    auto *w = new QWidget;
    auto *other = new QWidget;
    layout.addWidget(w);
    layout.addWidget(other);
    layout.addWidget(w);
    QCOMPARE(recorded(layout), (QList<QWidget *>{w, other, w}));
    // Drops only the first of the two records of w, yet Qt's layout lets go of w entirely. The
    // widget remains a child of the parent.
    layout.removeWidget(w);
    QCOMPARE(recorded(layout), (QList<QWidget *>{other, w}));
    QCOMPARE(indexInLayout(layout, w), -1);
    QCOMPARE(w->parentWidget(), &parent);
}

void tst_VBoxLayout::removeUnrecordedThrows_data()
{
    QTest::addColumn<bool>("inserted");
    QTest::addColumn<bool>("byDelete");
    QTest::newRow("inserted, removed") << true << false;
    QTest::newRow("inserted, deleted") << true << true;
    QTest::newRow("stranger, removed") << false << false;
}

void tst_VBoxLayout::removeUnrecordedThrows()
{
    QFETCH(bool, inserted);
    QFETCH(bool, byDelete);

    QWidget parent;
    parent.show();
    VBoxLayout layout(&parent);
    // Guarded, so that a deletion would show as null further down.
    QPointer<QWidget> w = new QWidget(&parent);
    if (inserted)
        layout.insertWidget(0, w);
    // A child created after its parent was shown stays hidden until it is shown itself, and the
    // stranger is in no layout that could do it.
    w->show();
    if (byDelete)
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, layout.deleteWidget(w));
    else
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, layout.removeWidget(w));
    // The Qt layout let go first; the widget is neither hidden nor deleted.
    QCOMPARE(layout.count(), 0);
    // Carries out any deleteLater() now; otherwise a wrongly scheduled deletion would go unnoticed
    // by the check that follows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w);
    QVERIFY(w->isVisible());
}

void tst_VBoxLayout::deleteWidget()
{
    QWidget parent;
    parent.show();
    VBoxLayout layout(&parent);
    QPointer<QWidget> w = new QWidget;
    layout.addWidget(w);
    QVERIFY(w->isVisible());
    layout.deleteWidget(w);
    // Hidden and forgotten at once, but still alive: the deletion waits for the event loop, which
    // the last check lets run.
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    QVERIFY(layout.widgets.isEmpty());
    QCOMPARE(layout.count(), 0);
    QTRY_VERIFY(!w);
}

void tst_VBoxLayout::removeAllWidget()
{
    QWidget parent;
    parent.resize(200, 300);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    VBoxLayout layout(&parent);
    auto *a = new QWidget;
    auto *b = new QWidget;
    layout.addWidgets({a, b});
    layout.addSpacing(12);
    // Lays the widgets out now, so that the geometry noted next is the real one and not a default.
    layout.activate();
    const QRect geometryOfB = b->geometry();

    // Only the recorded widgets leave the layout. They stay visible, in place and with the same
    // parent, so the caller decides what becomes of them.
    layout.removeAllWidget();
    QVERIFY(layout.widgets.isEmpty());
    QCOMPARE(layout.count(), 1); // the unrecorded spacing stays
    QVERIFY(layout.itemAt(0)->spacerItem());
    QVERIFY(a->isVisible() && b->isVisible());
    QCOMPARE(b->geometry(), geometryOfB);
    QCOMPARE(a->parentWidget(), &parent);
}

QTEST_MAIN(tst_VBoxLayout)
#include "tst_v_box_layout.moc"
