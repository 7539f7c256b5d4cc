/*
 * Checks a list that keeps its current row in the middle of nine visible ones, together with its
 * scroll buttons. Up to nine texts are padded with four blank rows above and below; ten or more
 * are laid out twice, so that a step near an end can jump to the same text in the other copy. The
 * tests drive a list directly or through step() and compare current row, scroll value and signal
 * count. The top row is the current row minus four, within the scroll bar's range. User steps
 * glide and emit a signal, while setting an index, a text or new items emits none.
 */
#include "button_probe.h"

#include "toolkit/components/widgets/cycle_list_widget.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/common/style_sheet.h"

#include <QPropertyAnimation>
#include <QScrollBar>

namespace {

// Row height in pixels. The list scrolls per pixel, so expected scroll values are multiples of
// this: with row 6 on top the value is 6 * 37 = 222.
constexpr int kRow = 37;

// Gives t0 to t(n-1), all distinct, so that a text tells which entry a row shows. Zero gives an
// empty list.
QStringList texts(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("t%1").arg(i);
    return list;
}

int scrollValue(CycleListWidget *list)
{
    return list->verticalScrollBar()->value();
}

// The pickers' sheet takes the list's frame away, so that nine rows fill the
// viewport exactly; the lists here wear it too.
void pickerLook(CycleListWidget *list)
{
    lumetta::SorvelStyleSheet::TIME_PICKER.apply(list);
    // Polishing here applies the sheet before the first show, so the frame is already gone when a
    // test reads scroll values.
    list->ensurePolished();
}

// Stopped is also the state of an animation that has never run. A true result straight after a
// call therefore shows that no glide began, while after a step it has to be waited for.
bool glideDone(CycleListWidget *list)
{
    return list->vScrollBar->ani->state() == QAbstractAnimation::Stopped;
}

// The widget must be a scroll area, since the cast below is unchecked. The pixel delta stays null
// and the angle delta alone carries the turn; negative means down.
void wheel(QWidget *w, int deltaY)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // A scroll area takes pointer events through its viewport.
    QApplication::sendEvent(static_cast<QAbstractScrollArea *>(w)->viewport(), &e);
}

// One user step, as "down", "up", "wheel:<dy>", "key:down", "key:up",
// "button:up", "button:down" or "click:<row>".
void step(CycleListWidget *list, const QString &action)
{
    // Plain "down" and "up" give a single part, so p[1] may be read only in the branches whose
    // action has a colon. The QFAIL at the end leaves this helper but not the calling test, which
    // runs on with the failure recorded.
    const QStringList p = action.split(':');
    if (p[0] == "down")
        list->scrollDown();
    else if (p[0] == "up")
        list->scrollUp();
    else if (p[0] == "wheel")
        wheel(list, p[1].toInt());
    else if (p[0] == "key")
        QTest::keyClick(list, p[1] == "down" ? Qt::Key_Down : Qt::Key_Up);
    else if (p[0] == "button") {
        // The buttons show while the pointer is over the list.
        QEnterEvent enter(QPointF(5, 100), QPointF(5, 100), QPointF(list->mapToGlobal(QPoint(5, 100))));
        QApplication::sendEvent(list, &enter);
        QTest::mouseClick(p[1] == "up" ? list->upButton : list->downButton, Qt::LeftButton);
    }
    else if (p[0] == "click") {
        // The row has to be in view, because the click goes to its place in the viewport. With row
        // 12 current, row 8 is on top, so row 14 starts at y = 6 * 37 = 222 of 333.
        const QRect r = list->visualItemRect(list->item(p[1].toInt()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    } else
        QFAIL(qPrintable("unknown step " + action));
}

} // namespace

class tst_CycleListWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so a dark row of scrollButtonGlyph cannot
    // affect the run after it.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void geometry();
    void fill_data();
    void fill();
    void stepping_data();
    void stepping();
    void jumpBetweenCopies_data();
    void jumpBetweenCopies();
    void endlessStepping();
    void selectByText_data();
    void selectByText();
    void quietOperations();
    void refill();
    void buttonsFollowPointer();
    void scrollButtonGlyph_data();
    void scrollButtonGlyph();
};

void tst_CycleListWidget::geometry()
{
    CycleListWidget list(texts(12), QSize(80, kRow));
    // The list adds 8 to the item width, 80 + 8 = 88, and is nine rows high, 9 * 37 = 333.
    QCOMPARE(list.size(), QSize(88, 333));
    QCOMPARE(QString::fromLatin1(list.metaObject()->className()), QStringLiteral("CycleListWidget"));
    QCOMPARE(QString::fromLatin1(list.upButton->metaObject()->className()), QStringLiteral("ScrollButton"));
    QCOMPARE(list.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list.vScrollBar->duration, 250);
    // The bar stays hidden for good, yet it is needed: its animation is what moves the rows.
    QVERIFY(list.vScrollBar->isForceHidden());
    QVERIFY(list.upButton->isHidden());
    QVERIFY(list.downButton->isHidden());

    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.upButton->geometry(), QRect(0, 0, 88, 34));
    QCOMPARE(list.downButton->geometry(), QRect(0, 333 - 34, 88, 34));
    QVERIFY(!list.vScrollBar->isVisible());
}

void tst_CycleListWidget::fill_data()
{
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<bool>("loops");
    QTest::newRow("none") << 0 << 8 << 4 << 0 << false;
    QTest::newRow("three") << 3 << 11 << 4 << 0 << false;
    QTest::newRow("nine, still padded") << 9 << 17 << 4 << 0 << false;
    // The smallest looping case here: 2 * 10 rows, with the current one on row 10, where the
    // second copy begins. Row 10 - 4 = 6 is then on top.
    QTest::newRow("ten loop") << 10 << 20 << 10 << 6 << true;
    QTest::newRow("thirty-one loop") << 31 << 62 << 31 << 27 << true;
}

void tst_CycleListWidget::fill()
{
    QFETCH(int, texts);
    QFETCH(int, rows);
    QFETCH(int, current);
    QFETCH(int, topRow);
    QFETCH(bool, loops);

    // The fetched int hides the helper of the same name, so the call needs the leading colons.
    const QStringList given = ::texts(texts);
    CycleListWidget list(given, QSize(80, kRow), Qt::AlignLeft);
    QCOMPARE(list.count(), rows);
    QCOMPARE(list.isCycle, loops);
    QCOMPARE(list.currentIndex(), current);
    QCOMPARE(list.currentItem(), list.item(current));
    QCOMPARE(list.originItems, given);
    // The list is never shown in this test, so the starting position has to be in place once the
    // constructor returns.
    QCOMPARE(scrollValue(&list), topRow * kRow);

    for (int r = 0; r < rows; ++r) {
        QListWidgetItem *item = list.item(r);
        QCOMPARE(item->sizeHint(), QSize(80, kRow));
        QCOMPARE(Qt::Alignment(item->textAlignment()), Qt::AlignLeft | Qt::AlignVCenter);
        // Maps a row back to its text. With ten texts row 13 shows 13 % 10 = 3; with three, row 5
        // shows 5 - 4 = 1, and rows 0 to 3 and 7 to 10 are blank. Blank rows carry no item flags,
        // so they can be neither enabled nor selected.
        const int textIndex = loops ? r % texts : r - 4;
        const bool blank = textIndex < 0 || textIndex >= texts;
        QCOMPARE(item->text(), blank ? QString() : given.at(textIndex));
        QCOMPARE(item->flags() == Qt::NoItemFlags, blank);
    }
}

void tst_CycleListWidget::stepping_data()
{
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("current");

    QTest::newRow("padded down") << 3 << 4 << "down" << 5;
    // Padded texts sit on rows 4 to n + 3, and the current row is held to that range: three texts
    // stop it at 4 and at 6.
    QTest::newRow("padded up at first text") << 3 << 4 << "up" << 4;
    QTest::newRow("padded down at last text") << 3 << 6 << "down" << 6;
    QTest::newRow("empty list keeps its blank row") << 0 << 4 << "down" << 4;
    QTest::newRow("looping down") << 12 << 12 << "down" << 13;
    QTest::newRow("looping up") << 12 << 12 << "up" << 11;
    QTest::newRow("wheel -120") << 12 << 12 << "wheel:-120" << 13;
    // Only the sign of the turn counts, not its size: -15 moves one row down just as -120 does,
    // 240 moves one row up, and 0 is taken as up.
    QTest::newRow("wheel -15") << 12 << 12 << "wheel:-15" << 13;
    QTest::newRow("wheel 240 is one row") << 12 << 12 << "wheel:240" << 11;
    QTest::newRow("sideways wheel steps up") << 12 << 12 << "wheel:0" << 11;
    QTest::newRow("key down") << 12 << 12 << "key:down" << 13;
    QTest::newRow("key up") << 3 << 5 << "key:up" << 4;
    QTest::newRow("down button") << 12 << 12 << "button:down" << 13;
    QTest::newRow("up button") << 12 << 12 << "button:up" << 11;
    QTest::newRow("click a row") << 12 << 12 << "click:14" << 14;
    // Row 1 is blank and above the first text, so the click ends on row 4.
    QTest::newRow("click a blank row") << 3 << 4 << "click:1" << 4;
}

void tst_CycleListWidget::stepping()
{
    QFETCH(int, texts);
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, current);

    CycleListWidget list(::texts(texts), QSize(80, kRow));
    pickerLook(&list);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setCurrentIndex(start);
    QCOMPARE(list.currentIndex(), start);
    QSignalSpy spy(&list, &CycleListWidget::currentItemChanged);

    step(&list, action);
    QCOMPARE(list.currentIndex(), current);
    // One step gives one signal, even where the limit leaves the current row unchanged.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QListWidgetItem *>(), list.item(current));
    // The move glides and ends with the current row in the middle, nothing selected.
    QTRY_VERIFY_WITH_TIMEOUT(glideDone(&list), 5000);
    // For three texts and row 6 this is 2 * 37 = 74, which is also the maximum: eleven rows, nine
    // of them in view.
    const int top = qBound(0, (current - 4) * kRow, list.verticalScrollBar()->maximum());
    QCOMPARE(scrollValue(&list), top);
    QVERIFY(list.selectedItems().isEmpty());
}

void tst_CycleListWidget::jumpBetweenCopies_data()
{
    // A step that would land in the first or last five rows is shifted by twelve into the other
    // copy. Up from row 5 aims at 4, which becomes 16. The list first centres row 17, which shows
    // the same text as row 5, so the eye sees a plain move of one row.
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("centredAtOnce"); // the row the jump centres before the glide
    // Twelve texts: rows 0 to 23, row r shows text r mod 12.
    QTest::newRow("up into the first five") << 5 << "up" << 16 << 17;
    // 18 + 1 = 19 is the first of the last five rows and becomes 7. Row 6, the twin of row 18, is
    // centred first.
    QTest::newRow("down into the last five") << 18 << "down" << 7 << 6;
    // A click four rows away still glides by one row only: 20 becomes 8 and the jump centres row
    // 7, not row 4, the twin of the starting row.
    QTest::newRow("click in the last five") << 16 << "click:20" << 8 << 7;
}

void tst_CycleListWidget::jumpBetweenCopies()
{
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, current);
    QFETCH(int, centredAtOnce);

    CycleListWidget list(texts(12), QSize(80, kRow));
    pickerLook(&list);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setCurrentIndex(start);
    // The qualified call goes to the base class and centres the starting row at once, so no glide
    // is in progress when the step begins.
    list.QListWidget::scrollToItem(list.currentItem(), QAbstractItemView::PositionAtCenter);
    const QString textBefore = list.item(current)->text();

    step(&list, action);
    QCOMPARE(list.currentIndex(), current);
    QCOMPARE(list.currentItem()->text(), textBefore);
    // In the first data row the glide runs from 13 * 37 = 481 to 12 * 37 = 444.
    QCOMPARE(list.vScrollBar->ani->startValue().toInt(), (centredAtOnce - 4) * kRow);
    QCOMPARE(list.vScrollBar->targetValue(), (current - 4) * kRow);
    // One row takes int(250 * 37 / 70) ms.
    QCOMPARE(list.vScrollBar->ani->duration(), 132);
}

void tst_CycleListWidget::endlessStepping()
{
    const QStringList given = texts(12);
    CycleListWidget list(given, QSize(80, kRow));
    QStringList seen;
    connect(&list, &CycleListWidget::currentItemChanged, &list,
            [&](QListWidgetItem *item) { seen << item->text(); });
    for (int i = 0; i < 40; ++i) {
        list.scrollDown();
        // Within rows 5 to 18 there are four filled rows on both sides of the current one, since 5
        // - 4 = 1 and 18 + 4 = 22 both lie in 0 to 23. The view never runs out of texts.
        QVERIFY(list.currentIndex() >= 5 && list.currentIndex() <= 18);
    }
    // The list starts on row 12, which shows t0, so the first signal carries t1.
    for (int i = 0; i < 40; ++i)
        QCOMPARE(seen.at(i), given.at((i + 1) % 12));
    seen.clear();
    for (int i = 0; i < 30; ++i) {
        list.scrollUp();
        QVERIFY(list.currentIndex() >= 5 && list.currentIndex() <= 18);
    }
    // Forty steps down and thirty up leave ten, so the last text is t10. Adding 12 keeps the index
    // from going negative should the step counts be changed.
    QCOMPARE(seen.last(), given.at(((40 - 30) % 12 + 12) % 12));
}

void tst_CycleListWidget::selectByText_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("moves");
    const QStringList twelve = texts(12);
    // The text is on rows 3 and 15, and the second match wins.
    QTest::newRow("looping: second copy") << twelve << "t3" << 15 << true;
    // The second match is row 20, which lies in the last five rows, so the selection moves back by
    // twelve to row 8.
    QTest::newRow("looping: second copy among the last five") << twelve << "t8" << 8 << true;
    QTest::newRow("padded: second occurrence") << QStringList{"a", "b", "a"} << "a" << 6 << true;
    QTest::newRow("padded: only occurrence") << QStringList{"a", "b", "c"} << "c" << 6 << true;
    QTest::newRow("null text") << twelve << QString() << 12 << false;
    QTest::newRow("unknown text") << twelve << "zz" << 12 << false;
    QTest::newRow("empty text is a blank row") << QStringList{"a"} << "" << 4 << true;
}

void tst_CycleListWidget::selectByText()
{
    QFETCH(QStringList, given);
    QFETCH(QString, text);
    QFETCH(int, current);
    QFETCH(bool, moves);

    CycleListWidget list(given, QSize(80, kRow));
    pickerLook(&list);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const int before = scrollValue(&list);
    QSignalSpy spy(&list, &CycleListWidget::currentItemChanged);
    list.setSelectedItem(text);
    QCOMPARE(list.currentIndex(), current);
    QCOMPARE(spy.count(), 0);
    // Centred at once, without a glide.
    QVERIFY(glideDone(&list));
    const int centred = qBound(0, (current - 4) * kRow, list.verticalScrollBar()->maximum());
    QCOMPARE(scrollValue(&list), moves ? centred : before);
}

void tst_CycleListWidget::quietOperations()
{
    CycleListWidget list(texts(12), QSize(80, kRow));
    QSignalSpy spy(&list, &CycleListWidget::currentItemChanged);
    list.setCurrentIndex(7);
    list.setItems(texts(15));
    list.setSelectedItem(QStringLiteral("t2"));
    QCOMPARE(spy.count(), 0);

    // Harmless: no row to scroll to, an index far beyond either end.
    list.scrollToItem(nullptr);
    QCOMPARE(spy.count(), 0);
    // Fifteen texts fill rows 0 to 29. The far index lands on row 15, the first text, and the
    // negative one on row 14, the last, just where a shift by 15 puts rows 30 and -1.
    list.setCurrentIndex(99);
    QCOMPARE(list.currentIndex(), 15);
    list.setCurrentIndex(-50);
    QCOMPARE(list.currentIndex(), 14);
    QVERIFY(list.currentItem());
    // A user step does report, so the zero counts above are not owed to a spy that hears nothing.
    list.scrollDown();
    QCOMPARE(spy.count(), 1);
}

void tst_CycleListWidget::refill()
{
    CycleListWidget list(texts(12), QSize(80, kRow));
    pickerLook(&list);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Starts a glide that the refill then interrupts. If setItems left it running, it would carry
    // the new rows away from scroll value 0.
    list.scrollDown();
    QVERIFY(scrollValue(&list) > 0 || list.vScrollBar->targetValue() > 0);

    // A padded refill shows its first text in the middle, and the clamp follows the new texts.
    list.setItems({"x", "y"});
    QVERIFY(!list.isCycle);
    QCOMPARE(list.count(), 10);
    QCOMPARE(list.currentIndex(), 4);
    QCOMPARE(scrollValue(&list), 0);
    QVERIFY(glideDone(&list));
    // Two texts occupy rows 4 and 5, so 9 is cut to 5. The limit of the former twelve texts would
    // not do that.
    list.setCurrentIndex(9);
    QCOMPARE(list.currentIndex(), 5);

    list.setItems(texts(28));
    QVERIFY(list.isCycle);
    QCOMPARE(list.currentIndex(), 28);
    QCOMPARE(scrollValue(&list), 24 * kRow);
}

void tst_CycleListWidget::buttonsFollowPointer()
{
    QWidget window;
    // The window owns the list and deletes it at the end of the test.
    auto *list = new CycleListWidget(texts(3), QSize(80, kRow), Qt::AlignCenter, &window);
    list->move(10, 10);
    window.resize(120, 360);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The list stands at (10, 10) in the window, so its point (5, 100) is (15, 110) there.
    QEnterEvent enter(QPointF(5, 100), QPointF(15, 110), QPointF(list->mapToGlobal(QPoint(5, 100))));
    QApplication::sendEvent(list, &enter);
    QVERIFY(list->upButton->isVisible());
    QVERIFY(list->downButton->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list, &leave);
    QVERIFY(!list->upButton->isVisible());
    QVERIFY(!list->downButton->isVisible());
}

void tst_CycleListWidget::scrollButtonGlyph_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QRectF>("rect");
    // The glyph is a 10 by 10 square in the middle: (88 - 10) / 2 = 39 and (34 - 10) / 2 = 12.
    // While pressed it shrinks to 8, which gives 40 and 13.
    QTest::newRow("light") << false << 88 << false << QRectF(39, 12, 10, 10);
    QTest::newRow("light, pressed") << false << 88 << true << QRectF(40, 13, 8, 8);
    // The half pixel is kept: (87 - 10) / 2 = 38.5, with no rounding.
    QTest::newRow("light, odd width") << false << 87 << false << QRectF(38.5, 12, 10, 10);
    QTest::newRow("dark") << true << 88 << false << QRectF(39, 12, 10, 10);
}

void tst_CycleListWidget::scrollButtonGlyph()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    QFETCH(bool, pressed);
    QFETCH(QRectF, rect);

    // Stands before the button so that the button is both made and drawn under this row's theme.
    probe::ThemeScope scope(dark);
    ScrollButton button(probe::icon());
    button.resize(width, 34);
    if (pressed) {
        QTest::mousePress(&button, Qt::LeftButton);
        QVERIFY(button.isPressed);
    }
    probe::render(&button);
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.rect, rect);
    // Only the light glyph is expected to carry a fill colour.
    QCOMPARE(d.tag, dark ? QStringLiteral("render:dark") : QStringLiteral("render:light fill=#5e5e5e"));
    if (pressed) {
        QTest::mouseRelease(&button, Qt::LeftButton);
        QVERIFY(!button.isPressed);
    }
}

QTEST_MAIN(tst_CycleListWidget)
#include "tst_cycle_list_widget.moc"
