// Clicks go through the window system layer, popup handling included.
#define QTEST_QPA_MOUSE_HANDLING
#include "x11_shot.h"

#include "toolkit/components/widgets/combo_box.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;

// A combo box in a real X window: a click opens its list under it, a click on
// a row selects that row. The screen around both is saved for a look.
class tst_X11ComboBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setTheme(Theme::LIGHT); }
    void clickOpensAndSelects_data();
    void clickOpensAndSelects();
};

void tst_X11ComboBox::clickOpensAndSelects_data()
{
    shot::themeRows();
}

void tst_X11ComboBox::clickOpensAndSelects()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QWidget window;
    QVERIFY(shot::preparePage(&window, dark));
    auto *layout = new QVBoxLayout(&window);
    auto *box = new ComboBox(&window);
    box->setFixedWidth(220);
    box->addItems({"1920 x 1080", "1280 x 720", "854 x 480", "640 x 360"});
    auto *placeholder = new ComboBox(&window);
    placeholder->setFixedWidth(220);
    placeholder->setPlaceholderText("Choose a stream");
    placeholder->addItem("Default");
    placeholder->setCurrentIndex(-1);
    auto *editable = new EditableComboBox(&window);
    editable->setFixedWidth(220);
    editable->addItems({"FFmpeg", "MP4Decrypt"});
    editable->setText("Shaka Packager");
    layout->addWidget(box);
    layout->addWidget(placeholder);
    layout->addWidget(editable);
    layout->addStretch(1);
    window.resize(260, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!shot::grabSaved(&window, "combo_box_closed", dark).isNull());

    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QVERIFY(box->dropMenu);
    QPointer<RoundMenu> menu(box->dropMenu);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTRY_VERIFY(menu->aniManager && menu->aniManager->ani()->state() == QAbstractAnimation::Stopped);

    // Under the box and centred on it.
    const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    const QRect list(menu->view->mapToGlobal(QPoint(0, 0)), menu->view->size());
    QVERIFY(list.top() > boxRect.bottom());
    QVERIFY(qAbs(list.center().x() - boxRect.center().x()) <= 1);
    QCOMPARE(menu->view->currentRow(), 0);

    QVERIFY(!shot::grabSaved(&window, "combo_box", dark, boxRect.united(list).adjusted(-30, -30, 30, 30)).isNull());

    QSignalSpy activated(box, &ComboBox::activated);
    const QRect row = menu->view->visualItemRect(menu->view->item(2));
    QTest::mouseClick(menu->view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QCOMPARE(activated.count(), 1);
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(box->text(), QStringLiteral("854 x 480"));
    QVERIFY(!box->dropMenu);
    QTRY_VERIFY(!menu);

    // A click on the box while its list is open closes the list for good, and
    // so does a click outside it.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QPointer<RoundMenu> second(box->dropMenu);
    QVERIFY(second);
    QVERIFY(QTest::qWaitForWindowExposed(second));
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QVERIFY(!box->dropMenu);
    QTRY_VERIFY(!second);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QPointer<RoundMenu> third(box->dropMenu);
    QVERIFY(QTest::qWaitForWindowExposed(third));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(window.width() - 5, 5));
    QTRY_VERIFY(!third);
    QVERIFY(!box->dropMenu);
    QCOMPARE(box->currentIndex(), 2);
}

QTEST_MAIN(tst_X11ComboBox)
#include "tst_x11_combo_box.moc"
