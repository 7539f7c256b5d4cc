/*
 * Checks a card with a title header, its variant made of rows, the thin line that divides them,
 * and a settings card assembled from those parts. Tests create a card, often show it and wait
 * until it is exposed, then read its layouts, geometry, palette or pixels. Showing comes first
 * where it matters, because Qt settles layout and style on the way to the screen and a child
 * counts as visible only then. Data rows repeat a test for light and dark themes or for the
 * constructor forms. init() returns to the light theme, so no test depends on its predecessor's.
 */
#include "button_probe.h"

#include "toolkit/common/font.h"
#include "toolkit/components/layout/card_row_layout.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/card_widget.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace lumetta;

namespace {

// Mid grey, so that both a translucent black line and a translucent white one change the backdrop:
// it darkens to about 125 under the light theme's line and brightens to about 139 under the dark
// theme's.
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
    // These members are initialised before this class's constructor body runs. A hook called
    // earlier, from a base constructor, would reach the base version and leave them at 0 and
    // "unset".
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

// A function rather than a constant, since a QPixmap may be created only after the application
// object exists.
QIcon plainIcon()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// The home page's basic settings card: rows whose trailing widgets are inputs,
// then a tool bar under the rows.
class ConfigurationCard : public GroupHeaderCardWidget
{
public:
    explicit ConfigurationCard(QWidget *parent = nullptr) : GroupHeaderCardWidget(parent)
    {
        setTitle(QStringLiteral("Basic Settings"));
        setBorderRadius(8);
        urlEdit = new LineEdit;
        nameEdit = new LineEdit;
        streamBox = new ComboBox;
        folderButton = new PushButton(QStringLiteral("Choose"));
        threadBox = new QSpinBox;
        urlRow = addGroup(plainIcon(), QStringLiteral("Address"), QStringLiteral("Stream address"), urlEdit);
        addGroup(plainIcon(), QStringLiteral("File name"), QStringLiteral("Name of the video"), nameEdit);
        addGroup(plainIcon(), QStringLiteral("Stream"), QStringLiteral("Stream to download"), streamBox);
        folderRow = addGroup(plainIcon(), QStringLiteral("Save folder"), QStringLiteral("/tmp/videos"), folderButton);
        threadRow = addGroup(plainIcon(), QStringLiteral("Threads"), QStringLiteral("Download threads"), threadBox);
        // A last row has its separator hidden by default, as rowSeparators() shows. Here the tool
        // bar follows it, so the line is asked for explicitly.
        threadRow->setSeparatorVisible(true);

        toolBar = new QHBoxLayout;
        // The 24 px at the sides match the rows' own side margins, so the button's right edge
        // lines up with the trailing inputs.
        toolBar->setContentsMargins(24, 15, 24, 20);
        downloadButton = new PushButton(QStringLiteral("Download"));
        toolBar->addStretch(1);
        toolBar->addWidget(downloadButton);
        // Added to the card's outer layout, below the content area, so the tool bar is not a row
        // and groupCount() stays at 5.
        vBoxLayout->addLayout(toolBar);
    }

    LineEdit *urlEdit;
    LineEdit *nameEdit;
    ComboBox *streamBox;
    PushButton *folderButton;
    QSpinBox *threadBox;
    CardGroupWidget *urlRow;
    CardGroupWidget *folderRow;
    CardGroupWidget *threadRow;
    QHBoxLayout *toolBar;
    PushButton *downloadButton;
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

    void groupConstruction_data();
    void groupConstruction();
    void rowSeparators();
    void rowLayout();
    void rowContentColour_data();
    void rowContentColour();
    void rowIcon_data();
    void rowIcon();
    void configurationCard();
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
    // Half coverage halves the opacity: alpha 12 becomes 6 and 46 becomes 23 before blending with
    // the grey.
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
    // The stretch factor offers the separator the column's spare height, 300 px less margins, so a
    // height of 3 shows that it refuses to grow.
    layout->addWidget(separator, 1);
    column.resize(200, 300);
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    QCOMPARE(separator->height(), 3);
    // The layout's own margins take part of the 200 px, and their size depends on the style, so
    // only a lower bound is checked.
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
    // Exactly one owner: with a parent, that widget deletes the card; without one, the unique_ptr
    // must. Ownership is settled before the first QCOMPARE because a failed check returns from the
    // function at once.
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
    // A plain header card pads its content by 24 px on all sides; groupConstruction() expects this
    // padding to be gone, because rows bring their own.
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
    // The probe starts at "unset", so an empty string proves that the hook ran and found no title,
    // even in the title form.
    QCOMPARE(card->titleAtPostInit, QString());
    QCOMPARE(card->getTitle(), withTitle ? QStringLiteral("Basic") : QString());
    QCOMPARE(QString::fromLatin1(card->metaObject()->className()), QStringLiteral("ProbeHeaderCard"));
    QVERIFY(card->inherits("HeaderCardWidget"));
}

void tst_CardHeader::titleProperty()
{
    HeaderCardWidget card;
    // setProperty() returns true only for a property declared in the class; for an unknown name it
    // would create a dynamic one and return false.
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
    // Heights add up from the top: 48 px of header, then 3 px of line, so the content area starts
    // at 51 and its 24 px margin puts the child at y 75.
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
    // Checked before the switch, so the dark row proves a real change from black to white on a
    // card that is already on screen.
    QCOMPARE(card.headerLabel->palette().color(QPalette::WindowText), QColor(Qt::black));
    probe::ThemeScope theme(dark);
    // The new colour may arrive only after events are processed, so this polls instead of
    // comparing once.
    QTRY_COMPARE(card.headerLabel->palette().color(QPalette::WindowText), dark ? QColor(Qt::white) : QColor(Qt::black));
    // The header and the content area let the card's own fill show through.
    QCOMPARE(card.headerView->palette().color(QPalette::Window).alpha(), 0);
    QCOMPARE(card.view->palette().color(QPalette::Window).alpha(), 0);
}

void tst_CardHeader::groupConstruction_data()
{
    QTest::addColumn<bool>("withTitle");
    QTest::newRow("parent form") << false;
    QTest::newRow("title form") << true;
}

void tst_CardHeader::groupConstruction()
{
    QFETCH(bool, withTitle);
    QWidget parent;
    auto *card = withTitle ? new GroupHeaderCardWidget(QStringLiteral("T"), &parent) : new GroupHeaderCardWidget(&parent);
    QCOMPARE(card->getTitle(), withTitle ? QStringLiteral("T") : QString());
    QCOMPARE(card->groupCount(), 0);
    QVERIFY(card->groupWidgets.isEmpty());
    QVERIFY(card->groupLayout);
    QCOMPARE(card->viewLayout->count(), 1);
    QCOMPARE(card->viewLayout->itemAt(0)->layout(), card->groupLayout);
    // No padding around the rows: each row keeps 24 px at its sides itself, so the rows can span
    // the full card width.
    QCOMPARE(margins(card->viewLayout), QMargins());
    QCOMPARE(margins(card->groupLayout), QMargins());
    QCOMPARE(card->groupLayout->spacing(), 0);
    // Styled as a header card: the sheets select the class by that name.
    QVERIFY(card->inherits("HeaderCardWidget"));
    QCOMPARE(QString::fromLatin1(card->metaObject()->className()), QStringLiteral("GroupHeaderCardWidget"));
}

void tst_CardHeader::rowSeparators()
{
    GroupHeaderCardWidget card(QStringLiteral("Rows"));
    QList<CardGroupWidget *> rows;
    for (int i = 0; i < 3; ++i) {
        rows << card.addGroup(QIcon(), QStringLiteral("Row %1").arg(i), QString(), new QWidget);
        QCOMPARE(rows.last(), card.groupWidgets.last());
        QCOMPARE(card.groupCount(), i + 1);
        // Created on the card, it belongs to the content area once laid out.
        QCOMPARE(rows.last()->parentWidget(), card.view);
        QCOMPARE(card.groupLayout->itemAt(i)->widget(), rows.last());
    }
    // Not shown yet: no separator counts as visible, asked for or not.
    for (CardGroupWidget *row : rows)
        QVERIFY(!row->isSeparatorVisible());

    card.resize(500, 400);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // A line divides two rows, so the last one has none by default: three rows show two lines.
    QCOMPARE(rows[0]->isSeparatorVisible(), true);
    QCOMPARE(rows[1]->isSeparatorVisible(), true);
    QCOMPARE(rows[2]->isSeparatorVisible(), false);
    rows[2]->setSeparatorVisible(true);
    QVERIFY(rows[2]->isSeparatorVisible());
}

void tst_CardHeader::rowLayout()
{
    GroupHeaderCardWidget card(QStringLiteral("Rows"));
    auto *first = new QWidget;
    first->setFixedSize(60, 30);
    auto *second = new QWidget;
    second->setFixedSize(40, 30);
    CardGroupWidget *row = card.addGroup(QIcon(), QStringLiteral("Title"), QStringLiteral("Content"), first);
    row->addWidget(second);
    card.resize(500, 300);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    QCOMPARE(margins(row->rowLayout), QMargins(24, 10, 24, 10));
    QCOMPARE(row->rowLayout->spacing(), 15);
    // Between the row's own widgets.
    QCOMPARE(row->hBoxLayout->spacing(), 15);
    // Its text wraps where the row is too narrow for it beside the widgets.
    QVERIFY(row->titleLabel->wordWrap());
    QVERIFY(row->contentLabel->wordWrap());
    QCOMPARE(row->textLayout->spacing(), 0);
    QCOMPARE(row->vBoxLayout->spacing(), 0);
    QCOMPARE(row->iconWidget->size(), QSize(20, 20));
    QCOMPARE(row->iconWidget->x(), 24);
    QCOMPARE(row->width(), card.width());
    QCOMPARE(row->titleLabel->font().pixelSize(), 14);
    QCOMPARE(row->contentLabel->font().pixelSize(), 12);
    QVERIFY(row->titleLabel->y() < row->contentLabel->y());
    // The trailing widgets stand at the right end, in the order given.
    QCOMPARE(second->geometry().right(), row->width() - 1 - 24);
    // QRect::right() is x + width - 1, hence the - 1 above and the + 1 here. In a 500 px row,
    // second covers x 436 to 475 and first 361 to 420, with 15 px between them.
    QCOMPARE(first->geometry().right() + 1 + 15, second->x());

    row->setTitle(QStringLiteral("New title"));
    row->setContent(QStringLiteral("/home/user/Videos"));
    QCOMPARE(row->title(), QStringLiteral("New title"));
    QCOMPARE(row->content(), QStringLiteral("/home/user/Videos"));
    // No event loop runs between this call and the check, so the icon widget must take the new
    // size at once, not at the next layout pass.
    row->setIconSize(QSize(16, 16));
    QCOMPARE(row->iconWidget->size(), QSize(16, 16));
}

void tst_CardHeader::rowContentColour_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("light") << false << QColor(96, 96, 96);
    QTest::newRow("dark") << true << QColor(206, 206, 206);
}

void tst_CardHeader::rowContentColour()
{
    QFETCH(bool, dark);
    QFETCH(QColor, colour);
    GroupHeaderCardWidget card;
    CardGroupWidget *row = card.addGroup(QIcon(), QStringLiteral("Title"), QStringLiteral("Content"), new QWidget);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    probe::ThemeScope theme(dark);
    QTRY_COMPARE(row->contentLabel->palette().color(QPalette::WindowText), colour);
}

void tst_CardHeader::rowIcon_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("QIcon") << "qicon";
    QTest::newRow("resource path") << "path";
    QTest::newRow("themed icon") << "themed";
}

void tst_CardHeader::rowIcon()
{
    QFETCH(QString, kind);
    // Wrapping every branch in IconValue gives the conditional one common type, while each kind
    // still enters through its own conversion.
    const IconValue icon = kind == "qicon" ? IconValue(plainIcon())
        : kind == "path"                   ? IconValue(SorvelIcon::ADD.path())
                                           : IconValue(SorvelIcon::ADD);
    CardGroupWidget row(icon, QStringLiteral("Title"), QString());
    QVERIFY(!row.icon().isNull());
    // Comparing the kind shows that the row keeps the icon in the form it was given, rather than
    // turning it into a plain QIcon.
    QCOMPARE(row.iconWidget->storedIcon().kind(), icon.kind());
    row.setIcon(IconValue(SorvelIcon::SAVE));
    QVERIFY(row.iconWidget->storedIcon().isThemed());
}

void tst_CardHeader::configurationCard()
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *card = new ConfigurationCard(&page);
    layout->addWidget(card);
    // The stretch takes up the spare height of the 700 px page, so the card keeps its preferred
    // height and the bottom margin measured below is exact.
    layout->addStretch(1);
    page.resize(600, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QCOMPARE(card->groupCount(), 5);
    QCOMPARE(card->getBorderRadius(), 8);
    QCOMPARE(card->getTitle(), QStringLiteral("Basic Settings"));
    for (CardGroupWidget *row : card->groupWidgets)
        QVERIFY(row->isSeparatorVisible());

    // The last row's line is drawn under it.
    const QRect line = card->threadRow->separator->geometry();
    const QImage image = card->threadRow->grab().toImage();
    QVERIFY(line.height() == 3 && line.width() > 500);
    // The separator paints rows 0 and 1 of its 3 px and leaves row 2 bare, so a difference between
    // the second and third row proves that the line is drawn.
    QVERIFY(image.pixelColor(line.center().x(), line.top() + 1) != image.pixelColor(line.center().x(), line.top() + 2));

    // The tool bar stands under the rows, with its own margins.
    const QRect rows = card->threadRow->geometry();
    QVERIFY(card->downloadButton->mapTo(card, QPoint(0, 0)).y() >= rows.bottom() + 15);
    QCOMPARE(card->downloadButton->geometry().right(), card->width() - 1 - 24);
    // Both values are bottom pixel rows, the card's and the button's, in card coordinates; their
    // difference is the tool bar's bottom margin of 20.
    QCOMPARE(card->height() - 1 - card->downloadButton->mapTo(card, QPoint(0, card->downloadButton->height() - 1)).y(), 20);

    card->folderRow->setContent(QStringLiteral("/home/user/Downloads"));
    QCOMPARE(card->folderRow->content(), QStringLiteral("/home/user/Downloads"));
    auto *unit = new ComboBox;
    card->threadRow->addWidget(unit);
    // Adding a widget to a shown row only schedules a new layout; until events run, the combo box
    // has no settled position to compare.
    QApplication::processEvents();
    QTRY_VERIFY(unit->x() > card->threadBox->x() + card->threadBox->width());
}

// Creates the application object and runs the private slots in declaration order. The .moc file
// below is required since the Q_OBJECT classes are declared in a .cpp file.
QTEST_MAIN(tst_CardHeader)
#include "tst_card_header.moc"
