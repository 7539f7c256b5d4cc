// Tooltips on a desktop of two screens side by side: a plain one and, right
// of it, a smaller one at twice the pixel ratio (a 1280 x 800 screen at
// 200 %). Every tooltip wraps to the screen of its widget and stays on it,
// wherever the pointer is.
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace lumetta;

namespace {

constexpr QRect kLeftScreen(0, 0, 1280, 800);
// Logical: 1280 x 800 pixels at a ratio of 2.
constexpr QRect kRightScreen(1280, 0, 640, 400);

const QString kSentence = QStringLiteral(
    "\"Evening news, second night\" download failed: the downloader ended with status 1: The remote server "
    "returned an error: (404) Not Found. Check the address and the network, then try again.");
const QString kName = QStringLiteral("A_recording_whose_name_of_300_characters_has_no_blanks_").repeated(6).left(300);
const QString kHan = QStringLiteral("晚间新闻第二场音乐会现场录像完整版本，附字幕与花絮，").repeated(6);

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// A window on one screen, its child where the tooltip is asked for.
struct Owner
{
    Owner(QScreen *screen, const QString &where, const QSize &size = QSize(80, 30))
    {
        const QRect area = screen->availableGeometry();
        window.resize(360, 240);
        child = new QLabel(QStringLiteral("target"), &window);
        if (where == QLatin1String("right edge")) {
            // The child against the screen's right edge.
            window.move(area.right() + 1 - window.width(), area.top() + 120);
            child->setGeometry(QRect(QPoint(window.width() - size.width(), 100), size));
        } else {
            // The child at the left end of a window at the screen's left edge:
            // centred over it, the tooltip would stand left of the window.
            window.move(area.left(), area.top() + 120);
            child->setGeometry(QRect(QPoint(8, 100), size));
        }
        window.show();
    }

    QWidget window;
    QLabel *child;
};

// The text the tooltip shows, with its line breaks taken out.
QString joined(const QString &lines)
{
    return QString(lines).remove(QLatin1Char('\n'));
}

} // namespace

Q_DECLARE_METATYPE(lumetta::ToolTipPosition)

class tst_ToolTipScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { setTheme(Theme::LIGHT); }

    void staysOnItsScreen_data();
    void staysOnItsScreen();
    void itemTipStaysOnItsScreen();
    void filterShowsWithinTheScreen();
};

void tst_ToolTipScreens::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QVERIFY(screenNamed(QStringLiteral("left")));
    QVERIFY(screenNamed(QStringLiteral("right")));
    QCOMPARE(screenNamed(QStringLiteral("right"))->geometry(), kRightScreen);
    QCOMPARE(screenNamed(QStringLiteral("right"))->devicePixelRatio(), 2.0);
}

void tst_ToolTipScreens::staysOnItsScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("where");
    QTest::addColumn<ToolTipPosition>("position");
    QTest::addColumn<QString>("text");
    // How the text may be changed: "kept" as given, "broken" into lines
    // with nothing lost, "cut" short with an ellipsis.
    QTest::addColumn<QString>("shown");

    const auto top = ToolTipPosition::TOP;
    QTest::newRow("short text at the right edge") << "right" << "right edge" << top << "Show in folder" << "kept";
    QTest::newRow("sentence right of a widget at the right edge") << "left" << "right edge" << ToolTipPosition::RIGHT
                                                                  << kSentence << "kept";
    QTest::newRow("sentence at the right edge, 200 %") << "right" << "right edge" << top << kSentence << "broken";
    QTest::newRow("sentence left of the window, 200 %") << "right" << "left edge" << top << kSentence << "broken";
    QTest::newRow("sentence left of the widget, 200 %") << "right" << "left edge" << ToolTipPosition::LEFT << kSentence
                                                        << "broken";
    QTest::newRow("name without blanks, 200 %") << "right" << "right edge" << ToolTipPosition::BOTTOM_RIGHT << kName
                                                << "broken";
    QTest::newRow("Han text left of the window") << "left" << "left edge" << top << kHan << "broken";
    QTest::newRow("Han text, 200 %") << "right" << "right edge" << top << kHan << "broken";
    QTest::newRow("name and reason in lines of their own, 200 %")
        << "right" << "left edge" << ToolTipPosition::TOP_LEFT << kName.left(60) + "\n\n" + kSentence << "broken";
    QTest::newRow("taller than the screen, 200 %") << "right" << "left edge" << ToolTipPosition::BOTTOM
                                                   << (kSentence + QLatin1Char('\n')).repeated(30) << "cut";
}

void tst_ToolTipScreens::staysOnItsScreen()
{
    QFETCH(QString, screen);
    QFETCH(QString, where);
    QFETCH(ToolTipPosition, position);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    QScreen *home = screenNamed(screen);
    Owner owner(home, where);
    // The pointer on the other screen: the widget's screen is the one that counts.
    QScreen *other = home == screenNamed(QStringLiteral("left")) ? screenNamed(QStringLiteral("right"))
                                                                 : screenNamed(QStringLiteral("left"));
    QCursor::setPos(other->geometry().center());

    ToolTip tip(QString(), &owner.window);
    tip.setText(text);
    tip.adjustPos(owner.child, position);
    tip.show();
    const QRect area = home->availableGeometry();
    QVERIFY2(area.contains(tip.geometry()), qPrintable(QDebug::toString(tip.geometry())));
    QVERIFY(area.right() - tip.geometry().right() >= kToolTipScreenGap);
    QCOMPARE(tip.text(), text);
    const QString lines = tip.label->text();
    if (shown == QLatin1String("kept")) {
        QCOMPARE(lines, text);
    } else if (shown == QLatin1String("broken")) {
        QVERIFY(lines.count(QLatin1Char('\n')) > text.count(QLatin1Char('\n')));
        // Broken at blanks, which the line ends take: nothing else is lost.
        QCOMPARE(joined(lines).remove(QLatin1Char(' ')), joined(text).remove(QLatin1Char(' ')));
    } else {
        QVERIFY(lines.endsWith(QChar(0x2026)));
        QVERIFY(lines.count(QLatin1Char('\n')) < text.count(QLatin1Char('\n')));
    }
    // Every line within the box the window gives the label.
    const QFontMetrics metrics(tip.label->font());
    for (const QString &line : lines.split(QLatin1Char('\n')))
        QVERIFY2(metrics.horizontalAdvance(line) <= tip.label->width(), qPrintable(line));
    QVERIFY(tip.label->height() >= tip.label->sizeHint().height());
}

// An item's tooltip goes by the screen of its item, as a widget's does.
void tst_ToolTipScreens::itemTipStaysOnItsScreen()
{
    QScreen *right = screenNamed(QStringLiteral("right"));
    QListView view;
    auto *model = new QStandardItemModel(5, 1, &view);
    view.setModel(model);
    view.resize(300, 200);
    view.move(right->availableGeometry().right() + 1 - view.width(), 60);
    view.show();
    QCursor::setPos(kLeftScreen.center());
    ItemViewToolTip tip(kSentence, &view);
    tip.adjustPos(&view, view.visualRect(model->index(2, 0)), ItemViewToolTipType::LIST);
    tip.show();
    QVERIFY2(right->availableGeometry().contains(tip.geometry()), qPrintable(QDebug::toString(tip.geometry())));
    QVERIFY(tip.label->text().contains(QLatin1Char('\n')));
}

// The way a pointer brings a tooltip: the filter shows it, fitted, on the
// widget's screen, in both themes.
void tst_ToolTipScreens::filterShowsWithinTheScreen()
{
    for (const Theme theme : {Theme::LIGHT, Theme::DARK}) {
        QVERIFY(setTheme(theme));
        Owner owner(screenNamed(QStringLiteral("right")), QStringLiteral("right edge"));
        owner.child->setToolTip(kSentence);
        auto *filter = new ToolTipFilter(owner.child, 0);
        owner.child->installEventFilter(filter);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), owner.child->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(owner.child, &enter);
        QTRY_VERIFY(filter->toolTipWindow() && filter->toolTipWindow()->isVisible());
        const QRect shown = filter->toolTipWindow()->geometry();
        QVERIFY2(kRightScreen.contains(shown), qPrintable(QDebug::toString(shown)));
    }
}

int main(int argc, char *argv[])
{
    // Two screens of the offscreen platform, described in a file it reads.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    const QByteArray screens = QStringLiteral(
        R"({"screens": [{"name": "left", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "dpr": 1},
                        {"name": "right", "x": %3, "y": 0, "width": %4, "height": %5, "logicalDpi": 96, "dpr": 2}]})")
        .arg(kLeftScreen.width()).arg(kLeftScreen.height()).arg(kRightScreen.x())
        .arg(kRightScreen.width()).arg(kRightScreen.height()).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(screens) != screens.size())
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    tst_ToolTipScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tool_tip_screens.moc"
