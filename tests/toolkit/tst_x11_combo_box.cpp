// Clicks go through the window system layer, popup handling included.
#define QTEST_QPA_MOUSE_HANDLING
#include "x11_shot.h"

#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/drop_down_button.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/scroll_area.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScreen>
#include <QScrollBar>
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
    void keyOpensBesideItsControl_data();
    void keyOpensBesideItsControl();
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

void tst_X11ComboBox::keyOpensBesideItsControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) {
        const char *theme = dark ? "dark" : "light";
        // Scrolled out of the page's view, below it or above it: the page
        // scrolls to the control, and its list opens beside it there.
        QTest::addRow("combo box below the view, %s", theme) << "combo" << "below" << dark;
        QTest::addRow("combo box above the view, %s", theme) << "combo" << "above" << dark;
        QTest::addRow("drop-down button below the view, %s", theme) << "drop-down" << "below" << dark;
        // The menu key on a text field asks for its menu where its cursor is.
        QTest::addRow("line edit below the view, %s", theme) << "line edit" << "below" << dark;
        QTest::addRow("line edit above the view, %s", theme) << "line edit" << "above" << dark;
        // Cut off by a part of the window that does not scroll: nothing opens.
        QTest::addRow("combo box out of its part, %s", theme) << "combo" << "cut" << dark;
        QTest::addRow("line edit out of its part, %s", theme) << "line edit" << "cut" << dark;
    }
}

// Space on a control with the focus that the page scrolled out of sight
// (the menu key on a text field) opens its list next to it where the user
// sees it, never off the screen;
// a control that cannot be brought into sight opens none.
void tst_X11ComboBox::keyOpensBesideItsControl()
{
    QFETCH(QString, control);
    QFETCH(QString, place);
    QFETCH(bool, dark);
    QWidget window;
    QVERIFY(shot::preparePage(&window, dark));
    window.resize(300, 240);
    auto *area = new ScrollArea(&window);
    area->setGeometry(window.rect());
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addSpacing(500);
    auto *holder = new QWidget;
    holder->setFixedHeight(40);
    layout->addWidget(holder);
    layout->addSpacing(500);
    area->setWidget(content);
    area->setWidgetResizable(true);
    // In a part as tall as the control, or placed below a part that cuts it off.
    auto *part = new QWidget(holder);
    part->setGeometry(10, 2, 240, place == "cut" ? 20 : 36);
    RoundMenu menu;
    QWidget *opener = nullptr;
    const auto opened = [&]() -> RoundMenu * {
        if (auto *box = qobject_cast<ComboBox *>(opener))
            return box->dropMenu;
        if (qobject_cast<LineEdit *>(opener)) {
            auto *own = opener->findChild<RoundMenu *>();
            return own && own->isVisible() ? own : nullptr;
        }
        return menu.isVisible() ? &menu : nullptr;
    };
    if (control == "combo") {
        auto *box = new ComboBox(part);
        box->addItems({"Light", "Dark", "Use system setting"});
        opener = box;
    } else if (control == "line edit") {
        auto *edit = new LineEdit(part);
        edit->setText(QStringLiteral("hello"));
        opener = edit;
    } else {
        for (const char *item : {"Open file", "Open folder"})
            menu.addAction(new QAction(QString::fromLatin1(item), &menu));
        auto *button = new DropDownPushButton(QStringLiteral("Open"), part);
        button->setMenu(&menu);
        opener = button;
    }
    opener->setGeometry(0, place == "cut" ? 24 : 2, 220, 32);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    QTRY_VERIFY(window.isActiveWindow());
    // Focused by the keyboard, then scrolled away from.
    area->ensureControlVisible(opener);
    opener->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(opener->hasFocus());
    area->verticalScrollBar()->setValue(place == "above" ? area->verticalScrollBar()->maximum() : 0);
    const QRect view(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
    const auto onScreen = [](const QWidget *widget) { return QRect(widget->mapToGlobal(QPoint()), widget->size()); };
    QVERIFY(!view.intersects(onScreen(opener)));

    if (control == "line edit") {
        // As the window hands the menu key on: to the focused control, at its text cursor.
        const QPoint cursor = opener->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, cursor, opener->mapToGlobal(cursor));
        QApplication::sendEvent(opener, &request);
    } else {
        QTest::keyClick(opener, Qt::Key_Space);
    }
    if (place == "cut") {
        QVERIFY(!opened());
        QVERIFY(!view.intersects(onScreen(opener)) || !QRect(part->mapToGlobal(QPoint()), part->size()).intersects(onScreen(opener)));
        return;
    }
    RoundMenu *popup = opened();
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QTRY_VERIFY(popup->aniManager && popup->aniManager->ani()->state() == QAbstractAnimation::Stopped);
    const QRect at = onScreen(opener);
    QVERIFY2(view.contains(at), qPrintable(QDebug::toString(at)));
    // Next to the control, on the screen.
    const QRect list = onScreen(popup->view);
    QVERIFY2(window.screen()->geometry().contains(list), qPrintable(QDebug::toString(list)));
    QVERIFY2(qAbs(list.top() - at.bottom()) < 24 || qAbs(list.bottom() - at.top()) < 24,
             qPrintable(QDebug::toString(list) + QStringLiteral(" beside ") + QDebug::toString(at)));
    const QRect around = window.frameGeometry().united(list).adjusted(-20, -20, 20, 20);
    const QString name = QStringLiteral("popup_beside_%1_%2")
                             .arg(control, place)
                             .remove(QLatin1Char('-'))
                             .replace(QLatin1Char(' '), QLatin1Char('_'));
    QVERIFY(!shot::grabSaved(&window, name, dark, around.intersected(window.screen()->geometry())).isNull());
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!opened());
}

QTEST_MAIN(tst_X11ComboBox)
#include "tst_x11_combo_box.moc"
