/*
 * Checks the files in the :/app resource tree: raster images load at a sufficient size, SVG files
 * parse and paint in the expected colour, and translations load for the locales that have one.
 * initTestCase calls cadmora::initResources() first, as the later tests open paths below :/app.
 * The two name lists produce the SVG rows, and wholeTree compares the total number of files, so
 * adding or removing a resource means changing its row or name and that total together.
 */
#include "app/common/resource.h"

#include <QtTest>

#include <QCoreApplication>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTranslator>

namespace {

const QStringList kIconNames = {"Select", "Settings", "SettingsFilled", "CloudDownload", "CloudDownloadFilled"};

// 49 names, each the stem of one file in images/logo; svgImages_data makes one row of each.
QStringList logoNames()
{
    return {"Key", "Gear", "Film", "Moon", "Knot", "Link", "Globe", "Whale", "Label", "Broom",
            "Timer", "Inbox", "Bento", "Pizza", "Ledger", "Postal", "Planet", "Shield", "Cookie",
            "Hammer", "Office", "Pencil", "Puzzle", "FFmpeg", "Monkey", "Folder", "Rocket",
            "Scroll", "Window", "Control", "Cyclone", "Alembic", "Bandage", "Package", "Syringe",
            "Unlocked", "Airplane", "Calendar", "Bookmark", "Terminal", "Joystick", "BarChart",
            "Smileface", "Hourglass", "Projector", "Wastebasket", "VideoCamera", "CardFileBox",
            "Videocassette"};
}

} // namespace

class tst_AppResource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(cadmora::initResources()); }

    void rasterImages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("minimumSize");
        QTest::newRow("logo") << ":/app/images/logo.png" << QSize(212, 212);
        QTest::newRow("downloader logo") << ":/app/images/Z3I8ZE.png" << QSize(128, 128);
        QTest::newRow("default cover") << ":/app/images/DefaultCover.jpg" << QSize(320, 180);
        QTest::newRow("downloader icon") << ":/app/images/ico/Z3I8ZE.ico" << QSize(240, 240);
        QTest::newRow("packager") << ":/app/images/png/ShakaPackager.png" << QSize(128, 128);
    }
    void rasterImages()
    {
        QFETCH(QString, path);
        QFETCH(QSize, minimumSize);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QVERIFY(image.width() >= minimumSize.width() && image.height() >= minimumSize.height());
    }

    void svgImages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fill");
        for (const QString &name : kIconNames) {
            // Each icon name gives two rows, so the five names stand for ten files.
            QTest::newRow(qPrintable(name + "_black")) << ":/app/images/icons/" + name + "_black.svg" << "#000000";
            QTest::newRow(qPrintable(name + "_white")) << ":/app/images/icons/" + name + "_white.svg" << "#ffffff";
        }
        // An empty fill marks a logo, for which the colour checks are skipped.
        for (const QString &name : logoNames())
            QTest::newRow(qPrintable(name)) << ":/app/images/logo/" + name + ".svg" << QString();
    }
    void svgImages()
    {
        QFETCH(QString, path);
        QFETCH(QString, fill);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray svg = file.readAll();
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        if (!fill.isEmpty()) {
            QVERIFY(svg.contains("fill=\"" + fill.toLatin1() + "\""));
            // A leftover currentColor would leave the colour to the renderer instead of the
            // theme's file.
            QVERIFY(!svg.contains("currentColor"));
        }
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        int painted = 0;
        int offColour = 0;
        // Grey value of the wanted glyph: 255 for white, 0 for black. Logos get 0 too, but their
        // count isn't compared.
        const int wanted = fill == QLatin1String("#ffffff") ? 255 : 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Antialiased edges are partly transparent and are left out; only fully opaque
                // pixels are judged.
                if (qAlpha(pixel) < 255)
                    continue;
                ++painted;
                // A grey value up to 8 away is accepted: for white, 247 passes and 246 counts as
                // off colour.
                offColour += qAbs(qGray(pixel) - wanted) > 8;
            }
        QVERIFY(painted > 0);
        // A glyph is one colour for its theme; pictures may be anything.
        if (!fill.isEmpty())
            QCOMPARE(offColour, 0);
    }

    void wholeTree()
    {
        QStringList files;
        QDirIterator it(QStringLiteral(":/app"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // 5 raster images, 10 icon files and 49 logos make 64; the two translation files bring it
        // to 66.
        QCOMPARE(files.size(), 66);
    }

    void translations_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("exitText");
        QTest::newRow("simplified") << "zh_CN" << true << QStringLiteral("退出");
        QTest::newRow("traditional") << "zh_HK" << true << QStringLiteral("退出");
        QTest::newRow("english") << "en_US" << false << "Exit";
    }
    void translations()
    {
        QFETCH(QString, locale);
        QFETCH(bool, found);
        QFETCH(QString, exitText);
        QTranslator translator;
        // For zh_CN this finds app.zh_CN.qm. The path check below makes sure that the row's own
        // file was loaded and not one for a related locale.
        QCOMPARE(translator.load(QLocale(locale), "app", ".", ":/app/i18n"), found);
        if (found) {
            QCOMPARE(translator.filePath(), ":/app/i18n/app." + locale + ".qm");
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        // Without a translator translate() returns the source text, which is why the English row
        // expects Exit.
        QCOMPARE(QCoreApplication::translate("SystemTrayIcon", "Exit"), exitText);
        QCoreApplication::removeTranslator(&translator);
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    tst_AppResource test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_resource.moc"
