/*
 * Builds the info card and checks it from outside: its texts, the geometry of its rows, its fixed
 * sizes, how it reflows when narrow, how it shows a version and what its clicks lead to. Cards are
 * local to the slot that needs them, so what passes from one case to the next is the global theme
 * and the list of caught web addresses, and init() resets both before each case and data row.
 * Cases that read geometry or colours show the card and wait for its window first, since a layout
 * has not placed its widgets before that. Link clicks end in the class's URL catcher, which takes
 * the place of a browser.
 */
#include "app/components/info_card.h"
#include "app/components/statistic_widget.h"
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/label.h"
#include "support/url_catcher.h"
#include "toolkit/text_widget_probe.h"

#include <QtTest>

#include <QIcon>
#include <QLabel>
#include <QImage>
#include <QTranslator>
#include <QUrl>

using namespace cadmora;

namespace {

// The colour of a label's glyphs, drawn over grey.
QColor inkOf(QWidget *label)
{
    // The background flag is left out of render(), so the grey stays under the glyphs. Black and
    // white text both stand out from it, which lets one helper measure either theme.
    QImage image(label->size(), QImage::Format_ARGB32);
    image.fill(QColor(128, 128, 128));
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return textprobe::inkIn(image);
}

bool near(const QColor &a, const QColor &b)
{
    // Strictly below 40 for each channel on its own: (39, 39, 39) is near black, (40, 0, 0) is
    // not. That leaves room for smoothed glyph edges without letting black and white meet.
    const int tolerance = 40;
    return qAbs(a.red() - b.red()) < tolerance && qAbs(a.green() - b.green()) < tolerance
           && qAbs(a.blue() - b.blue()) < tolerance;
}

// Given in the order of the row, left to right. statisticValueAboveTitle() measures the gap
// between neighbours in this list, so a new order here must follow the card's.
QList<StatisticsWidget *> statistics(Z3I8ZEInfoCard &card)
{
    return {card.versionWidget, card.fileSizeWidget, card.updateTimeWidget};
}

} // namespace

// A slot whose name ends in _data fills the table for the slot without that ending, which then
// runs once per row with init() before it.
class tst_InfoCard : public QObject
{
    Q_OBJECT

private slots:
    // setVersion() goes through the dark theme, and a failing check leaves a slot at once. init()
    // repairs that for a next case, this for the end of the run.
    void cleanupTestCase() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void init()
    {
        // The catcher lives as long as the test object, so addresses caught by an earlier case
        // would still be listed and upset the checks for none or for exactly one.
        m_opened.urls.clear();
        QVERIFY(lumetta::setTheme(lumetta::Theme::LIGHT));
    }

    void texts_data();
    void texts();
    void statisticValueAboveTitle();
    void fixedSizes();
    void narrowCard_data();
    void narrowCard();
    void setVersion_data();
    void setVersion();
    void buttonsDoNothing();
    void authorOpensProjectPage();
    void translated_data();
    void translated();

private:
    // No browser may start: the project page lands here.
    testsupport::UrlCatcher m_opened{{QStringLiteral("http"), QStringLiteral("https")}};
};

void tst_InfoCard::texts_data()
{
    // The texts are read while the table is built and stored in the rows as strings. The card is
    // gone by the time texts() runs, which compares two strings and needs no widget.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");

    Z3I8ZEInfoCard card;
    QTest::newRow("name") << card.nameLabel->text() << "D3O8 Downloader";
    QTest::newRow("update") << card.updateButton->text() << "Update";
    QTest::newRow("author") << card.companyLabel->text() << DOWNLOADER_AUTHOR;
    // The version is spelled out here and in translated(), while buttonsDoNothing() compares the
    // same label with DOWNLOADER_VERSION. A new version has to be carried to the spelled-out
    // places by hand.
    QTest::newRow("version") << card.versionWidget->valueLabel->text() << "v0.3.0";
    QTest::newRow("version title") << card.versionWidget->titleLabel->text() << "Version";
    QTest::newRow("size") << card.fileSizeWidget->valueLabel->text() << "19MB";
    QTest::newRow("size title") << card.fileSizeWidget->titleLabel->text() << "File Size";
    QTest::newRow("time") << card.updateTimeWidget->valueLabel->text() << "2024-12-01";
    QTest::newRow("time title") << card.updateTimeWidget->titleLabel->text() << "Update Time";
    QTest::newRow("description") << card.descriptionLabel->text()
                                 << "Cross-Platform, modern and powerful stream downloader for MPD/D3O8/ISM. Supports "
                                    "regular AES-128-CBC decryption, multi threading and custom request headers.";
    QTest::newRow("tag") << card.tagButton->text() << "D3O8";
}

void tst_InfoCard::texts()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

void tst_InfoCard::statisticValueAboveTitle()
{
    Z3I8ZEInfoCard card;
    // 760 px is the width at which narrowCard_data() expects the wide layout, so the statistics
    // and the name stand where the checks below look for them.
    card.resize(760, card.sizeHint().height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    const QList<StatisticsWidget *> items = statistics(card);
    for (StatisticsWidget *item : items) {
        const QRect value = item->valueLabel->geometry();
        const QRect title = item->titleLabel->geometry();
        // bottom() is the last row of pixels inside the rectangle, so a strict comparison means no
        // overlap: a value at y 0 and 20 high has bottom 19, and its title may start at 20.
        QVERIFY2(value.bottom() < title.top(), qPrintable(item->titleLabel->text()));
        QCOMPARE(value.left(), kStatisticSideMargin);
        QCOMPARE(title.left(), kStatisticSideMargin);
        // The pixels left free at the right: in a widget 100 wide, a value whose right() is 89
        // leaves 100 - 89 - 1 = 10.
        QVERIFY(item->width() - value.right() - 1 >= kStatisticSideMargin);
        QCOMPARE(item->valueLabel->font().pixelSize(), kStatisticValueFontSize);
        QCOMPARE(item->valueLabel->font().weight(), QFont::DemiBold);
        QCOMPARE(item->titleLabel->font().pixelSize(), 12);
    }
    // Left to right, each 10 px plus a 3 px separator plus 10 px after the one before.
    for (int i = 1; i < items.size(); ++i)
        QCOMPARE(items.at(i)->x() - items.at(i - 1)->geometry().right() - 1, 10 + 3 + 10);
    // The row starts under the author link, the description under the row.
    QVERIFY(card.versionWidget->y() >= card.companyLabel->geometry().bottom() + 20);
    QVERIFY(card.descriptionLabel->y() >= card.versionWidget->geometry().bottom() + 20);
    QVERIFY(card.tagButton->y() >= card.descriptionLabel->geometry().bottom() + 12);
    QVERIFY(card.shareButton->x() > card.tagButton->x());
    QCOMPARE(card.iconLabel->x(), 34);
    // right() + 1 is the first pixel past the picture. With a picture 120 wide at x 34, right() is
    // 153 and the name has to start at 154 + 30 = 184.
    QCOMPARE(card.nameLabel->x(), card.iconLabel->geometry().right() + 1 + 30);
}

void tst_InfoCard::narrowCard_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("updateBeside");
    QTest::addColumn<bool>("wholeIcon");
    QTest::newRow("wide") << 760 << true << true;
    QTest::newRow("at a large zoom") << 560 << false << false;
    // 0 is no width but a sign for the card's own least width, which is known only once a card
    // exists. narrowCard() puts the number in its place.
    QTest::newRow("narrowest") << 0 << false << false;
}

// However narrow the page makes the card, down to its least width, all of
// it stands inside: Update moves below the name, the picture shrinks and
// stays square, every text has its lines.
void tst_InfoCard::narrowCard()
{
    // QFETCH makes a local copy of the row's value, so it can be overwritten below without
    // touching the table.
    QFETCH(int, width);
    QFETCH(bool, updateBeside);
    QFETCH(bool, wholeIcon);
    Z3I8ZEInfoCard card;
    if (width == 0)
        width = card.minimumSizeHint().width();
    // A row below the least width would ask for a card that cannot hold its parts. This tells such
    // a row apart from a real layout failure.
    QVERIFY(width >= card.minimumSizeHint().width());
    QVERIFY(card.hasHeightForWidth());
    // Wrapped texts need more lines in a narrower card, so the height has to come from the same
    // width and not from sizeHint().
    card.resize(width, card.heightForWidth(width));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    const QRect name = card.nameLabel->geometry();
    const QRect update = card.updateButton->geometry();
    if (updateBeside) {
        QVERIFY(update.left() > name.right());
        // The two share some rows of pixels, so they stand side by side on one line and not merely
        // further right on different lines.
        QVERIFY(update.top() < name.bottom());
    } else {
        QVERIFY(update.top() > name.bottom());
        QCOMPARE(update.left(), name.left());
    }
    QCOMPARE(card.iconLabel->width(), card.iconLabel->height());
    // Compared as two truth values, so it holds both ways: the picture has its full width in the
    // wide row, and must have given some of it up in the others.
    QCOMPARE(card.iconLabel->width() == kInfoCardIconWidth, wholeIcon);
    QVERIFY(card.iconLabel->width() >= kInfoCardIconMinimumWidth);
    // The search goes through all levels, so the labels inside the statistics are covered too.
    // Their positions are relative to their own parents, hence the mapping to the card.
    for (QWidget *part : card.findChildren<QWidget *>()) {
        if (!part->isVisible())
            continue;
        const QRect at(part->mapTo(&card, QPoint(0, 0)), part->size());
        QVERIFY2(card.rect().contains(at), qPrintable(part->objectName() + QDebug::toString(at)));
        if (auto *label = qobject_cast<QLabel *>(part); label && label->wordWrap())
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
    }
}

void tst_InfoCard::fixedSizes()
{
    Z3I8ZEInfoCard card;
    // A pixmap from an icon whose file was not found is null, so this separates a wrong resource
    // path from a card that fails to set its picture.
    QVERIFY(!QIcon(DOWNLOADER_ICON_PATH).pixmap(kInfoCardIconWidth, kInfoCardIconWidth).isNull());
    QVERIFY(!card.iconLabel->isNull());
    // As made, and smaller down to a floor where the card is narrow.
    QCOMPARE(card.iconLabel->sizeHint(), QSize(120, 120));
    QCOMPARE(card.iconLabel->maximumSize(), QSize(120, 120));
    QCOMPARE(card.iconLabel->minimumSize(), QSize(kInfoCardIconMinimumWidth, kInfoCardIconMinimumWidth));
    for (int radius : {card.iconLabel->topLeftRadius(), card.iconLabel->topRightRadius(),
                       card.iconLabel->bottomLeftRadius(), card.iconLabel->bottomRightRadius()})
        QCOMPARE(radius, 8);
    QCOMPARE(card.getBorderRadius(), 8);
    // Equal least and greatest widths pin the button at 160 px, whatever its caption needs in
    // another language.
    QCOMPARE(card.updateButton->minimumWidth(), 160);
    QCOMPARE(card.updateButton->maximumWidth(), 160);
    QCOMPARE(card.tagButton->maximumSize(), QSize(80, 32));
    QCOMPARE(card.tagButton->minimumSize(), QSize(80, 32));
    QCOMPARE(card.tagButton->font().pixelSize(), 12);
    QCOMPARE(card.shareButton->maximumSize(), QSize(32, 32));
    QCOMPARE(card.shareButton->iconSize(), QSize(14, 14));
    QVERIFY(card.descriptionLabel->wordWrap());
    QCOMPARE(card.nameLabel->objectName(), QStringLiteral("nameLabel"));
    QCOMPARE(card.descriptionLabel->objectName(), QStringLiteral("descriptionLabel"));
}

void tst_InfoCard::setVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("shown");
    // An empty version brings back a default, written without the leading v. The last row shows
    // where that ends: a single blank is not empty and is kept untrimmed.
    QTest::newRow("empty") << QString() << "0.3.0";
    QTest::newRow("plain") << "1.2.3" << "1.2.3";
    QTest::newRow("with v") << "v9" << "v9";
    QTest::newRow("blank kept") << " " << " ";
}

void tst_InfoCard::setVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, shown);

    Z3I8ZEInfoCard card;
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    card.setVersion(version);
    BodyLabel *value = card.versionWidget->valueLabel;
    QCOMPARE(value->text(), shown);
    // A blank has no glyphs, so there is no ink whose colour could be measured.
    if (shown.trimmed().isEmpty())
        return;

    // Black on light, white on dark, also across theme switches.
    QVERIFY(near(inkOf(value), Qt::black));
    QVERIFY(lumetta::setTheme(lumetta::Theme::DARK));
    // Retried, as the label may need some turns of the event loop before it paints in the new
    // colour.
    QTRY_VERIFY(near(inkOf(value), Qt::white));
    QVERIFY(lumetta::setTheme(lumetta::Theme::LIGHT));
    QTRY_VERIFY(near(inkOf(value), Qt::black));
}

void tst_InfoCard::buttonsDoNothing()
{
    Z3I8ZEInfoCard card;
    card.resize(760, card.sizeHint().height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // Taken before the first click, as the look that the card must come back to at the end.
    const QImage before = card.grab().toImage();

    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(card.updateButton), static_cast<QAbstractButton *>(card.tagButton),
          static_cast<QAbstractButton *>(card.shareButton)}) {
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        // Shows that the click arrived. Without it a covered or disabled button would pass as one
        // that does nothing.
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!button->isChecked());
    }
    QVERIFY(m_opened.urls.isEmpty());
    QCOMPARE(card.versionWidget->valueLabel->text(), DOWNLOADER_VERSION);
    // Moved away so no hover look remains, the card looks as it did.
    QTest::mouseMove(&card, QPoint(2, 2));
    // The whole card is compared pixel by pixel, and retried while the look of the last pressed
    // button fades.
    QTRY_COMPARE(card.grab().toImage(), before);
}

void tst_InfoCard::authorOpensProjectPage()
{
    Z3I8ZEInfoCard card;
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QTest::mouseClick(card.companyLabel, Qt::LeftButton);
    // The whole list is compared, so one click must open the page exactly once.
    QCOMPARE(m_opened.urls, QList<QUrl>{QUrl(DOWNLOADER_PROJECT_URL)});
}

void tst_InfoCard::translated_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("zh_CN") << "zh_CN";
    QTest::newRow("zh_HK") << "zh_HK";
}

void tst_InfoCard::translated()
{
    QFETCH(QString, locale);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(locale)));
    QCoreApplication::installTranslator(&translator);
    Z3I8ZEInfoCard card;
    // The captions are fixed while the card is built. Taking the translator out right afterwards
    // leaves that card translated and lets the next one be built in English for comparison.
    QCoreApplication::removeTranslator(&translator);
    Z3I8ZEInfoCard english;

    // Every caption differs from the English one, and none is left empty.
    const QList<QPair<QString, QString>> captions{
        {card.nameLabel->text(), english.nameLabel->text()},
        {card.updateButton->text(), english.updateButton->text()},
        {card.versionWidget->titleLabel->text(), english.versionWidget->titleLabel->text()},
        {card.fileSizeWidget->titleLabel->text(), english.fileSizeWidget->titleLabel->text()},
        {card.updateTimeWidget->titleLabel->text(), english.updateTimeWidget->titleLabel->text()},
        {card.descriptionLabel->text(), english.descriptionLabel->text()},
    };
    for (const auto &[translatedText, source] : captions) {
        // An empty caption also differs from its English source, so the difference alone would not
        // notice a lost text.
        QVERIFY2(!translatedText.isEmpty() && translatedText != source, qPrintable(source));
    }
    // Facts and names stay as they are.
    QCOMPARE(card.versionWidget->valueLabel->text(), QStringLiteral("v0.3.0"));
    QCOMPARE(card.fileSizeWidget->valueLabel->text(), QStringLiteral("19MB"));
    QCOMPARE(card.updateTimeWidget->valueLabel->text(), QStringLiteral("2024-12-01"));
    QCOMPARE(card.companyLabel->text(), DOWNLOADER_AUTHOR);
}

// The class carries Q_OBJECT in a .cpp file, so its moc output has to be included here, after the
// class is complete.
QTEST_MAIN(tst_InfoCard)
#include "tst_info_card.moc"
