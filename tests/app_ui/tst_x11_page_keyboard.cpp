#include "app/common/config.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/view/home_interface.h"
#include "app/view/setting_interface.h"
#include "config_card_fixture.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/spin_box.h"
#include "toolkit/x11_shot.h"

#include "support/focus_probe.h"

#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

using namespace cadmora;
using focusprobe::showUp;

namespace {

// Tabs until the control holds the focus (at most `limit` presses).
bool tabTo(QWidget *window, QWidget *control, int limit = 40)
{
    for (int i = 0; i < limit && QApplication::focusWidget() != control; ++i)
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    return QApplication::focusWidget() == control;
}

} // namespace

// The home and settings pages driven by Tab in a real X window, both themes:
// the marked stop where the user sees it, the thread count's step pop-up open
// over the page, and the settings page's first stop.
class tst_X11PageKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_settings.start()); }
    void init() { m_settings.reset(); }
    void cleanupTestCase() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void home_data() { shot::themeRows(); }
    void home();
    void settings_data() { shot::themeRows(); }
    void settings();

private:
    const QString m_shotFolder = QDir::currentPath();
    cardtest::SettingsFixture m_settings;
};

void tst_X11PageKeyboard::home()
{
    QFETCH(bool, dark);
    cfg().set(cfg().saveFolder, m_settings.filePath("My Videos"), false);
    QWidget window;
    auto *home = new HomeInterface;
    QVERIFY(shot::hostPage(&window, home, QSize(860, 700), dark));
    home->setDownloadLink(m_settings.filePath("Episode 12.m3u8"));
    BasicConfigCard *basic = home->basicSettingCard;
    basic->fileNameLineEdit()->setText("Episode 12");
    QVERIFY(showUp(&window));

    // The step pop-up over the thread count, which Tab passes on from.
    QVERIFY(tabTo(&window, basic->threadCountSpinBox()));
    QTRY_VERIFY(basic->threadCountSpinBox()->spinFlyout->isVisible());
    const QRect popup = basic->threadCountSpinBox()->spinFlyout->frameGeometry();
    const QRect area = QRect(window.mapToGlobal(QPoint(0, 0)), window.size()).united(popup);
    QVERIFY(!shot::grabSaved(&window, QDir(m_shotFolder).filePath("page_keyboard_threads"), dark, area).isNull());

    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), basic->downloadButton());
    QTRY_VERIFY(!basic->threadCountSpinBox()->spinFlyout->isVisible());
    QVERIFY(lumetta::FocusMark::of(basic->downloadButton())->isShown());
    QVERIFY(!shot::grabSaved(&window, QDir(m_shotFolder).filePath("page_keyboard_download"), dark).isNull());

    // Back up to the link label at the top, whose ring stands around it.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QTRY_COMPARE(home->verticalScrollBar()->value(), 0);
    QVERIFY(!shot::grabSaved(&window, QDir(m_shotFolder).filePath("page_keyboard_link"), dark).isNull());
}

void tst_X11PageKeyboard::settings()
{
    QFETCH(bool, dark);
    QWidget window;
    auto *page = new SettingInterface;
    QVERIFY(shot::hostPage(&window, page, QSize(860, 700), dark));
    QVERIFY(showUp(&window));
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QVERIFY(tabTo(&window, page->themeCard->comboBox, 1));
    QVERIFY(lumetta::FocusMark::of(page->themeCard->comboBox)->isShown());
    QVERIFY(!shot::grabSaved(&window, QDir(m_shotFolder).filePath("page_keyboard_settings"), dark).isNull());
}

QTEST_MAIN(tst_X11PageKeyboard)
#include "tst_x11_page_keyboard.moc"
