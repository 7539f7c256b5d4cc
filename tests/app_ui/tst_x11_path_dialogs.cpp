// The dialogs in which the user picks a folder or a file, as they come up
// over the real main window on a real X server without a compositing manager,
// in both themes: each draws its background, its file list and its labels.
#include "app/common/config.h"
#include "app/common/qt_catalogue.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/config_cards/decryption_config_card.h"
#include "app/components/menu_bar.h"
#include "app/view/home_interface.h"
#include "app/view/main_window.h"
#include "app/view/setting_interface.h"
#include "main_window_fixture.h"
#include "toolkit/components/dialog_box/folder_list_dialog.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/x11_shot.h"

#include <QtTest>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTranslator>
#include <QWindow>

#include <functional>
#include <memory>

using namespace cadmora;

namespace {

// What a dialog showed on the screen, with the places to look at in it.
struct DialogShot
{
    QImage image;
    QColor window;
    QColor base;
    QColor text;
    QPoint backgroundPoint;
    QRect listArea;
    QRect label;
    QString lookIn;
};

// Does `open`, reads the file dialog it brings up once it is on the screen and
// still, and closes it. Empty when no dialog came.
DialogShot shootDialog(const std::function<void()> &open)
{
    DialogShot shot;
    QImage last;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        // Still once two grabs agree: painted, the list filled.
        const QImage image = dialog->screen()->grabWindow(dialog->winId()).toImage();
        if (image.isNull() || image != last) {
            last = image;
            return;
        }
        shot.image = image;
        // What the dialog is drawn in: the theme's palette for Qt's dialogs.
        const QPalette palette = lumetta::dialogPalette();
        shot.window = palette.color(QPalette::Window);
        shot.base = palette.color(QPalette::Base);
        shot.text = palette.color(QPalette::WindowText);
        // The dialog's own margin, left of its buttons.
        shot.backgroundPoint = QPoint(3, dialog->height() - 3);
        if (auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"))) {
            const QWidget *viewport = list->viewport();
            // The lower part of the list, below the few entries of its folder.
            shot.listArea = QRect(viewport->mapTo(dialog, QPoint(viewport->width() / 2, viewport->height() * 3 / 4)),
                                  QSize(viewport->width() / 3, viewport->height() / 5));
        }
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"))) {
            shot.label = QRect(label->mapTo(dialog, QPoint()), label->size());
            shot.lookIn = label->text();
        }
        dialog->reject();
    });
    poll.start();
    open();
    poll.stop();
    return shot;
}

// How many pixels of the area are near the colour.
int pixelsNear(const QImage &image, const QRect &area, const QColor &colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += shot::closeTo(image.pixelColor(x, y), colour, 40) ? 1 : 0;
    }
    return count;
}

} // namespace

class tst_X11PathDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogIsDrawn_data();
    void dialogIsDrawn();

private:
    const QString m_shotFolder = QDir::currentPath();
    windowtest::ProgramFixture m_program;
    std::unique_ptr<MainWindow> m_window;
};

void tst_X11PathDialogs::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(m_program.prepare());
    QVERIFY(QDir().mkpath(m_program.filePath("Videos")));
    cfg().set(cfg().saveFolder, m_program.filePath("Videos"), false);
    m_window = m_program.mainWindow();
    QVERIFY(m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_X11PathDialogs::cleanupTestCase()
{
    m_window.reset();
    lumetta::setTheme(lumetta::Theme::LIGHT);
}

void tst_X11PathDialogs::dialogIsDrawn_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("locale"); // Qt's own catalogue of that language; empty: none
    QTest::addColumn<QString>("lookIn"); // the label over the folder
    for (const char *dialog : {"save_folder", "key_file", "engine_file", "tool_path", "open_file"}) {
        QTest::addRow("%s light", dialog) << QString::fromLatin1(dialog) << false << QString() << "Look in:";
        QTest::addRow("%s dark", dialog) << QString::fromLatin1(dialog) << true << QString() << "Look in:";
    }
    QTest::addRow("open_file light zh_CN") << "open_file" << false << "zh_CN" << "查找范围：";
    QTest::addRow("save_folder dark zh_HK") << "save_folder" << true << "zh_HK" << "尋找於：";
}

void tst_X11PathDialogs::dialogIsDrawn()
{
    QFETCH(QString, dialog);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    QFETCH(QString, lookIn);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    // As the program installs it for the chosen language.
    QTranslator qtTranslator;
    if (!locale.isEmpty()) {
        QVERIFY(loadQtCatalogue(qtTranslator, QLocale(locale)));
        QVERIFY(QCoreApplication::installTranslator(&qtTranslator));
    }
    const auto untranslate = qScopeGuard([&qtTranslator] { QCoreApplication::removeTranslator(&qtTranslator); });

    // The home page's basic and decryption cards, the settings page's tool
    // path, and File > Open File of the menu bar.
    HomeInterface *home = m_window->homeInterface;
    const std::function<void()> open = [&]() -> std::function<void()> {
        if (dialog == "save_folder")
            return [&] { home->basicSettingCard->saveFolderButton()->click(); };
        if (dialog == "key_file")
            return [&] { home->decryptionCard->chooseKeyTextFileButton()->click(); };
        if (dialog == "engine_file")
            return [&] { home->decryptionCard->chooseEngineBinaryButton()->click(); };
        if (dialog == "tool_path")
            return [&] { m_window->settingInterface->z3i8zePathCard->button->click(); };
        return [&] { m_window->menuBar->openFileAct->trigger(); };
    }();
    m_window->switchTo(dialog == "tool_path" ? static_cast<QWidget *>(m_window->settingInterface) : home);

    const DialogShot shot = shootDialog(open);
    QVERIFY2(!shot.image.isNull(), "no file dialog came up");
    const QString language = locale.isEmpty() ? QString() : QLatin1Char('_') + locale;
    QVERIFY(shot.image.save(QDir(m_shotFolder).filePath(QStringLiteral("path_dialog_%1%2_%3.png")
                                                             .arg(dialog, language, dark ? "dark" : "light"))));
    QCOMPARE(shot.lookIn, lookIn);

    // Dark in the dark theme, light in the light one.
    QCOMPARE(shot.window.lightness() < 128, dark);
    QCOMPARE(shot.base.lightness() < 128, dark);
    // The dialog's own background, its list's and its label's, in the
    // theme's palette, with the label's text standing out in the text colour.
    QVERIFY2(shot::closeTo(shot.image.pixelColor(shot.backgroundPoint), shot.window, 12),
             qPrintable(shot.image.pixelColor(shot.backgroundPoint).name()));
    QVERIFY(!shot.listArea.isEmpty());
    QVERIFY2(pixelsNear(shot.image, shot.listArea, shot.base) == shot.listArea.width() * shot.listArea.height(),
             qPrintable(shot.image.pixelColor(shot.listArea.center()).name()));
    QVERIFY(!shot.label.isEmpty());
    const int labelPixels = shot.label.width() * shot.label.height();
    QVERIFY2(pixelsNear(shot.image, shot.label, shot.window) > labelPixels / 2,
             qPrintable(shot.image.pixelColor(shot.label.topLeft()).name()));
    QVERIFY(pixelsNear(shot.image, shot.label, shot.text) > 0);
}

QTEST_MAIN(tst_X11PathDialogs)
#include "tst_x11_path_dialogs.moc"
