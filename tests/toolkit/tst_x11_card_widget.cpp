/*
 * Moves the pointer over a page of cards and checks that their backgrounds follow it, in the light
 * and the dark theme. The page reads the global theme while it is being built, so the test sets
 * the theme first and makes a new page for each row. The pointer goes from an empty corner to the
 * plain card and on to the elevated one; each step waits for the colours, as they fade rather than
 * jump. The picture is taken last, with the elevated card still hovered.
 */
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/card_widget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;

namespace {

// A page of every card kind on the window colour of the theme.
class CardPage : public QWidget
{
public:
    CardPage()
    {
        setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(16);

        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        card = new CardWidget;
        simple = new SimpleCardWidget;
        elevated = new ElevatedCardWidget;
        // Spelling out the type of the first pair lets the other braces convert to it, so three
        // different card classes share one loop. Each card gets its own layout, which centres its
        // label.
        for (auto [widget, text] : {std::pair<QWidget *, const char *>{card, "Card"}, {simple, "Simple"}, {elevated, "Elevated"}}) {
            widget->setFixedSize(160, 90);
            auto *l = new QVBoxLayout(widget);
            l->addWidget(new QLabel(QString::fromLatin1(text)), 0, Qt::AlignCenter);
            row->addWidget(widget);
        }
        row->addStretch(1);
        // The cards were made without a parent; adding the row to the page's layout hands them to
        // the page, which then deletes them.
        layout->addLayout(row);

        header = new HeaderCardWidget(QStringLiteral("Header card"));
        header->setBorderRadius(8);
        content = new QLabel(QStringLiteral("Content of the card"));
        header->viewLayout->addWidget(content);
        layout->addWidget(header);

        group = new GroupHeaderCardWidget(QStringLiteral("Group header card"));
        group->setBorderRadius(8);
        group->addGroup(SorvelIcon::FOLDER, QStringLiteral("Save folder"), QStringLiteral("/home/user/Videos"),
                        new PushButton(QStringLiteral("Choose")));
        group->addGroup(SorvelIcon::SPEED_HIGH, QStringLiteral("Threads"), QStringLiteral("Parallel downloads"),
                        new PushButton(QStringLiteral("Eight")));
        group->addGroup(SorvelIcon::INFO, QStringLiteral("Details"), QStringLiteral("The last row has no line"),
                        new PushButton(QStringLiteral("Show")));
        layout->addWidget(group);
        layout->addStretch(1);
        // Has to come after the header block, because applyTheme uses content.
        applyTheme();
    }

    void applyTheme()
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, isDarkTheme() ? QColor(39, 39, 39) : QColor(243, 243, 243));
        p.setColor(QPalette::WindowText, isDarkTheme() ? Qt::white : Qt::black);
        setPalette(p);
        // The card's own sheet reaches its children: give the plain label its colour there.
        content->setStyleSheet(isDarkTheme() ? QStringLiteral("color: white") : QStringLiteral("color: black"));
    }

    CardWidget *card;
    SimpleCardWidget *simple;
    ElevatedCardWidget *elevated;
    HeaderCardWidget *header;
    GroupHeaderCardWidget *group;
    QLabel *content;
};

} // namespace

// Cards under a real pointer, and how they look in both themes.
class tst_X11CardWidget : public QObject
{
    Q_OBJECT

private slots:
    // Once after the last row is enough, as every row sets its own theme before building the page.
    void cleanupTestCase() { setTheme(Theme::LIGHT); }
    void pointerFadesBackground_data();
    void pointerFadesBackground();
};

void tst_X11CardWidget::pointerFadesBackground_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_X11CardWidget::pointerFadesBackground()
{
    QFETCH(bool, dark);
    setTheme(dark ? Theme::DARK : Theme::LIGHT);
    CardPage page;
    page.resize(600, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.card->backgroundColor(), dark ? kCardNormalDark : kCardNormalLight);

    // Parks the pointer in the bottom right corner of the 600 by 560 page first, so the next move
    // really enters the card wherever the pointer was before.
    QTest::mouseMove(&page, QPoint(590, 550));
    QTest::mouseMove(page.card, page.card->rect().center());
    QTRY_VERIFY(page.card->isHover);
    QTRY_COMPARE(page.card->backgroundColor(), dark ? kCardHoverDark : kCardHoverLight);

    QTest::mouseMove(page.elevated, page.elevated->rect().center());
    QTRY_VERIFY(!page.card->isHover);
    QTRY_COMPARE(page.card->backgroundColor(), dark ? kCardNormalDark : kCardNormalLight);
    QTRY_COMPARE(page.elevated->backgroundColor(), dark ? kElevatedCardHoverDark : kElevatedCardHoverLight);
    // Both animations must have stopped, or the picture would catch a moment in between and differ
    // from run to run.
    QTRY_COMPARE(page.elevated->elevatedAni->state(), QAbstractAnimation::Stopped);
    QTRY_COMPARE(page.elevated->shadowAni->state(), QAbstractAnimation::Stopped);

    const QImage shot = page.grab().toImage();
    QVERIFY(shot.save(dark ? QStringLiteral("card_widget_dark.png") : QStringLiteral("card_widget_light.png")));
}

QTEST_MAIN(tst_X11CardWidget)
#include "tst_x11_card_widget.moc"
