#include "x11_gallery.h"

#include "toolkit/base/icon.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/drop_down_button.h"
#include "toolkit/components/widgets/menu.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;

namespace {

// A drop-down button with a menu of every kind of row, and a combo box of
// streams, as a page holds them.
class Page : public gallery::ThemedWindow
{
public:
    explicit Page(bool dark) : ThemedWindow(dark)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        // The button's menu and its sub-menu open clear of the box below.
        layout->setSpacing(180);
        button = new DropDownPushButton(QStringLiteral("Task"), this, SorvelIcon::FOLDER);
        streams = new ComboBox(this);
        streams->setFixedWidth(260);
        streams->addItems({QStringLiteral("Resolution: 1920 \u00d7 1080"), QStringLiteral("Resolution: 1280 \u00d7 720"),
                           QStringLiteral("Resolution: 640 \u00d7 360")});
        layout->addWidget(button, 0, Qt::AlignHCenter);
        layout->addWidget(streams, 0, Qt::AlignHCenter);
        layout->addStretch(1);

        menu = new RoundMenu(QString(), this);
        menu->addAction(new Action(SorvelIcon::COPY, QStringLiteral("Copy link"), menu));
        menu->addAction(new Action(SorvelIcon::FOLDER, QStringLiteral("Open folder"), menu));
        menu->addSeparator();
        auto *remove = new Action(SorvelIcon::DELETE, QStringLiteral("Remove"), menu);
        remove->setEnabled(false);
        menu->addAction(remove);
        share = new RoundMenu(QStringLiteral("Share"), menu);
        share->setIcon(SorvelIcon::SHARE);
        share->addAction(new QAction(QStringLiteral("Mail"), share));
        share->addAction(new QAction(QStringLiteral("Link"), share));
        menu->addMenu(share);
        button->setMenu(menu);
        resize(420, 420);
    }

    DropDownPushButton *button = nullptr;
    ComboBox *streams = nullptr;
    RoundMenu *menu = nullptr;
    RoundMenu *share = nullptr;
};

bool settled(RoundMenu *menu)
{
    return QTest::qWaitForWindowExposed(menu)
        && QTest::qWaitFor(
               [menu] { return menu->aniManager && menu->aniManager->ani()->state() == QAbstractAnimation::Stopped; },
               5000);
}

QRect globalRect(const QWidget *widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// A row as the screen shows it, in global coordinates.
QRect rowOnScreen(const RoundMenu *menu, int row)
{
    const QWidget *viewport = menu->view->viewport();
    return menu->view->visualItemRect(menu->view->item(row)).translated(viewport->mapToGlobal(QPoint(0, 0)));
}

// The colour of a row's own background, in a part free of text and marks.
QColor rowBackground(const QImage &image, const QRect &grabbed, const QRect &row)
{
    const QPoint at(row.right() - 12 - grabbed.left(), row.center().y() - grabbed.top());
    return image.pixelColor(at);
}

} // namespace

// The keyboard in an open menu, both themes, in a real X window: the
// highlighted row stands out from the others, also in a sub-menu and in a
// combo box's list. The screen around each is saved for a look.
class tst_X11MenuKeys : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void highlighted_data();
    void highlighted();
};

void tst_X11MenuKeys::cleanup()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    setTheme(Theme::LIGHT);
}

void tst_X11MenuKeys::highlighted_data()
{
    gallery::addThemeRows();
}

void tst_X11MenuKeys::highlighted()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    Page page(dark);
    page.move(page.screen()->geometry().topLeft() + QPoint(60, 60));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QWindow *window = page.windowHandle();

    // Tab to the button, Space opens its menu on the first row, Down moves on.
    page.streams->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), page.button);
    QTest::keyClick(window, Qt::Key_Space);
    QVERIFY(settled(page.menu));
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(page.menu->highlightedItem(), page.menu->view->item(1));
    QRect area = globalRect(page.button).united(globalRect(page.menu)).adjusted(-12, -12, 12, 12);
    QImage image = shot::grabSaved(&page, QStringLiteral("menu_keys"), dark, area);
    QVERIFY(!image.isNull());
    QVERIFY(rowBackground(image, area, rowOnScreen(page.menu, 1))
            != rowBackground(image, area, rowOnScreen(page.menu, 0)));

    // Down past the separator and the disabled row, Right opens the sub-menu.
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(page.menu->highlightedItem(), page.menu->view->item(4));
    QTest::keyClick(window, Qt::Key_Right);
    QVERIFY(settled(page.share));
    QCOMPARE(page.share->highlightedItem(), page.share->view->item(0));
    area = area.united(globalRect(page.share)).adjusted(0, 0, 12, 12);
    image = shot::grabSaved(&page, QStringLiteral("menu_keys_submenu"), dark, area);
    QVERIFY(!image.isNull());
    QVERIFY(rowBackground(image, area, rowOnScreen(page.share, 0))
            != rowBackground(image, area, rowOnScreen(page.share, 1)));

    // Back out of both; the button keeps its ring.
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(QApplication::focusWidget(), page.button);
    QVERIFY(FocusMark::of(page.button)->isShown());

    // The combo box opens on its current stream; Down highlights the next.
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page.streams);
    QTest::keyClick(window, Qt::Key_Space);
    QPointer<RoundMenu> list = page.streams->dropMenu;
    QVERIFY(list && settled(list));
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(list->highlightedItem(), list->view->item(1));
    area = globalRect(page.streams).united(globalRect(list)).adjusted(-12, -12, 12, 12);
    image = shot::grabSaved(&page, QStringLiteral("menu_keys_combo"), dark, area);
    QVERIFY(!image.isNull());
    QVERIFY(rowBackground(image, area, rowOnScreen(list, 1)) != rowBackground(image, area, rowOnScreen(list, 0)));
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!list);
    QCOMPARE(page.streams->currentIndex(), 1);
}

QTEST_MAIN(tst_X11MenuKeys)
#include "tst_x11_menu_keys.moc"
