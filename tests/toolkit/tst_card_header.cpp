#include "button_probe.h"

#include "toolkit/common/font.h"
#include "toolkit/components/widgets/card_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace lumetta;

namespace {

const QColor kGrey(128, 128, 128);

QMargins margins(const QLayout *layout)
{
    return layout->contentsMargins();
}

// A header card whose own hook records what construction had done by then.
class ProbeHeaderCard : public HeaderCardWidget
{
    Q_OBJECT
    LUMETTA_HEADER_CARD_FORMS(ProbeHeaderCard, HeaderCardWidget)

public:
    int postInits = 0;
    bool styledAtPostInit = false;
    QString titleAtPostInit = QStringLiteral("unset");

protected:
    void _postInit() override
    {
        ++postInits;
        styledAtPostInit = !styleSheet().isEmpty();
        titleAtPostInit = getTitle();
    }
};

} // namespace

class tst_CardHeader : public QObject
{
    Q_OBJECT

private slots:
    void init() { setTheme(Theme::LIGHT); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void separatorLine_data();
    void separatorLine();
    void separatorKeepsItsHeight();

    void headerConstruction_data();
    void headerConstruction();
    void postInitRunsOnceFromTheFinalClass_data();
    void postInitRunsOnceFromTheFinalClass();
    void titleProperty();
    void headerGeometry();
    void headerLabelFollowsTheme_data();
    void headerLabelFollowsTheme();
};

void tst_CardHeader::separatorLine_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("line");
    QTest::newRow("light") << false << QColor(0, 0, 0, 12);
    QTest::newRow("dark") << true << QColor(255, 255, 255, 46);
}

void tst_CardHeader::separatorLine()
{
    QFETCH(bool, dark);
    QFETCH(QColor, line);
    probe::ThemeScope theme(dark);
    probe::Host host(kGrey);
    auto *separator = new CardSeparator(&host);
    host.resize(100, 3);
    separator->setGeometry(0, 0, 100, 3);
    const QImage image = host.grab().toImage();

    // The antialiased line at y 1 covers half of rows 0 and 1.
    QColor half = line;
    half.setAlphaF(line.alphaF() / 2);
    const QColor expected = probe::over(half, kGrey);
    for (int x : {2, 50, 97}) {
        for (int y : {0, 1})
            QVERIFY2(probe::near(image.pixelColor(x, y), expected, 1),
                     qPrintable(QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(image.pixelColor(x, y).name())));
        QCOMPARE(image.pixelColor(x, 2), kGrey);
    }
    // The pen's square cap reaches half a pixel past each end, no further.
    for (int x : {0, 99})
        for (int y : {0, 1, 2})
            QCOMPARE(image.pixelColor(x, y), kGrey);
}

void tst_CardHeader::separatorKeepsItsHeight()
{
    QWidget column;
    auto *layout = new QVBoxLayout(&column);
    auto *separator = new CardSeparator;
    layout->addWidget(separator, 1);
    column.resize(200, 300);
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    QCOMPARE(separator->height(), 3);
    QVERIFY(separator->width() > 100);
}

void tst_CardHeader::headerConstruction_data()
{
    QTest::addColumn<bool>("withTitle");
    QTest::addColumn<bool>("withParent");
    QTest::newRow("no arguments") << false << false;
    QTest::newRow("parent") << false << true;
    QTest::newRow("title") << true << false;
    QTest::newRow("title and parent") << true << true;
}

void tst_CardHeader::headerConstruction()
{
    QFETCH(bool, withTitle);
    QFETCH(bool, withParent);
    QWidget parent;
    QWidget *p = withParent ? &parent : nullptr;
    std::unique_ptr<HeaderCardWidget> owned;
    HeaderCardWidget *card = withTitle ? new HeaderCardWidget(QStringLiteral("T"), p) : new HeaderCardWidget(p);
    if (!withParent)
        owned.reset(card);
    QCOMPARE(card->parentWidget(), p);

    QCOMPARE(card->getTitle(), withTitle ? QStringLiteral("T") : QString());
    QCOMPARE(card->property("title").toString(), card->getTitle());
    QCOMPARE(card->getBorderRadius(), 5);
    QCOMPARE(card->headerView->objectName(), QStringLiteral("headerView"));
    QCOMPARE(card->headerLabel->objectName(), QStringLiteral("headerLabel"));
    QCOMPARE(card->view->objectName(), QStringLiteral("view"));
    QCOMPARE(card->layout(), card->vBoxLayout);
    QCOMPARE(card->vBoxLayout->count(), 3);
    QCOMPARE(card->vBoxLayout->itemAt(0)->widget(), card->headerView);
    QCOMPARE(card->vBoxLayout->itemAt(1)->widget(), card->separator);
    QCOMPARE(card->vBoxLayout->itemAt(2)->widget(), card->view);
    QCOMPARE(card->vBoxLayout->spacing(), 0);
    QCOMPARE(margins(card->vBoxLayout), QMargins());
    QCOMPARE(margins(card->headerLayout), QMargins(24, 0, 16, 0));
    QCOMPARE(margins(card->viewLayout), QMargins(24, 24, 24, 24));
    QCOMPARE(card->viewLayout->count(), 0);
    QCOMPARE(card->headerLabel->font().pixelSize(), 15);
    QCOMPARE(card->headerLabel->font().weight(), QFont::DemiBold);
    QCOMPARE(card->headerLabel->font().families(), fontFamilies());
}

void tst_CardHeader::postInitRunsOnceFromTheFinalClass_data()
{
    QTest::addColumn<bool>("withTitle");
    QTest::newRow("parent form") << false;
    QTest::newRow("title form") << true;
}

void tst_CardHeader::postInitRunsOnceFromTheFinalClass()
{
    QFETCH(bool, withTitle);
    auto card = withTitle ? std::make_unique<ProbeHeaderCard>(QStringLiteral("Basic")) : std::make_unique<ProbeHeaderCard>();
    QCOMPARE(card->postInits, 1);
    // The hook runs after the style sheet is in place and before the title.
    QVERIFY(card->styledAtPostInit);
    QCOMPARE(card->titleAtPostInit, QString());
    QCOMPARE(card->getTitle(), withTitle ? QStringLiteral("Basic") : QString());
    QCOMPARE(QString::fromLatin1(card->metaObject()->className()), QStringLiteral("ProbeHeaderCard"));
    QVERIFY(card->inherits("HeaderCardWidget"));
}

void tst_CardHeader::titleProperty()
{
    HeaderCardWidget card;
    QVERIFY(card.setProperty("title", QStringLiteral("Proxy")));
    QCOMPARE(card.headerLabel->text(), QStringLiteral("Proxy"));
    card.setTitle(QString());
    QCOMPARE(card.property("title").toString(), QString());
}

void tst_CardHeader::headerGeometry()
{
    HeaderCardWidget card(QStringLiteral("Title"));
    auto *content = new QWidget;
    content->setMinimumHeight(40);
    card.viewLayout->addWidget(content);
    card.resize(400, 200);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    QCOMPARE(card.headerView->geometry(), QRect(0, 0, 400, 48));
    QCOMPARE(card.headerLabel->x(), 24);
    QCOMPARE(card.separator->geometry(), QRect(0, 48, 400, 3));
    QCOMPARE(card.view->y(), 51);
    QCOMPARE(content->mapTo(&card, QPoint(0, 0)), QPoint(24, 51 + 24));
}

void tst_CardHeader::headerLabelFollowsTheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light to dark") << true;
    QTest::newRow("light stays") << false;
}

void tst_CardHeader::headerLabelFollowsTheme()
{
    QFETCH(bool, dark);
    HeaderCardWidget card(QStringLiteral("Title"));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QCOMPARE(card.headerLabel->palette().color(QPalette::WindowText), QColor(Qt::black));
    probe::ThemeScope theme(dark);
    QTRY_COMPARE(card.headerLabel->palette().color(QPalette::WindowText), dark ? QColor(Qt::white) : QColor(Qt::black));
    // The header and the content area let the card's own fill show through.
    QCOMPARE(card.headerView->palette().color(QPalette::Window).alpha(), 0);
    QCOMPARE(card.view->palette().color(QPalette::Window).alpha(), 0);
}

QTEST_MAIN(tst_CardHeader)
#include "tst_card_header.moc"
