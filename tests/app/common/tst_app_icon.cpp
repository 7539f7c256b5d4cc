/*
 * Checks that icon objects give the right resource path for a theme, that the files behind them
 * exist, and that painting them yields visible pixels. The theme lives in the shared
 * lumetta::qconfig(), so cleanup puts it back to LIGHT after each test function and row. paintIcon
 * draws into a transparent image and brightShare turns that image into a number, which lets a test
 * tell a black glyph from a white one without comparing pictures.
 */
#include "app/common/icon.h"
#include "app/common/resource.h"

#include <QtTest>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>

using namespace cadmora;
using lumetta::Theme;

namespace {

// Share of painted pixels that are bright (white glyph) among all painted ones.
double brightShare(const QImage &image)
{
    int painted = 0, bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Pixels less than half opaque are skipped, so background and faint edges don't count:
            // 200 painted pixels with 50 bright ones give 0.25.
            if (qAlpha(p) < 128)
                continue;
            ++painted;
            bright += qGray(p) > 128;
        }
    // -1 marks an image with nothing painted and avoids dividing by zero; rasterRendersAsPixmap
    // relies on it when it asks for a share of at least 0.
    return painted ? double(bright) / painted : -1;
}

QImage paintIcon(const QIcon &icon)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

// Joins the words without underscores, first letter kept and the rest lowered: BAR_CHART becomes
// BarChart.
QString upperCamel(const QString &name)
{
    QString result;
    for (const QString &word : name.split('_'))
        result += word.left(1) + word.mid(1).toLower();
    return result;
}

} // namespace

class tst_AppIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(initResources()); }
    void cleanup() { lumetta::qconfig().setTheme(Theme::LIGHT); }

    void paths_data()
    {
        QTest::addColumn<const lumetta::SorvelIconBase *>("icon");
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<QString>("path");
        // The cast gives each row the exact pointer type declared for the column; QTest doesn't
        // convert a derived pointer to it.
        QTest::newRow("icon light") << static_cast<const lumetta::SorvelIconBase *>(&Icon::CLOUD_DOWNLOAD_FILLED)
                                    << Theme::LIGHT << ":/app/images/icons/CloudDownloadFilled_black.svg";
        QTest::newRow("icon dark") << static_cast<const lumetta::SorvelIconBase *>(&Icon::SETTINGS) << Theme::DARK
                                   << ":/app/images/icons/Settings_white.svg";
        QTest::newRow("logo") << static_cast<const lumetta::SorvelIconBase *>(&Logo::FFMPEG) << Theme::AUTO
                              << ":/app/images/logo/FFmpeg.svg";
        QTest::newRow("logo ignores theme") << static_cast<const lumetta::SorvelIconBase *>(&Logo::BAR_CHART)
                                            << Theme::DARK << ":/app/images/logo/BarChart.svg";
        QTest::newRow("png") << static_cast<const lumetta::SorvelIconBase *>(&PNG::SHAKA_PACKAGER) << Theme::DARK
                             << ":/app/images/png/ShakaPackager.png";
        QTest::newRow("ico") << static_cast<const lumetta::SorvelIconBase *>(&Ico::Z3I8ZE) << Theme::LIGHT
                             << ":/app/images/ico/Z3I8ZE.ico";
    }
    void paths()
    {
        QFETCH(const lumetta::SorvelIconBase *, icon);
        QFETCH(Theme, theme);
        QFETCH(QString, path);
        QCOMPARE(icon->path(theme), path);
    }

    void autoFollowsTheme()
    {
        lumetta::qconfig().setTheme(Theme::LIGHT);
        QCOMPARE(Icon::SELECT.path(), QStringLiteral(":/app/images/icons/Select_black.svg"));
        lumetta::qconfig().setTheme(Theme::DARK);
        QCOMPARE(Icon::SELECT.path(), QStringLiteral(":/app/images/icons/Select_white.svg"));
    }

    void everyMemberHasItsFile()
    {
        QList<const lumetta::SorvelIconBase *> all;
        for (const Icon *m : Icon::members())
            all << m;
        for (const Ico *m : Ico::members())
            all << m;
        for (const PNG *m : PNG::members())
            all << m;
        for (const Logo *m : Logo::members())
            all << m;
        // Icon, Ico, PNG and Logo members in that order, 56 in all; a new member needs its number
        // raised here.
        QCOMPARE(all.size(), 5 + 1 + 1 + 49);
        for (const lumetta::SorvelIconBase *m : all)
            for (Theme theme : {Theme::LIGHT, Theme::DARK, Theme::AUTO})
                QVERIFY2(QFile::exists(m->path(theme)), qPrintable(m->path(theme)));
    }

    void logoValues()
    {
        QSet<QString> values;
        for (const Logo *logo : Logo::members()) {
            values.insert(logo->value());
            // FFMPEG is the exception since upperCamel would give Ffmpeg.
            QCOMPARE(logo->value(), logo == &Logo::FFMPEG ? QStringLiteral("FFmpeg") : upperCamel(logo->name()));
        }
        // A set drops duplicates, so 49 entries mean that no two logos share a value.
        QCOMPARE(values.size(), 49);
        QCOMPARE(Logo::members().first(), &Logo::KEY);
        QCOMPARE(Logo::members().last(), &Logo::VIDEOCASSETTE);
    }

    // The theme-following icon shows the other glyph after a switch, without
    // being made again.
    void qiconRepaintsForTheme()
    {
        lumetta::qconfig().setTheme(Theme::LIGHT);
        const QIcon icon = Icon::SETTINGS_FILLED.qicon();
        QVERIFY(brightShare(paintIcon(icon)) < 0.1);
        lumetta::qconfig().setTheme(Theme::DARK);
        QVERIFY(brightShare(paintIcon(icon)) > 0.9);
    }

    void rasterRendersAsPixmap()
    {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PNG::SHAKA_PACKAGER.render(&painter, QRectF(0, 0, 64, 64));
        // Painting must be finished before the pixels are read.
        painter.end();
        QVERIFY(brightShare(image) >= 0);
        QVERIFY(!Ico::Z3I8ZE.icon().pixmap(120, 120).isNull());
    }
};

int main(int argc, char *argv[])
{
    // QIcon and QPixmap need a QGuiApplication, so the application object is made before the tests
    // run.
    QGuiApplication app(argc, argv);
    tst_AppIcon test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_icon.moc"
