#include "button_probe.h"
#include "support/seen_rect.h"

#include "toolkit/base/color.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/info_bar_details.h"
#include "toolkit/components/widgets/label.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSvgRenderer>
#include <QWindowStateChangeEvent>

#include <algorithm>

using lumetta::IconValue;
using lumetta::InfoBarIcon;
using lumetta::InfoBarPosition;
using lumetta::Theme;

Q_DECLARE_METATYPE(const InfoBarIcon *)

namespace {

// A run without blanks is cut into pieces of exactly the budget.
QString longRun()
{
    return QString(300, QLatin1Char('x'));
}

int firstLineLength(const QLabel *label)
{
    return int(label->text().section(QLatin1Char('\n'), 0, 0).size());
}

// A point of the bar's 6-px margin, away from the border, icon and button.
QColor marginPixel(QWidget *bar)
{
    return probe::render(bar).pixelColor(bar->width() - 3, bar->height() / 2);
}

QIcon solidIcon(const QColor &color)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

// The bar itself: severity icons, construction, text fitting, looks and closing.
class tst_InfoBar : public QObject
{
    Q_OBJECT

private slots:
    void init() { lumetta::setTheme(Theme::LIGHT); }

    void iconPaths_data();
    void iconPaths();
    void iconPathFollowsTheme();
    void positions_data();
    void positions();
    void iconWidgetPaints_data();
    void iconWidgetPaints();

    void defaults();
    void typeProperty_data();
    void typeProperty();
    void layoutTree_data();
    void layoutTree();
    void hiddenParts_data();
    void hiddenParts();
    void budgets_data();
    void budgets();
    void rewrapsOnParentChange_data();
    void rewrapsOnParentChange();
    void addWidget_data();
    void addWidget();
    void fitsItsParentOnShow_data();
    void fitsItsParentOnShow();
    void textTakesTheWidth_data();
    void textTakesTheWidth();
    void background_data();
    void background();
    void customBackground_data();
    void customBackground();

    void closeButtonCloses();
    void fadesAfterDuration_data();
    void fadesAfterDuration();
    void negativeDurationStays();
    void unregisteredPositionRefused();
    void noneIsNotManaged();
    void sameKeyReplaces_data();
    void sameKeyReplaces();
    void areaFolds_data();
    void areaFolds();
    void areaKeepsPinnedOnShow_data();
    void areaKeepsPinnedOnShow();
    void areaLineKeepsItsPlace_data();
    void areaLineKeepsItsPlace();
    void areaLineHoverFollowsPointer_data();
    void areaLineHoverFollowsPointer();
    void areaFoldLineTranslated_data();
    void areaFoldLineTranslated();
    void areaCutsLongText_data();
    void areaCutsLongText();
    void areaCutsAtBreaks_data();
    void areaCutsAtBreaks();
    void areaKeepsEnd_data();
    void areaKeepsEnd();
    void areaTabOrder_data();
    void areaTabOrder();
    void areaKeepsFocus_data();
    void areaKeepsFocus();
    void areaTakesOnlyLastingBars();
};

void tst_InfoBar::iconPaths_data()
{
    QTest::addColumn<const InfoBarIcon *>("icon");
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QString>("path");
    const QString root = QStringLiteral(":/lumetta/images/info_bar/");
    for (const InfoBarIcon *icon : InfoBarIcon::members()) {
        QTest::addRow("%s light", qPrintable(icon->name()))
            << icon << Theme::LIGHT << root + icon->value() + QStringLiteral("_light.svg");
        QTest::addRow("%s dark", qPrintable(icon->name()))
            << icon << Theme::DARK << root + icon->value() + QStringLiteral("_dark.svg");
    }
}

void tst_InfoBar::iconPaths()
{
    QFETCH(const InfoBarIcon *, icon);
    QFETCH(Theme, theme);
    QFETCH(QString, path);
    QCOMPARE(icon->path(theme), path);
    QVERIFY(QFile::exists(path));
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), QSize(16, 16));
}

void tst_InfoBar::iconPathFollowsTheme()
{
    QCOMPARE(InfoBarIcon::SUCCESS.path(Theme::LIGHT), QStringLiteral(":/lumetta/images/info_bar/Success_light.svg"));
    QCOMPARE(InfoBarIcon::INFORMATION.path(), QStringLiteral(":/lumetta/images/info_bar/Info_light.svg"));
    lumetta::setTheme(Theme::DARK);
    QCOMPARE(InfoBarIcon::INFORMATION.path(), QStringLiteral(":/lumetta/images/info_bar/Info_dark.svg"));
    QCOMPARE(InfoBarIcon::ERROR.path(Theme::LIGHT), QStringLiteral(":/lumetta/images/info_bar/Error_light.svg"));
}

void tst_InfoBar::positions_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("TOP") << 0 << "InfoBarPosition.TOP";
    QTest::newRow("BOTTOM") << 1 << "InfoBarPosition.BOTTOM";
    QTest::newRow("TOP_LEFT") << 2 << "InfoBarPosition.TOP_LEFT";
    QTest::newRow("TOP_RIGHT") << 3 << "InfoBarPosition.TOP_RIGHT";
    QTest::newRow("BOTTOM_LEFT") << 4 << "InfoBarPosition.BOTTOM_LEFT";
    QTest::newRow("BOTTOM_RIGHT") << 5 << "InfoBarPosition.BOTTOM_RIGHT";
    QTest::newRow("NONE") << 6 << "InfoBarPosition.NONE";
    QTest::newRow("out of range") << 9 << "9";
}

void tst_InfoBar::positions()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(lumetta::toString(static_cast<InfoBarPosition>(value)), text);
}

void tst_InfoBar::iconWidgetPaints_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("disc");  // invalid: the accent colour at paint time
    QTest::addColumn<QColor>("glyph"); // invalid: not checked
    const QColor none;
    QTest::newRow("INFORMATION light") << 0 << false << none << QColor(Qt::white);
    QTest::newRow("INFORMATION dark") << 0 << true << none << QColor(Qt::black);
    QTest::newRow("SUCCESS light") << 1 << false << QColor(0x0F, 0x7B, 0x0F) << none;
    QTest::newRow("SUCCESS dark") << 1 << true << QColor(0x6C, 0xCB, 0x5F) << none;
    QTest::newRow("WARNING light") << 2 << false << QColor(0x9D, 0x5D, 0x00) << none;
    QTest::newRow("ERROR dark") << 3 << true << QColor(0xFF, 0x99, 0xA4) << none;
    // Only the member itself is recoloured: an Icon made from it keeps the file's disc.
    QTest::newRow("Icon of INFORMATION") << 4 << false << QColor(0x00, 0xb7, 0xc3) << QColor(Qt::white);
    QTest::newRow("QIcon") << 5 << false << QColor(Qt::red) << QColor(Qt::red);
}

void tst_InfoBar::iconWidgetPaints()
{
    QFETCH(int, kind);
    QFETCH(bool, dark);
    QFETCH(QColor, disc);
    QFETCH(QColor, glyph);
    probe::ThemeScope scope(dark);
    // A colour no glyph file carries, so a recoloured disc cannot pass by chance.
    const QColor accentBefore = lumetta::themeColor();
    lumetta::setThemeColor(QColor(200, 40, 160));

    const IconValue icons[] = {InfoBarIcon::INFORMATION, InfoBarIcon::SUCCESS, InfoBarIcon::WARNING,
                               InfoBarIcon::ERROR, lumetta::Icon(InfoBarIcon::INFORMATION), solidIcon(Qt::red)};
    InfoIconWidget widget(icons[kind]);
    widget.resize(80, 80);
    QCOMPARE(widget.size(), QSize(36, 36));

    // Without the window background, so that unpainted pixels stay transparent.
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    if (!disc.isValid())
        disc = lumetta::themeColor();
    QVERIFY2(probe::near(image.pixelColor(11, 17), disc), qPrintable(image.pixelColor(11, 17).name()));
    if (glyph.isValid())
        QVERIFY2(probe::near(image.pixelColor(17, 18), glyph), qPrintable(image.pixelColor(17, 18).name()));
    // Nothing outside the 15 x 15 rectangle at (10, 10).
    for (const QPoint p : {QPoint(5, 5), QPoint(9, 17), QPoint(26, 17), QPoint(17, 30)})
        QCOMPARE(image.pixelColor(p).alpha(), 0);
    lumetta::setThemeColor(accentBefore);
}

void tst_InfoBar::defaults()
{
    QWidget parent;
    parent.resize(800, 600);
    InfoBar bar(InfoBarIcon::SUCCESS, QStringLiteral("T"), QStringLiteral("C"), &parent);
    QCOMPARE(QString::fromLatin1(bar.metaObject()->className()), QStringLiteral("InfoBar"));
    QCOMPARE(bar.orient, Qt::Horizontal);
    QVERIFY(bar.isClosable);
    QCOMPARE(bar.duration, 1000);
    QVERIFY(bar.position == InfoBarPosition::TOP_RIGHT);
    QCOMPARE(bar.parentWidget(), &parent);
    QCOMPARE(bar.closeButton->size(), QSize(36, 36));
    QCOMPARE(bar.closeButton->iconSize(), QSize(12, 12));
    QCOMPARE(bar.closeButton->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(bar.closeButton->isVisibleTo(&bar));
    QCOMPARE(bar.titleLabel->objectName(), QStringLiteral("titleLabel"));
    QCOMPARE(bar.contentLabel->objectName(), QStringLiteral("contentLabel"));
    QCOMPARE(bar.titleLabel->text(), QStringLiteral("T"));
    QCOMPARE(bar.iconWidget->parentWidget(), &bar);
    QCOMPARE(bar.graphicsEffect(), bar.opacityEffect);
    QCOMPARE(bar.opacityEffect->opacity(), 1.0);
    QVERIFY(!bar.isVisible());
}

void tst_InfoBar::typeProperty_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("type");
    QTest::newRow("INFORMATION") << 0 << QVariant(QStringLiteral("Info"));
    QTest::newRow("SUCCESS") << 1 << QVariant(QStringLiteral("Success"));
    QTest::newRow("WARNING") << 2 << QVariant(QStringLiteral("Warning"));
    QTest::newRow("ERROR") << 3 << QVariant(QStringLiteral("Error"));
    QTest::newRow("SorvelIcon.INFO") << 4 << QVariant(QStringLiteral("Info"));
    QTest::newRow("SorvelIcon.ADD") << 5 << QVariant(QStringLiteral("Add"));
    QTest::newRow("Icon") << 6 << QVariant();
    QTest::newRow("QIcon") << 7 << QVariant();
    QTest::newRow("path") << 8 << QVariant();
    QTest::newRow("coloured") << 9 << QVariant();
}

void tst_InfoBar::typeProperty()
{
    QFETCH(int, kind);
    QFETCH(QVariant, type);
    const auto colored = lumetta::SorvelIcon::ADD.colored(Qt::red, Qt::blue);
    const IconValue icons[] = {InfoBarIcon::INFORMATION,
                               InfoBarIcon::SUCCESS,
                               InfoBarIcon::WARNING,
                               InfoBarIcon::ERROR,
                               lumetta::SorvelIcon::INFO,
                               lumetta::SorvelIcon::ADD,
                               lumetta::Icon(InfoBarIcon::SUCCESS),
                               solidIcon(Qt::red),
                               InfoBarIcon::SUCCESS.path(Theme::LIGHT),
                               colored};
    InfoBar bar(icons[kind], QStringLiteral("T"), QStringLiteral("C"));
    QCOMPARE(bar.property("type"), type);
}

void tst_InfoBar::layoutTree_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::newRow("horizontal") << Qt::Horizontal;
    QTest::newRow("vertical") << Qt::Vertical;
}

void tst_InfoBar::layoutTree()
{
    QFETCH(Qt::Orientation, orient);
    InfoBar bar(InfoBarIcon::INFORMATION, QStringLiteral("T"), QStringLiteral("C"), orient);
    const bool horizontal = orient == Qt::Horizontal;
    QCOMPARE(bar.layout(), bar.hBoxLayout);
    QCOMPARE(bar.hBoxLayout->contentsMargins(), QMargins(6, 6, 6, 6));
    QCOMPARE(bar.textLayout->contentsMargins(), QMargins(1, 8, 0, 8));
    QCOMPARE(bar.textLayout->direction(), horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    QCOMPARE(bar.widgetLayout->direction(), bar.textLayout->direction());

    QHBoxLayout *row = bar.hBoxLayout;
    QCOMPARE(row->count(), horizontal ? 5 : 4);
    QCOMPARE(row->itemAt(0)->widget(), bar.iconWidget);
    QCOMPARE(row->itemAt(0)->alignment(), Qt::AlignTop | Qt::AlignLeft);
    QCOMPARE(row->itemAt(1)->layout(), bar.textLayout);
    if (horizontal) {
        QCOMPARE(row->itemAt(2)->layout(), bar.widgetLayout);
        QCOMPARE(bar.widgetLayout->spacing(), 10);
    }
    QCOMPARE(row->itemAt(row->count() - 2)->spacerItem()->sizeHint().width(), 12);
    QCOMPARE(row->itemAt(row->count() - 1)->widget(), bar.closeButton);

    QBoxLayout *text = bar.textLayout;
    QCOMPARE(text->count(), 3);
    QCOMPARE(text->itemAt(0)->widget(), bar.titleLabel);
    if (horizontal) {
        QCOMPARE(text->itemAt(1)->spacerItem()->sizeHint().width(), 7);
        QCOMPARE(text->itemAt(2)->widget(), bar.contentLabel);
    } else {
        QCOMPARE(text->itemAt(1)->widget(), bar.contentLabel);
        QCOMPARE(text->itemAt(2)->layout(), bar.widgetLayout);
    }
}

void tst_InfoBar::hiddenParts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("closable");
    QTest::newRow("all shown") << "T" << "C" << true;
    QTest::newRow("no title") << "" << "C" << true;
    QTest::newRow("no content") << "T" << "" << true;
    QTest::newRow("not closable") << "T" << "C" << false;
}

void tst_InfoBar::hiddenParts()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(bool, closable);
    QWidget parent;
    parent.resize(800, 600);
    auto *bar = new InfoBar(InfoBarIcon::INFORMATION, title, content, Qt::Horizontal, closable, -1,
                            InfoBarPosition::NONE, &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(bar->titleLabel->isVisible(), !title.isEmpty());
    QCOMPARE(bar->contentLabel->isVisible(), !content.isEmpty());
    QCOMPARE(bar->closeButton->isVisible(), closable);
    // A hidden part leaves its spacers in place.
    QCOMPARE(bar->textLayout->count(), 3);
    QCOMPARE(bar->hBoxLayout->count(), 5);
}

void tst_InfoBar::budgets_data()
{
    QTest::addColumn<int>("parentWidth"); // -1: no parent
    QTest::addColumn<int>("titleBudget");
    QTest::addColumn<int>("contentBudget");
    QTest::newRow("1250") << 1250 << 120 << 120;
    QTest::newRow("1600") << 1600 << 120 << 120;
    QTest::newRow("1130") << 1130 << 108 << 120;
    QTest::newRow("800") << 800 << 75 << 83;
    QTest::newRow("350") << 350 << 30 << 33;
    QTest::newRow("320") << 320 << 30 << 30;
    QTest::newRow("100") << 100 << 30 << 30;
    QTest::newRow("no parent") << -1 << 90 << 100;
}

void tst_InfoBar::budgets()
{
    QFETCH(int, parentWidth);
    QFETCH(int, titleBudget);
    QFETCH(int, contentBudget);
    QWidget parent;
    parent.resize(qMax(parentWidth, 1), 600);
    InfoBar bar(InfoBarIcon::INFORMATION, longRun(), longRun(), Qt::Horizontal, true, 1000, InfoBarPosition::TOP_RIGHT,
                parentWidth < 0 ? nullptr : &parent);
    QCOMPARE(firstLineLength(bar.titleLabel), titleBudget);
    QCOMPARE(firstLineLength(bar.contentLabel), contentBudget);
    // The stored texts stay as given.
    QCOMPARE(bar.title, longRun());
    QCOMPARE(bar.content, longRun());
}

void tst_InfoBar::rewrapsOnParentChange_data()
{
    QTest::addColumn<int>("eventType");
    QTest::newRow("resize") << int(QEvent::Resize);
    QTest::newRow("window state") << int(QEvent::WindowStateChange);
}

void tst_InfoBar::rewrapsOnParentChange()
{
    QFETCH(int, eventType);
    QWidget parent;
    parent.resize(800, 600);
    // Upright, so that the budgets alone set the lines: side by side, texts
    // this long are also wrapped tighter to fit (fitsItsParentOnShow).
    auto *bar = new InfoBar(InfoBarIcon::INFORMATION, longRun(), longRun(), Qt::Vertical, true, -1,
                            InfoBarPosition::NONE, &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(firstLineLength(bar->titleLabel), 75);

    if (eventType == QEvent::Resize) {
        parent.resize(1250, 600);
    } else {
        // The parent grew while the bar was not listening; the state change alone re-fits.
        parent.removeEventFilter(bar);
        parent.resize(1250, 600);
        QCOMPARE(firstLineLength(bar->titleLabel), 75);
        parent.installEventFilter(bar);
        QWindowStateChangeEvent e(Qt::WindowNoState);
        QApplication::sendEvent(&parent, &e);
    }
    QCOMPARE(firstLineLength(bar->titleLabel), 120);
    QCOMPARE(firstLineLength(bar->contentLabel), 120);
    // The filter never stops the event.
    QCOMPARE(parent.width(), 1250);
}

void tst_InfoBar::addWidget_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::newRow("horizontal") << Qt::Horizontal;
    QTest::newRow("vertical") << Qt::Vertical;
}

void tst_InfoBar::addWidget()
{
    QFETCH(Qt::Orientation, orient);
    QWidget parent;
    parent.resize(800, 600);
    auto *bar = new InfoBar(InfoBarIcon::INFORMATION, QStringLiteral("Title"), QStringLiteral("Content"), orient,
                            true, -1, InfoBarPosition::NONE, &parent);
    auto *button = new PushButton(QStringLiteral("Check"));
    bar->addWidget(button);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QCOMPARE(bar->widgetLayout->count(), 2);
    QCOMPARE(bar->widgetLayout->itemAt(0)->spacerItem()->sizeHint(),
             orient == Qt::Horizontal ? QSize(6, 0) : QSize(0, 6));
    QCOMPARE(bar->widgetLayout->itemAt(1)->widget(), button);
    const Qt::Alignment expected =
        Qt::AlignLeft | (orient == Qt::Vertical ? Qt::AlignTop : Qt::AlignVCenter);
    QCOMPARE(bar->widgetLayout->itemAt(1)->alignment(), expected);
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->parentWidget(), bar);

    const QRect content = bar->contentLabel->geometry();
    if (orient == Qt::Horizontal)
        QVERIFY(button->geometry().left() > content.right());
    else
        QVERIFY(button->geometry().top() > content.bottom());
    QVERIFY(button->geometry().right() < bar->closeButton->geometry().left());

    // Tab reads the bar as it is read: its buttons in turn, then the close
    // button, made before them.
    auto *second = new PushButton(QStringLiteral("Copy"));
    bar->addWidget(second);
    QTRY_VERIFY(second->isVisible());
    QApplication::setActiveWindow(&parent);
    QTRY_VERIFY(parent.isActiveWindow());
    button->setFocus(Qt::TabFocusReason);
    QList<QWidget *> reached;
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    QCOMPARE(reached, (QList<QWidget *>{second, bar->closeButton}));
}

void tst_InfoBar::fitsItsParentOnShow_data()
{
    QTest::addColumn<int>("parentWidth");
    QTest::addColumn<bool>("withWidget");
    QTest::addColumn<bool>("rewrapped");
    QTest::addColumn<QString>("title");
    // The title above the text, where beside it the text would take more lines.
    QTest::addColumn<bool>("stacked");
    const QString title = QStringLiteral("Task failed");
    QTest::newRow("wide") << 1250 << true << false << title << false;
    QTest::newRow("narrow") << 640 << false << true << title << false;
    QTest::newRow("narrow, with a button") << 640 << true << true << title << false;
    // Beside its title and the button the text would be a narrow column: it takes the bar's width below the title.
    QTest::newRow("zoomed page, with a button") << 560 << true << false << title << true;
    QTest::newRow("zoomed page, a long title") << 480 << false << true
                                               << QStringLiteral("The downloader program cannot be run") << true;
    QTest::newRow("zoomed page, a title of two lines") << 520 << false << false
                                                       << QStringLiteral("The downloader cannot be run") << true;
}

void tst_InfoBar::fitsItsParentOnShow()
{
    QFETCH(int, parentWidth);
    QFETCH(bool, withWidget);
    QFETCH(bool, rewrapped);
    QFETCH(QString, title);
    QFETCH(bool, stacked);
    QWidget parent;
    parent.resize(parentWidth, 600);
    const QString content = QStringLiteral("Please choose the downloader's program file on the settings page, then "
                                           "start the download again");
    auto *bar = new InfoBar(InfoBarIcon::ERROR, title, content, Qt::Horizontal, true, -1,
                            InfoBarPosition::BOTTOM, &parent);
    const int budgetLine = firstLineLength(bar->contentLabel);
    if (withWidget)
        bar->addWidget(new PushButton(QStringLiteral("Open settings")));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // Whole inside its parent, its close button within reach.
    QVERIFY2(bar->width() <= parentWidth - 2 * lumetta::InfoBarManager::MARGIN, qPrintable(QString::number(bar->width())));
    QTRY_VERIFY(parent.rect().contains(bar->geometry()));
    QCOMPARE(firstLineLength(bar->contentLabel) < budgetLine, rewrapped);
    QTRY_COMPARE(bar->titleLabel->geometry().bottom() < bar->contentLabel->geometry().top(), stacked);
    // Nothing of the text is lost by the tighter wrap.
    QCOMPARE(bar->contentLabel->text().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
             QString(content).remove(QLatin1Char(' ')));
    QCOMPARE(bar->titleLabel->text().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
             QString(title).remove(QLatin1Char(' ')));
    // Measured as wide as what it holds now: a wrap measured as wide as the
    // one before it would be made tighter than the room asks.
    QCOMPARE(bar->width(), bar->sizeHint().width());
}

void tst_InfoBar::textTakesTheWidth_data()
{
    QTest::addColumn<int>("parentWidth");
    QTest::addColumn<int>("mostLines");
    // The page of the main window at 200, 150 and 100 %.
    QTest::newRow("200 %") << 540 << 4;
    QTest::newRow("150 %") << 720 << 3;
    QTest::newRow("100 %") << 1080 << 2;
}

// A bar of a moment that names what a video is saved as, with a button
// beside its text: the text takes the bar's width, in a few lines, each
// name whole on one of them, never a narrow column broken inside a name.
void tst_InfoBar::textTakesTheWidth()
{
    QFETCH(int, parentWidth);
    QFETCH(int, mostLines);
    QWidget parent;
    parent.resize(parentWidth, 360);
    const QString name = QStringLiteral("\"my_video_2027-01-02_19-41-41\"");
    const QString content = QStringLiteral("Please check the download task\nA file of this name is already in the "
                                           "save folder: the video is saved as ")
        + name;
    auto *bar = new InfoBar(InfoBarIcon::SUCCESS, QStringLiteral("Task created"), content, Qt::Horizontal, true,
                            5000, InfoBarPosition::BOTTOM, &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    bar->show();
    bar->widgetLayout->insertSpacing(0, 10);
    bar->addWidget(new PushButton(QStringLiteral("Check")));
    QTRY_VERIFY(parent.rect().contains(bar->geometry()));

    const QStringList lines = bar->contentLabel->text().split(QLatin1Char('\n'));
    QVERIFY2(lines.size() <= mostLines, qPrintable(lines.join(QStringLiteral(" | "))));
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(name); }),
             qPrintable(lines.join(QStringLiteral(" | "))));
    // Across the most of the bar, beside its title or below it.
    QVERIFY2(bar->contentLabel->width() * 2 >= bar->width(),
             qPrintable(QStringLiteral("%1 of %2 px").arg(bar->contentLabel->width()).arg(bar->width())));
    QCOMPARE(bar->contentLabel->text().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
             QString(content).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')));
}

void tst_InfoBar::background_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("color");
    QTest::newRow("Info light") << 0 << false << QColor(244, 244, 244);
    QTest::newRow("Info dark") << 0 << true << QColor(39, 39, 39);
    QTest::newRow("Success light") << 1 << false << QColor(223, 246, 221);
    QTest::newRow("Success dark") << 1 << true << QColor(57, 61, 27);
    QTest::newRow("Warning light") << 2 << false << QColor(255, 244, 206);
    QTest::newRow("Warning dark") << 2 << true << QColor(67, 53, 25);
    QTest::newRow("Error light") << 3 << false << QColor(253, 231, 233);
    QTest::newRow("Error dark") << 3 << true << QColor(68, 39, 38);
    // No "type": the plain background, the same colours as Info.
    QTest::newRow("QIcon light") << 4 << false << QColor(244, 244, 244);
    QTest::newRow("QIcon dark") << 4 << true << QColor(39, 39, 39);
    QTest::newRow("SorvelIcon.ADD light") << 5 << false << QColor(244, 244, 244);
}

void tst_InfoBar::background()
{
    QFETCH(int, kind);
    QFETCH(bool, dark);
    QFETCH(QColor, color);
    const IconValue icons[] = {InfoBarIcon::INFORMATION, InfoBarIcon::SUCCESS, InfoBarIcon::WARNING,
                               InfoBarIcon::ERROR, solidIcon(Qt::red), lumetta::SorvelIcon::ADD};
    // Built in the light theme: the switch must restyle it.
    InfoBar bar(icons[kind], QStringLiteral("Title"), QStringLiteral("Content"));
    probe::ThemeScope scope(dark);
    const QColor actual = marginPixel(&bar);
    QVERIFY2(probe::near(actual, color, 1), qPrintable(actual.name()));
    // The 1-px border.
    const QColor border = dark ? QColor(29, 29, 29) : QColor(229, 229, 229);
    QVERIFY(probe::near(probe::render(&bar).pixelColor(0, bar.height() / 2), border, 1));
}

void tst_InfoBar::customBackground_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_InfoBar::customBackground()
{
    QFETCH(bool, dark);
    probe::ThemeScope scope(dark);
    InfoBar bar(InfoBarIcon::ERROR, QStringLiteral("Title"), QStringLiteral("Content"));
    const QColor sheet = dark ? QColor(68, 39, 38) : QColor(253, 231, 233);
    QVERIFY(probe::near(marginPixel(&bar), sheet, 1));

    bar.setCustomBackgroundColor(QStringLiteral("#ff0000"), Qt::blue);
    QVERIFY(probe::near(marginPixel(&bar), dark ? QColor(Qt::blue) : QColor(Qt::red), 1));
    // Painted 1 px inside the border, which keeps its colour.
    const QColor border = dark ? QColor(29, 29, 29) : QColor(229, 229, 229);
    QVERIFY(probe::near(probe::render(&bar).pixelColor(0, bar.height() / 2), border, 1));
}

void tst_InfoBar::closeButtonCloses()
{
    QWidget parent;
    parent.resize(800, 600);
    QPointer<InfoBar> bar = new InfoBar(InfoBarIcon::INFORMATION, QStringLiteral("T"), QStringLiteral("C"),
                                        Qt::Horizontal, true, -1, InfoBarPosition::TOP_RIGHT, &parent);
    QSignalSpy closed(bar.data(), &InfoBar::closedSignal);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QTest::mouseClick(bar->closeButton, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    // The close event is ignored: the bar stays until its deferred deletion.
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QTRY_VERIFY(bar.isNull());
    QCOMPARE(closed.count(), 1);

    auto *second = new InfoBar(InfoBarIcon::INFORMATION, QStringLiteral("T"), QStringLiteral("C"), Qt::Horizontal,
                               true, -1, InfoBarPosition::TOP_RIGHT, &parent);
    second->show();
    QPointer<InfoBar> guard(second);
    QVERIFY(!second->close());
    QTRY_VERIFY(guard.isNull());
}

void tst_InfoBar::fadesAfterDuration_data()
{
    QTest::addColumn<int>("duration");
    QTest::newRow("0") << 0;
    QTest::newRow("default") << 1000;
}

void tst_InfoBar::fadesAfterDuration()
{
    QFETCH(int, duration);
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QElapsedTimer clock;
    clock.start();
    QPointer<InfoBar> bar = InfoBar::success(QStringLiteral("T"), QStringLiteral("C"), Qt::Horizontal, true,
                                             duration, InfoBarPosition::TOP_RIGHT, &parent);
    QSignalSpy closed(bar.data(), &InfoBar::closedSignal);
    QVERIFY(closed.wait(duration + 5000));
    const qint64 elapsed = clock.elapsed();
    // The 200-ms fade comes after the display time.
    QVERIFY2(elapsed >= duration + 150, qPrintable(QString::number(elapsed)));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(bar->opacityEffect->opacity(), 0.0);
    QTRY_VERIFY(bar.isNull());
}

void tst_InfoBar::negativeDurationStays()
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QPointer<InfoBar> lasting = InfoBar::error(QStringLiteral("Stays"), QStringLiteral("C"), Qt::Horizontal, true,
                                               -1, InfoBarPosition::BOTTOM, &parent);
    // A bar that closes after 3 s is the clock.
    QPointer<InfoBar> clock = InfoBar::info(QStringLiteral("Clock"), QStringLiteral("C"), Qt::Horizontal, true,
                                            2800, InfoBarPosition::TOP, &parent);
    QSignalSpy clockClosed(clock.data(), &InfoBar::closedSignal);
    QVERIFY(clockClosed.wait(10000));
    QTRY_VERIFY(clock.isNull());
    QVERIFY(lasting);
    QVERIFY(lasting->isVisible());
    QCOMPARE(lasting->opacityEffect->opacity(), 1.0);
}

void tst_InfoBar::unregisteredPositionRefused()
{
    QWidget parent;
    try {
        new InfoBar(InfoBarIcon::ERROR, QStringLiteral("T"), QStringLiteral("C"), Qt::Horizontal, true, 1000,
                    static_cast<InfoBarPosition>(9), &parent);
        QFAIL("no exception");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("`9` is an invalid animation type."));
    }
    // Refused before anything was built: no half bar among the children.
    QVERIFY(parent.children().isEmpty());
}

void tst_InfoBar::noneIsNotManaged()
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    InfoBar *bar = InfoBar::info(QStringLiteral("T"), QStringLiteral("C"), Qt::Horizontal, true, -1,
                                 InfoBarPosition::NONE, &parent);
    bar->move(33, 44);
    QVERIFY(bar->isVisible());
    for (int p = 0; p < 6; ++p)
        QVERIFY(!lumetta::InfoBarManager::make(static_cast<InfoBarPosition>(p))->infoBars(&parent).contains(bar));
    parent.resize(900, 700);
    QCOMPARE(bar->pos(), QPoint(33, 44));
}

void tst_InfoBar::sameKeyReplaces_data()
{
    QTest::addColumn<QString>("firstKey");
    QTest::addColumn<QString>("secondKey");
    QTest::addColumn<bool>("keyAfterShow");
    QTest::addColumn<bool>("otherParent");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("same key") << "open:a" << "open:a" << false << false << true;
    QTest::newRow("same key, given on show") << "open:a" << "open:a" << true << false << true;
    QTest::newRow("other key") << "open:a" << "open:b" << false << false << false;
    QTest::newRow("no keys") << "" << "" << false << false << false;
    QTest::newRow("same key, other parent") << "open:a" << "open:a" << false << true << false;
}

// A bar for the same thing stands alone in place of a pile: it closes the one
// of its parent on show, and that bar's place in the stack is taken.
void tst_InfoBar::sameKeyReplaces()
{
    QFETCH(QString, firstKey);
    QFETCH(QString, secondKey);
    QFETCH(bool, keyAfterShow);
    QFETCH(bool, otherParent);
    QFETCH(bool, replaced);
    QWidget window;
    window.resize(800, 600);
    auto *other = new QWidget(&window);
    other->resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto options = [](QWidget *parent, const QString &key) {
        return lumetta::InfoBarOptions().setDuration(-1).setPosition(InfoBarPosition::BOTTOM).setParent(parent).setKey(
            key);
    };
    QPointer<InfoBar> first = InfoBar::error(QStringLiteral("Open failed"), QStringLiteral("C"), options(&window, firstKey));
    QCOMPARE(first->key(), firstKey);
    lumetta::InfoBarManager *manager = lumetta::InfoBarManager::find(InfoBarPosition::BOTTOM);
    QTRY_COMPARE(first->pos(), manager->pos(first));
    const QPoint place = first->pos();

    QWidget *parent = otherParent ? other : &window;
    QPointer<InfoBar> second;
    if (keyAfterShow) {
        second = InfoBar::error(QStringLiteral("Open failed"), QStringLiteral("C"), options(parent, QString()));
        second->setKey(secondKey);
    } else {
        second = InfoBar::error(QStringLiteral("Open failed"), QStringLiteral("C"), options(parent, secondKey));
    }
    QVERIFY(second->isVisible());
    // Gone from sight at once, not after a turn of the loop.
    QCOMPARE(first->isHidden(), replaced);
    if (replaced) {
        QTRY_VERIFY(!first);
        QCOMPARE(manager->infoBars(&window), QList<InfoBar *>{second.data()});
        QTRY_COMPARE(second->pos(), place);
    } else {
        QVERIFY(first);
        QCOMPARE(manager->infoBars(&window).size(), otherParent ? 1 : 2);
    }
}

namespace {

// A bar that stays until closed, on the host, of the given severity, with a
// button below its texts as the open failures' Copy.
InfoBar *lastingBar(QWidget *host, const QString &title, const QString &key = QString(),
                    const lumetta::InfoBarIcon &icon = lumetta::InfoBarIcon::WARNING)
{
    InfoBar *bar = InfoBar::new_(icon, title, QStringLiteral("Another program is holding the task database."),
                                 lumetta::InfoBarOptions().setOrient(Qt::Vertical).setDuration(-1).setParent(host).setKey(key));
    bar->addWidget(new PushButton(QStringLiteral("Copy")));
    return bar;
}

// A page's band on a host of the page's width, with the page's margins.
lumetta::InfoBarArea *pageBand(QWidget &host, int hostHeight)
{
    host.resize(600, hostHeight);
    auto *area = new lumetta::InfoBarArea(&host);
    area->setMargins(QMargins(24, 8, 24, 0));
    return area;
}

// The same on show, with bars that wait in it; null where it did not show.
lumetta::InfoBarArea *shownBand(QWidget &host, int hostHeight, int waiting)
{
    auto *area = pageBand(host, hostHeight);
    host.show();
    if (!QTest::qWaitForWindowExposed(&host))
        return nullptr;
    for (int i = 0; i < waiting; ++i)
        lastingBar(&host, QStringLiteral("Waiting %1").arg(i));
    return area;
}

QStringList titles(const QList<InfoBar *> &bars)
{
    QStringList found;
    for (const InfoBar *bar : bars)
        found << bar->title;
    return found;
}

} // namespace

void tst_InfoBar::areaFolds_data()
{
    QTest::addColumn<int>("hostHeight");
    // The first bar is the store's lock, which stays on show while it lasts.
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("line");
    // The fold line's presses: what shows after each, and what the line says then.
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("lines");
    // A: a failure, B: a warning, C: a notice, in that order.
    const QString notC = QStringLiteral("2 more: 1 failure, 1 warning");
    const QString notB = QStringLiteral("2 more: 1 failure, 1 notice");
    const QString notA = QStringLiteral("2 more: 1 warning, 1 notice");
    // One at a time however much room there is: the newest, then the older
    // ones in turn, and round again.
    QTest::newRow("room for all") << 1200 << false << "C" << notC << QStringList{"B", "A", "C", "B"}
                                  << QStringList{notB, notA, notC, notB};
    QTest::newRow("room for one") << 400 << false << "C" << notC << QStringList{"B", "A", "C"}
                                  << QStringList{notB, notA, notC};
    // The lock stays on show whatever comes after it; the press pages on
    // to the others, newest first.
    QTest::newRow("pinned") << 1200 << true << "A" << notA << QStringList{"C", "B", "A"}
                            << QStringList{notC, notB, notA};
    QTest::newRow("pinned, room for one") << 400 << true << "A" << notA << QStringList{"C", "B", "A"}
                                          << QStringList{notC, notB, notA};
}

// The band at the host's foot shows one bar, whole and unscrolled: a pinned
// one while it lasts, else the newest. The others wait behind one line that
// counts them all by kind and pages through them in turn. A bar closed or
// replaced by its key makes room for the next.
void tst_InfoBar::areaFolds()
{
    QFETCH(int, hostHeight);
    QFETCH(bool, pinned);
    QFETCH(QString, shown);
    QFETCH(QString, line);
    QFETCH(QStringList, presses);
    QFETCH(QStringList, lines);
    QWidget host;
    auto *area = pageBand(host, hostHeight);
    QCOMPARE(lumetta::InfoBarArea::of(&host), area);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QSignalSpy heights(area, &lumetta::InfoBarArea::heightChanged);
    lastingBar(&host, QStringLiteral("A"), QStringLiteral("key A"), lumetta::InfoBarIcon::ERROR)->setPinned(pinned);
    lastingBar(&host, QStringLiteral("B"), QStringLiteral("key B"), lumetta::InfoBarIcon::WARNING);
    lastingBar(&host, QStringLiteral("C"), QStringLiteral("key C"), lumetta::InfoBarIcon::INFORMATION);
    QCOMPARE(titles(area->bars()), (QStringList{"A", "B", "C"}));
    QVERIFY(!heights.isEmpty());
    QCOMPARE(heights.last().first().toInt(), area->height());

    QStringList faults;
    const auto check = [&](const QString &expected, const QString &text, const QString &when) {
        if (titles(area->shownBars()) != QStringList{expected})
            faults << when + QStringLiteral("shown ") + titles(area->shownBars()).join(' ');
        if (area->foldedCount() != 2)
            faults << when + QStringLiteral("%1 folded").arg(area->foldedCount());
        for (InfoBar *bar : area->bars()) {
            if (bar->isVisible() != (bar->title == expected))
                faults << when + bar->title + QStringLiteral(" is visible: ") + QString::number(bar->isVisible());
        }
        if (!area->foldButton()->isVisible() || area->foldButton()->text() != text)
            faults << when + QStringLiteral("the line says \"%1\"").arg(area->foldButton()->text());
        // At the foot, within its share: the bar whole, its text too, the line below it.
        const QRect band = area->geometry();
        if (band.bottom() + 1 != host.height() || area->height() > area->maximumHeight())
            faults << when + QStringLiteral("the band stands at ") + QDebug::toString(band);
        InfoBar *bar = area->shownBar();
        if (!bar)
            return;
        if (bar->geometry() != QRect(24, band.top() + 8, area->barWidth(), bar->height()) || bar->geometry() != area->barsRect())
            faults << when + bar->title + QStringLiteral(" at ") + QDebug::toString(bar->geometry());
        if (testsupport::seenRect(bar, &host) != QRect(bar->mapTo(&host, QPoint()), bar->size()))
            faults << when + bar->title + QStringLiteral(" is not seen whole");
        if (bar->height() < bar->minimumSizeHint().height() || bar->isContentCut()
            || bar->contentLabel->text().contains(QChar(0x2026)))
            faults << when + bar->title + QStringLiteral(" is cut");
        // Beside the bar's button, over nothing of it, or below it.
        const QRect fold = area->foldButton()->geometry();
        if (bar->geometry().contains(fold)) {
            for (const QWidget *part : testsupport::coveredParts(bar, area->foldButton()))
                faults << when + QStringLiteral("the line lies over the bar's ") + part->metaObject()->className();
        } else if (fold.top() != bar->geometry().bottom() + 1 + lumetta::InfoBarArea::SPACING) {
            faults << when + QStringLiteral("the line is neither in the bar nor below it");
        }
        if (area->detailsButton()->isVisible())
            faults << when + QStringLiteral("Details for a whole bar");
    };
    check(shown, line, QString());
    for (qsizetype i = 0; i < presses.size(); ++i) {
        area->foldButton()->click();
        check(presses.at(i), lines.at(i), QStringLiteral("press %1: ").arg(i + 1));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));

    // A new bar is seen at once, but behind the lock.
    lastingBar(&host, QStringLiteral("D"), QString(), lumetta::InfoBarIcon::ERROR);
    QCOMPARE(titles(area->shownBars()), QStringList{pinned ? "A" : "D"});
    QCOMPARE(area->foldButton()->text(), QStringLiteral("3 more: 1 failure, 1 warning, 1 notice"));
    // A keyed bar replaces the one of its key, on show or waiting; closed,
    // a bar gives its place to the first of the others.
    QPointer<InfoBar> replaced = area->bars().first();
    lastingBar(&host, QStringLiteral("A again"), QStringLiteral("key A"));
    QTRY_VERIFY(!replaced);
    QCOMPARE(titles(area->bars()), (QStringList{"B", "C", "D", "A again"}));
    QCOMPARE(titles(area->shownBars()), QStringList{"A again"});
    area->shownBar()->close();
    QCOMPARE(titles(area->shownBars()), QStringList{"D"});
    QCOMPARE(area->foldButton()->text(), QStringLiteral("2 more: 1 warning, 1 notice"));
    for (InfoBar *bar : area->bars())
        bar->close();
    QCOMPARE(area->bars().size(), 0);
    QCOMPARE(area->height(), 0);
    QVERIFY(!area->foldButton()->isVisible());
}

void tst_InfoBar::areaKeepsPinnedOnShow_data()
{
    // A: a failure, B: a warning, C: a notice, in that order; those named pinned.
    QTest::addColumn<QStringList>("pinned");
    // The fold line's presses before a bar comes: what they bring on show.
    QTest::addColumn<QStringList>("presses");
    // The bar that comes: its title and key, and whether it is pinned.
    QTest::addColumn<QString>("comes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("comesPinned");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("line");
    const QString all = QStringLiteral("3 more: 1 failure, 1 warning, 1 notice");
    // Paged away from the pinned bar, the user sees it again once another
    // comes, which waits behind it, counted.
    QTest::newRow("paged away, a bar comes")
        << QStringList{"A"} << QStringList{"C"} << "D" << QString() << false << "A" << all;
    QTest::newRow("paged round, a bar comes")
        << QStringList{"A"} << QStringList{"C", "B"} << "D" << QString() << false << "A" << all;
    // What comes in place of the bar on show comes too.
    QTest::newRow("paged away, the bar on show replaced")
        << QStringList{"A"} << QStringList{"C"} << "C again" << "key C" << false << "A" << "2 more: 1 failure, 1 warning";
    // Of two pinned bars the one on show stays (the one pinned last, at first).
    QTest::newRow("two pinned, one on show")
        << QStringList{"A", "B"} << QStringList{} << "D" << QString() << false << "B" << "3 more: 2 failures, 1 notice";
    QTest::newRow("two pinned, paged away")
        << QStringList{"A", "B"} << QStringList{"C"} << "D" << QString() << false << "A" << all;
    // A pinned bar that comes is on show at once; with none pinned, the newest is.
    QTest::newRow("paged away, a pinned bar comes")
        << QStringList{"A"} << QStringList{"C"} << "D" << QString() << true << "D" << all;
    QTest::newRow("none pinned") << QStringList{} << QStringList{"B"} << "D" << QString() << false << "D" << all;
}

// While a pinned bar lasts, a bar that comes waits behind it, counted on
// the fold line, and a pinned bar is on show again, however the user had
// paged through the band before it came.
void tst_InfoBar::areaKeepsPinnedOnShow()
{
    QFETCH(QStringList, pinned);
    QFETCH(QStringList, presses);
    QFETCH(QString, comes);
    QFETCH(QString, key);
    QFETCH(bool, comesPinned);
    QFETCH(QString, shown);
    QFETCH(QString, line);
    QWidget host;
    auto *area = pageBand(host, 900);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QList<std::pair<QString, const lumetta::InfoBarIcon *>> first{
        {"A", &lumetta::InfoBarIcon::ERROR}, {"B", &lumetta::InfoBarIcon::WARNING}, {"C", &lumetta::InfoBarIcon::INFORMATION}};
    for (const auto &[title, icon] : first)
        lastingBar(&host, title, QStringLiteral("key ") + title, *icon)->setPinned(pinned.contains(title));
    for (const QString &expected : std::as_const(presses)) {
        area->foldButton()->click();
        QCOMPARE(titles(area->shownBars()), QStringList{expected});
    }
    lastingBar(&host, comes, key, lumetta::InfoBarIcon::ERROR)->setPinned(comesPinned);
    QCOMPARE(titles(area->shownBars()), QStringList{shown});
    QCOMPARE(area->foldButton()->text(), line);
    for (InfoBar *bar : area->bars())
        QCOMPARE(bar->isVisible(), bar->title == shown);
}

void tst_InfoBar::areaLineKeepsItsPlace_data()
{
    QTest::addColumn<QSize>("hostSize");
    // Whether some bar is cut short behind Details.
    QTest::addColumn<bool>("cuts");
    QTest::newRow("wide page") << QSize(900, 900) << false;
    QTest::newRow("narrow page") << QSize(440, 900) << false;
    QTest::newRow("short page") << QSize(600, 330) << true;
    QTest::newRow("short, narrow page") << QSize(440, 360) << true;
}

// Bars of every shape (text alone, a button below, a long title, a long
// text) page through the band under a pointer that stays where it pressed
// the fold line's button: the button stays where it was, as wide, its
// press pages on each time, and no part of a bar comes under it; Details,
// where a bar is cut, lies over nothing of it either.
void tst_InfoBar::areaLineKeepsItsPlace()
{
    QFETCH(QSize, hostSize);
    QFETCH(bool, cuts);
    QWidget host;
    auto *area = pageBand(host, hostSize.height());
    host.resize(hostSize);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const auto make = [&](const lumetta::InfoBarIcon &icon, const QString &title, const QString &content,
                          const QString &button) {
        InfoBar *bar = InfoBar::new_(icon, title, content,
                                     lumetta::InfoBarOptions().setOrient(Qt::Vertical).setDuration(-1).setParent(&host));
        if (!button.isEmpty())
            bar->addWidget(new PushButton(button));
        return bar;
    };
    make(lumetta::InfoBarIcon::WARNING, QStringLiteral("Task database locked"),
         QStringLiteral("Another program is holding the task database. 2 finished tasks wait to be stored; restarts "
                        "and removals wait with them."),
         QString());
    make(lumetta::InfoBarIcon::ERROR, QStringLiteral("Task failed"),
         QStringLiteral("\"Episode 12\" download failed: the downloader ended with status 1: The remote server "
                        "returned an error: (404) Not Found. ")
             .repeated(2),
         QStringLiteral("Show failed tasks"));
    make(lumetta::InfoBarIcon::ERROR, QStringLiteral("Open failed"), QStringLiteral("No program to open it was found."),
         QStringLiteral("Copy path"));
    make(lumetta::InfoBarIcon::INFORMATION, QStringLiteral("The downloads of the last session were not all stored"),
         QStringLiteral("3 tasks"), QString());
    QCOMPARE(area->bars().size(), 4);

    QAbstractButton *fold = area->foldButton();
    const QRect place = fold->geometry();
    QVERIFY(!place.isEmpty());
    // Pressed near its start, where its icon is, and where a narrower button would end.
    const QPoint at = fold->mapTo(&host, QPoint(12, fold->height() / 2));
    QTest::mouseMove(host.windowHandle(), at);
    QSignalSpy presses(fold, &QAbstractButton::clicked);
    QStringList faults;
    QSet<InfoBar *> seen;
    bool cut = false;
    for (int press = 0; press <= 4; ++press) {
        InfoBar *bar = area->shownBar();
        const QString when = QStringLiteral("%1 on show: ").arg(bar->title);
        seen << bar;
        cut |= bar->isContentCut();
        if (fold->geometry() != place)
            faults << when + QStringLiteral("the line's button at ") + QDebug::toString(fold->geometry());
        for (QAbstractButton *button : {fold, area->detailsButton()}) {
            if (!button->isVisible())
                continue;
            if (!bar->geometry().contains(button->geometry()))
                faults << when + button->objectName() + QStringLiteral(" out of the bar");
            for (const QWidget *part : testsupport::coveredParts(bar, button))
                faults << when + button->objectName() + QStringLiteral(" over ") + part->metaObject()->className();
        }
        if (testsupport::seenRect(bar, &host) != QRect(bar->mapTo(&host, QPoint()), bar->size()))
            faults << when + QStringLiteral("not seen whole");
        // Within its share, unless down to the first line of its text, which shows whatever room it takes.
        if (area->height() > area->maximumHeight() && bar->contentLabel->text().contains(QLatin1Char('\n')))
            faults << when + QStringLiteral("the band takes %1 of %2 px").arg(area->height()).arg(area->maximumHeight());
        if (press < 4)
            QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, at);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    QCOMPARE(presses.count(), 4);
    QCOMPARE(seen.size(), 4);
    QCOMPARE(cut, cuts);
}

void tst_InfoBar::areaLineHoverFollowsPointer_data()
{
    // What changes while the pointer rests on the start of the fold line's
    // button, and whether the button is still under it then.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("stillUnder");
    QTest::newRow("paged on") << "press" << true;
    QTest::newRow("the page grows shorter") << "resize" << false;
    QTest::newRow("a waiting bar goes") << "close" << false;
}

// The fold line's button is highlighted while the pointer is over it, and
// only then: moved or narrowed from under a still pointer by the band, it
// loses its highlight at once, as a hidden one does.
void tst_InfoBar::areaLineHoverFollowsPointer()
{
    QFETCH(QString, change);
    QFETCH(bool, stillUnder);
    // The page in a window that stays as it is, as the pointer stays in it.
    QWidget window;
    window.resize(600, 900);
    auto *host = new QWidget(&window);
    auto *area = pageBand(*host, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    lastingBar(host, QStringLiteral("Task failed"), QString(), lumetta::InfoBarIcon::ERROR)
        ->setContent(QStringLiteral("The downloader ended with status 1: ").repeated(4));
    // The widest text of the line counts the one that goes.
    QPointer<InfoBar> goes = lastingBar(host, QStringLiteral("Notice"), QString(), lumetta::InfoBarIcon::INFORMATION);
    lastingBar(host, QStringLiteral("Task database locked"));
    auto *fold = qobject_cast<PushButton *>(area->foldButton());
    QVERIFY(fold);
    const QPoint at = fold->mapTo(&window, QPoint(4, fold->height() / 2));
    // Brought there from the page's top, as a hand moves it.
    QTest::mouseMove(window.windowHandle(), QPoint(10, 10));
    QTest::mouseMove(window.windowHandle(), at);
    QTRY_VERIFY(fold->underMouse());
    QVERIFY(fold->isHover);

    if (change == QLatin1String("press")) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(area->shownBar()->title, QStringLiteral("Notice"));
    } else if (change == QLatin1String("resize")) {
        host->resize(host->width(), host->height() - 100);
    } else {
        goes->close();
        QTRY_VERIFY(!goes);
    }
    const auto under = [&] { return fold->isVisible() && QRect(fold->mapTo(&window, QPoint()), fold->size()).contains(at); };
    QCOMPARE(under(), stillUnder);
    QTRY_COMPARE(fold->underMouse(), stillUnder);
    QCOMPARE(fold->isHover, stillUnder);
    // And the next move over it highlights it again.
    if (!stillUnder) {
        QTest::mouseMove(window.windowHandle(), fold->mapTo(&window, fold->rect().center()));
        QTRY_VERIFY(fold->underMouse());
        QVERIFY(fold->isHover);
    }
}

void tst_InfoBar::areaFoldLineTranslated_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("line");
    // "Details", and the buttons of the box it opens.
    QTest::addColumn<QStringList>("details");
    // Two failures and five notices folded: each catalogue's word for each,
    // in the number's form.
    QTest::newRow("en_US") << "en_US" << "7 more: 2 failures, 5 notices" << QStringList{"Details", "Copy", "Close"};
    QTest::newRow("zh_CN") << "zh_CN" << "还有 7 条：2 条失败，5 条通知" << QStringList{"详细信息", "复制", "关闭"};
    QTest::newRow("zh_HK") << "zh_HK" << "還有 7 條：2 條失敗，5 條通知" << QStringList{"詳細資料", "複製", "關閉"};
    QTest::newRow("zh_TW") << "zh_TW" << "還有 7 則：2 則失敗，5 則通知" << QStringList{"詳細資訊", "複製", "關閉"};
    QTest::newRow("ru_RU") << "ru_RU" << "Ещё 7: 2 сбоя, 5 уведомлений" << QStringList{"Подробности", "Копировать", "Закрыть"};
}

void tst_InfoBar::areaFoldLineTranslated()
{
    QFETCH(QString, locale);
    QFETCH(QString, line);
    QFETCH(QStringList, details);
    lumetta::SorvelTranslator translator{QLocale(locale)};
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    QWidget host;
    host.resize(2000, 300);
    auto *area = new lumetta::InfoBarArea(&host);
    QCOMPARE(area->detailsButton()->text(), details.at(0));
    {
        InfoBarDetails box(QStringLiteral("Title"), QStringLiteral("Content"), &host);
        QCOMPARE((QStringList{box.yesButton->text(), box.cancelButton->text()}), details.mid(1));
    }
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The first shown, the rest folded after it.
    lastingBar(&host, QStringLiteral("Shown"), QString(), lumetta::InfoBarIcon::WARNING);
    for (int i = 0; i < 7; ++i)
        lastingBar(&host, QString::number(i), QString(),
                   i < 2 ? lumetta::InfoBarIcon::ERROR : lumetta::InfoBarIcon::INFORMATION);
    for (int press = 0; press < 8 && area->shownBars().first()->title != QLatin1String("Shown"); ++press)
        area->foldButton()->click();
    QCOMPARE(titles(area->shownBars()), QStringList{"Shown"});
    QCOMPARE(area->foldButton()->text(), line);
}

void tst_InfoBar::areaCutsLongText_data()
{
    QTest::addColumn<int>("hostHeight");
    // How many other bars wait behind the line.
    QTest::addColumn<int>("others");
    QTest::addColumn<bool>("cut");
    QTest::newRow("room for it whole") << 900 << 0 << false;
    QTest::newRow("room for it whole, others wait") << 900 << 2 << false;
    QTest::newRow("short page") << 360 << 0 << true;
    QTest::newRow("short page, others wait") << 360 << 2 << true;
    // Its first line shows, whatever little room the share leaves.
    QTest::newRow("no room") << 150 << 1 << true;
}

// A bar whose text does not fit the band's share shows its start, whole
// lines ending in an ellipsis, and the line below it gets "Details" before
// the fold's button: it opens the whole text over the window, which Copy
// puts on the clipboard. The band stays within its share.
void tst_InfoBar::areaCutsLongText()
{
    QFETCH(int, hostHeight);
    QFETCH(int, others);
    QFETCH(bool, cut);
    QWidget host;
    auto *area = shownBand(host, hostHeight, others);
    QVERIFY(area);
    const QString path = QStringLiteral("/home/someone/.local/share/Cadmora/AppData/pending_writes.json");
    const QString content = QStringLiteral("Another program is holding the task database. 2 finished tasks wait to be "
                                           "stored; restarts and removals wait with them. What waits could not be "
                                           "saved to %1 (Permission denied): it is lost if the program ends before "
                                           "the database lets go.")
                                .arg(path);
    InfoBar *bar = InfoBar::warning(QStringLiteral("Task database locked"), content,
                                    lumetta::InfoBarOptions().setOrient(Qt::Vertical).setDuration(-1).setParent(&host));
    QCOMPARE(area->shownBar(), bar);
    QCOMPARE(bar->isContentCut(), cut);
    QCOMPARE(area->detailsButton()->isVisible(), cut);
    QCOMPARE(area->foldButton()->isVisible(), others > 0);
    const QStringList lines = bar->contentLabel->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.last().endsWith(QChar(0x2026)), cut);
    if (hostHeight > 200)
        QVERIFY2(area->height() <= area->maximumHeight(), qPrintable(QString::number(area->height())));
    // Whole in the band; the line's buttons in the bar beside its title
    // (over nothing of it) or below it; nothing over anything.
    const QRect whole(bar->mapTo(&host, QPoint()), bar->size());
    QCOMPARE(testsupport::seenRect(bar, &host), whole);
    QVERIFY(bar->height() >= bar->minimumSizeHint().height());
    QCOMPARE(area->geometry().bottom() + 1, host.height());
    QList<QWidget *> line;
    for (QAbstractButton *button : {area->detailsButton(), area->foldButton()}) {
        if (button->isVisible())
            line << button;
    }
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QRect at = line.at(i)->geometry();
        if (bar->geometry().contains(at))
            QCOMPARE(testsupport::coveredParts(bar, line.at(i)), QList<const QWidget *>{});
        else
            QCOMPARE(at.top(), bar->geometry().bottom() + 1 + lumetta::InfoBarArea::SPACING);
        QVERIFY(at.bottom() < host.height());
        QVERIFY(at.right() < host.width() - 24);
        QCOMPARE(testsupport::seenRect(line.at(i), &host), at);
        if (i > 0)
            QVERIFY(!at.intersects(line.at(i - 1)->geometry()));
    }
    if (!cut)
        return;
    // Reached first, after the bar's own controls.
    QCOMPARE(line.first(), area->detailsButton());

    QApplication::clipboard()->clear();
    area->detailsButton()->click();
    auto *details = host.findChild<InfoBarDetails *>();
    QVERIFY(details);
    QTRY_VERIFY(details->isVisible());
    QCOMPARE(details->titleLabel->text(), bar->title);
    QCOMPARE(details->content, content);
    QVERIFY(details->contentLabel->text().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).contains(
        QString(path).remove(QLatin1Char(' '))));
    QPointer<InfoBarDetails> guard(details);
    details->yesButton->click();
    QCOMPARE(QApplication::clipboard()->text(), content);
    QTRY_VERIFY(!guard);
    // The bar stays as it was.
    QCOMPARE(area->shownBar(), bar);
}

void tst_InfoBar::areaCutsAtBreaks_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("hostHeight");
    // Whether the text has a break where the cut can be: else it loses its last characters.
    QTest::addColumn<bool>("breaks");
    const QString failure = QStringLiteral("\"Episode 12\"download failed: the downloader ended with status 1: The "
                                           "remote server returned an error: (404) Not Found. ")
                                .repeated(4);
    const QString path = QStringLiteral("/home/someone/.local/share/Cadmora/AppData/Tasks/evening_news/").repeated(8);
    const QString han = QStringLiteral("另一个程序正在使用任务数据库，两个已完成的任务等待保存，重新开始和删除也在等待。").repeated(6);
    for (const int height : {360, 150}) {
        QTest::addRow("words, %d px", height) << failure << height << true;
        QTest::addRow("a path, %d px", height) << path << height << true;
        QTest::addRow("Han, %d px", height) << han << height << true;
        QTest::addRow("one run, %d px", height) << longRun() << height << false;
    }
}

// A cut text ends after a whole word, a path's separator or a wide
// character, the ellipsis after it; a run that never breaks is cut where it
// must. What shows is the start of the text, and the bar stays in the band.
void tst_InfoBar::areaCutsAtBreaks()
{
    QFETCH(QString, content);
    QFETCH(int, hostHeight);
    QFETCH(bool, breaks);
    QWidget host;
    auto *area = pageBand(host, hostHeight);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    InfoBar *bar = InfoBar::error(QStringLiteral("Task failed"), content,
                                  lumetta::InfoBarOptions().setOrient(Qt::Vertical).setDuration(-1).setParent(&host));
    QVERIFY(bar->isContentCut());
    QString shown = bar->contentLabel->text();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    shown.chop(1);
    QVERIFY(!shown.endsWith(QLatin1Char(' ')));
    // Where the text shown ends in the whole: the wrap changes only blanks.
    const auto blank = [](QChar c) { return c.isSpace(); };
    qsizetype at = 0;
    for (const QChar c : std::as_const(shown)) {
        if (blank(c))
            continue;
        while (at < content.size() && blank(content.at(at)))
            ++at;
        QVERIFY2(at < content.size() && content.at(at) == c, qPrintable(shown));
        ++at;
    }
    const auto wide = [](QChar c) { return c.unicode() >= 0x2E80; };
    qsizetype next = at;
    // The pause or stop that closed the word may go with the rest.
    while (next < content.size() && QStringLiteral(",;:.\uff0c\u3002").contains(content.at(next)))
        ++next;
    const bool atBreak = next == content.size() || blank(content.at(next)) || content.at(at - 1) == QLatin1Char('/')
        || wide(content.at(at - 1)) || wide(content.at(at));
    QVERIFY2(atBreak == breaks, qPrintable(shown.section(QLatin1Char('\n'), -1) + QStringLiteral(" | ")
                                           + content.mid(at, 20)));
    QCOMPARE(testsupport::seenRect(bar, &host), QRect(bar->mapTo(&host, QPoint()), bar->size()));
    QVERIFY(bar->height() >= bar->minimumSizeHint().height());
}

void tst_InfoBar::areaKeepsEnd_data()
{
    QTest::addColumn<int>("hostHeight");
    QTest::addColumn<int>("others");
    // Whether the text is cut, and whether its end (what to do) shows below its start then.
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("endShown");
    QTest::newRow("room for it whole") << 1000 << 0 << false << false;
    QTest::newRow("room for a few lines") << 420 << 0 << true << true;
    QTest::newRow("room for a few lines, others wait") << 460 << 2 << true << true;
    // One line: the start, which says what is wrong.
    QTest::newRow("room for one line") << 200 << 0 << true << false;
}

// A bar whose text ends in what to do next (after its last line break),
// cut short in its band, shows the start of its text and that end whole
// below it, where the band has room for both; with room for one line only,
// the start. Details opens the whole text.
void tst_InfoBar::areaKeepsEnd()
{
    QFETCH(int, hostHeight);
    QFETCH(int, others);
    QFETCH(bool, cut);
    QFETCH(bool, endShown);
    QWidget host;
    auto *area = shownBand(host, hostHeight, others);
    QVERIFY(area);
    const QString step = QStringLiteral("Choose the program file in the settings");
    const QString start = QStringLiteral("N_z3i8ZE-RE is not found at /home/someone/.local/share/Cadmora/")
        + QStringLiteral("tools/downloaders/stream-tools/").repeated(6) + QStringLiteral("N_z3i8ZE-RE");
    InfoBar *bar = InfoBar::error(QStringLiteral("Task failed"), start + QLatin1Char('\n') + step,
                                  lumetta::InfoBarOptions().setOrient(Qt::Vertical).setDuration(-1).setParent(&host));
    bar->addWidget(new PushButton(QStringLiteral("Open settings")));
    bar->setEndKept(true);
    QCOMPARE(area->shownBar(), bar);
    QCOMPARE(bar->isContentCut(), cut);
    QCOMPARE(area->detailsButton()->isVisible(), cut);
    const QStringList lines = bar->contentLabel->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.last() == step, !cut || endShown);
    if (cut) {
        // The start whole up to where it breaks, the ellipsis after it.
        const QStringList head = endShown ? lines.mid(0, lines.size() - 1) : lines;
        QString shown = head.join(QLatin1Char(' '));
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        shown.chop(1);
        QVERIFY2(QString(start).remove(QLatin1Char(' ')).startsWith(QString(shown).remove(QLatin1Char(' '))),
                 qPrintable(shown));
        QVERIFY(area->height() <= area->maximumHeight() || lines.size() == 1);
    }
    QCOMPARE(testsupport::seenRect(bar, &host), QRect(bar->mapTo(&host, QPoint()), bar->size()));
    QVERIFY(bar->contentLabel->height() >= bar->contentLabel->heightForWidth(bar->contentLabel->width()));
    // The end kept no more, the cut text shows its start alone.
    bar->setEndKept(false);
    QCOMPARE(bar->contentLabel->text().endsWith(QChar(0x2026)), cut);
}

void tst_InfoBar::areaTabOrder_data()
{
    QTest::addColumn<bool>("cut");
    // A control the page makes once the bar is on show.
    QTest::addColumn<bool>("madeLater");
    QTest::newRow("a whole bar") << false << false;
    QTest::newRow("a cut bar") << true << false;
    QTest::newRow("a control made after the bar") << false << true;
    QTest::newRow("a control made after a cut bar") << true << true;
}

// Tab goes from the page's content to the bar on show, its buttons before
// its close button, then to the line below it, Details first: the band's
// buttons, made with the band before the page's content, come after the bar
// they stand below, and the bar after content the page made after it.
void tst_InfoBar::areaTabOrder()
{
    QFETCH(bool, cut);
    QFETCH(bool, madeLater);
    QWidget host;
    // Made first, as a page makes its band.
    auto *area = pageBand(host, cut ? 300 : 900);
    auto *download = new PushButton(QStringLiteral("Download"), &host);
    download->setGeometry(24, 10, 120, 32);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QApplication::setActiveWindow(&host);
    QTRY_VERIFY(host.isActiveWindow());
    lastingBar(&host, QStringLiteral("Waiting"));
    InfoBar *bar = lastingBar(&host, QStringLiteral("Task failed"), QString(), lumetta::InfoBarIcon::ERROR);
    if (cut)
        bar->setContent(QStringLiteral("The downloader ended with status 1: ").repeated(12));
    QCOMPARE(area->shownBar(), bar);
    QCOMPARE(area->detailsButton()->isVisible(), cut);
    QList<QWidget *> expected;
    if (madeLater) {
        auto *later = new PushButton(QStringLiteral("Open File"), &host);
        later->setGeometry(24, 50, 120, 32);
        later->show();
        expected << later;
    }

    expected << bar->findChild<PushButton *>() << bar->closeButton;
    if (cut)
        expected << area->detailsButton();
    expected << area->foldButton() << download;
    download->setFocus(Qt::TabFocusReason);
    QList<QWidget *> reached;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    QCOMPARE(reached, expected);
    // And back.
    for (qsizetype i = expected.size() - 2; i >= -1; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), i < 0 ? static_cast<QWidget *>(download) : expected.at(i));
    }
}

void tst_InfoBar::areaKeepsFocus_data()
{
    QTest::addColumn<int>("hostHeight");
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("a click, room for one") << 300 << false;
    QTest::newRow("a click, all fit") << 1200 << false;
    QTest::newRow("Tab, room for one") << 300 << true;
}

// A bar that comes never takes the focus: a control clicked stays focused,
// unmarked, and one in a bar the new one folds away hands it to the fold
// line, marked only where a key had brought it there.
void tst_InfoBar::areaKeepsFocus()
{
    QFETCH(int, hostHeight);
    QFETCH(bool, keyboard);
    QWidget host;
    auto *area = pageBand(host, hostHeight);
    auto *field = new PushButton(QStringLiteral("Download"), &host);
    field->setGeometry(24, 10, 120, 32);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QApplication::setActiveWindow(&host);
    QTRY_VERIFY(host.isActiveWindow());

    QPointer<InfoBar> first = lastingBar(&host, QStringLiteral("Cannot open the web page"));
    auto *copy = first->findChild<PushButton *>();
    if (keyboard)
        copy->setFocus(Qt::TabFocusReason);
    else
        QTest::mouseClick(copy, Qt::LeftButton);
    QTRY_VERIFY(copy->hasFocus());
    QCOMPARE(lumetta::FocusMark::of(copy)->isShown(), keyboard);

    lastingBar(&host, QStringLiteral("Task failed"), QString(), lumetta::InfoBarIcon::ERROR);
    QWidget *focus = QApplication::focusWidget();
    if (area->shownBars().contains(first)) {
        QCOMPARE(focus, copy);
    } else {
        QCOMPARE(focus, area->foldButton());
    }
    const lumetta::FocusMark *mark = lumetta::FocusMark::of(focus);
    QVERIFY(mark);
    QCOMPARE(mark->isShown(), keyboard);

    // Clicked elsewhere, the focus stays there as bars come and go.
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    lastingBar(&host, QStringLiteral("Task failed again"), QString(), lumetta::InfoBarIcon::ERROR);
    first->close();
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(!lumetta::FocusMark::of(field)->isShown());
    for (InfoBar *bar : area->bars())
        bar->close();
}

// A bar that closes by itself floats as before; a lasting bar of another
// parent is not the band's.
void tst_InfoBar::areaTakesOnlyLastingBars()
{
    QWidget host;
    host.resize(600, 600);
    auto *area = new lumetta::InfoBarArea(&host);
    QWidget other(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    InfoBar *moment = InfoBar::success(QStringLiteral("Task created"), QStringLiteral("Please check the download task"),
                                       lumetta::InfoBarOptions().setDuration(5000).setParent(&host));
    InfoBar *elsewhere = lastingBar(&other, QStringLiteral("Elsewhere"));
    QVERIFY(!area->holds(moment));
    QVERIFY(!area->holds(elsewhere));
    QCOMPARE(area->height(), 0);
    QVERIFY(lumetta::InfoBarManager::find(InfoBarPosition::TOP_RIGHT)->infoBars(&host).contains(moment));
    // Moved to the host, the lasting one goes to the band; moved away, it leaves it.
    elsewhere->setParent(&host);
    elsewhere->show();
    QVERIFY(area->holds(elsewhere));
    QVERIFY(area->height() > 0);
    elsewhere->setParent(&other);
    QVERIFY(!area->holds(elsewhere));
    QCOMPARE(area->height(), 0);
}

QTEST_MAIN(tst_InfoBar)
#include "tst_info_bar.moc"
