/*
 * Checks the geometry, text wrapping, picture placement, styling and virtual hooks of the flyout
 * view, and the flyout that wraps one. The _data slots supply rows of inputs with expected values;
 * the matching slot builds a view from a row and reads its child widgets and layouts directly.
 * Positions are compared after the window has been exposed, because layouts place widgets only
 * once they are activated. Theme and pointer position are shared by the whole process, so init
 * resets both. ProbeView stands in for a derived view and records when its overrides run.
 */
#include "button_probe.h"

#include "toolkit/common/auto_wrap.h"
#include "toolkit/components/widgets/flyout.h"
#include "toolkit/components/widgets/label.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using lumetta::FlyoutAnimationType;
using lumetta::IconValue;
using lumetta::SorvelIcon;

namespace {

// Records the hook calls and what the layout hook found.
class ProbeView : public FlyoutView
{
    Q_OBJECT
public:
    // Virtual calls made during the base constructor cannot reach an override in this class, so
    // the base is built with the deferring tag and the hooks run from this body instead. Adjusting
    // comes first so that the picture already has its size when it is added.
    ProbeView(const QString &title, const QString &content, const lumetta::FlyoutImage &image)
        : FlyoutView(title, content, IconValue(), image, false, nullptr, lumetta::DeferInit{})
    {
        ready = true;
        _adjustImage();
        _addImageToLayout();
    }

    bool ready = false;
    QStringList calls;
    // Starts at -1, a count no layout returns, so a hook that never ran cannot pass for an empty
    // layout.
    int itemsAtAdd = -1;
    bool rowFirstAtAdd = false;
    bool imageInLayoutAtAdd = true;
    QSize imageAtAdd;

protected:
    void _adjustImage() override
    {
        calls << (ready ? QStringLiteral("adjust") : QStringLiteral("adjust before set-up"));
        FlyoutView::_adjustImage();
    }
    void _addImageToLayout() override
    {
        calls << QStringLiteral("add");
        // Everything is read before the base call, since that call puts the picture into the
        // layout and would change both the count and the index lookup.
        itemsAtAdd = vBoxLayout->count();
        rowFirstAtAdd = vBoxLayout->itemAt(0) && vBoxLayout->itemAt(0)->layout() == viewLayout;
        imageInLayoutAtAdd = vBoxLayout->indexOf(imageLabel) >= 0;
        imageAtAdd = imageLabel->size();
        FlyoutView::_addImageToLayout();
    }
};

// Returns an empty string when saving fails, which callers check before using the path. The file
// lives only as long as dir, which removes its directory when destroyed.
QString writeImage(const QTemporaryDir &dir, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    return image.save(path) ? path : QString();
}

QStringList lines(const QLabel *label)
{
    return label->text().split(QLatin1Char('\n'));
}

// The width is in the units of get_text_width, not pixels or characters: a line of 30 wide
// characters counts 60, since each counts two.
int widest(const QLabel *label)
{
    int w = 0;
    for (const QString &line : lines(label))
        w = std::max(w, lumetta::TextWrap::get_text_width(line));
    return w;
}

} // namespace

class tst_FlyoutView : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row, not just each slot. The wrap limits depend on the screen under the
    // pointer, and one row of wrapping moves the pointer off the screen, so the next test needs it
    // back at a known place.
    void init()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        QCursor::setPos(10, 10);
    }

    void rowLayout_data();
    void rowLayout();
    void iconSquare_data();
    void iconSquare();
    void wrapping_data();
    void wrapping();
    void picture_data();
    void picture();
    void addedWidgets();
    void closeButton();
    void labelsStyled();
    void hooksReachDerivedView();
    void createFlyout();
};

// The margins follow two choices. The left one is 5 with a real icon and 20 without, the right one
// is 6 with a close button and 20 without. The icon's height is 54 when title and content are both
// given and 36 when one is missing.
void tst_FlyoutView::rowLayout_data()
{
    QTest::addColumn<IconValue>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("closable");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<bool>("iconShown");
    QTest::addColumn<int>("iconHeight");
    // Sum of the view's 1-px margin, the row's left margin and, when the icon widget is shown, its
    // 36 px plus 4 px of spacing: 1 + 5 + 36 + 4 = 46.
    QTest::addColumn<int>("textLeft"); // inside the view

    const QString t = QStringLiteral("Title"), c = QStringLiteral("Content");
    QTest::newRow("no icon") << IconValue() << t << c << false << QMargins(20, 5, 20, 5) << false << 54 << 1 + 20;
    QTest::newRow("icon, both texts") << IconValue(SorvelIcon::INFO) << t << c << false << QMargins(5, 5, 20, 5) << true
                                      << 54 << 1 + 5 + 36 + 4;
    QTest::newRow("icon, no content") << IconValue(SorvelIcon::INFO) << t << QString() << false << QMargins(5, 5, 20, 5)
                                      << true << 36 << 1 + 5 + 36 + 4;
    QTest::newRow("icon, no title") << IconValue(SorvelIcon::INFO) << QString() << c << true << QMargins(5, 5, 6, 5)
                                    << true << 36 << 1 + 5 + 36 + 4;
    // An IconValue made from an empty string still counts as given, so the icon widget is shown
    // and takes its 36 px, but the left margin stays at 20: the text starts at 1 + 20 + 36 + 4 =
    // 61.
    QTest::newRow("empty icon path keeps its place") << IconValue(QString()) << t << c << false
                                                     << QMargins(20, 5, 20, 5) << true << 54 << 1 + 20 + 36 + 4;
    QTest::newRow("closable") << IconValue() << t << c << true << QMargins(20, 5, 6, 5) << false << 54 << 1 + 20;
}

void tst_FlyoutView::rowLayout()
{
    QFETCH(IconValue, icon);
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(bool, closable);
    QFETCH(QMargins, margins);
    QFETCH(bool, iconShown);
    QFETCH(int, iconHeight);
    QFETCH(int, textLeft);

    // isVisible() is true only when all ancestors are shown too, so the view is given a host that
    // is shown and exposed before visibility is read.
    QWidget host;
    auto *view = new FlyoutView(title, content, icon, {}, closable, &host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QCOMPARE(view->vBoxLayout->contentsMargins(), QMargins(1, 1, 1, 1));
    QCOMPARE(view->vBoxLayout->spacing(), 0);
    QCOMPARE(view->widgetLayout->contentsMargins(), QMargins(0, 8, 0, 8));
    QCOMPARE(view->widgetLayout->spacing(), 0);
    QCOMPARE(view->viewLayout->spacing(), 4);
    QCOMPARE(view->viewLayout->contentsMargins(), margins);

    QCOMPARE(view->iconWidget->isVisible(), iconShown);
    QCOMPARE(view->iconWidget->size(), QSize(36, iconHeight));
    if (iconShown)
        QCOMPARE(view->iconWidget->x(), 1 + margins.left());
    QCOMPARE(view->titleLabel->isVisible(), !title.isEmpty());
    QCOMPARE(view->contentLabel->isVisible(), !content.isEmpty());
    QLabel *first = title.isEmpty() ? view->contentLabel : view->titleLabel;
    QCOMPARE(first->x(), textLeft);
    // The first shown label sits at the column's 8-px top margin.
    QCOMPARE(first->y(), 1 + 5 + 8);

    QCOMPARE(view->closeButton->isVisible(), closable);
    QCOMPARE(view->closeButton->size(), QSize(32, 32));
    QCOMPARE(view->closeButton->iconSize(), QSize(12, 12));
    QCOMPARE(view->closeButton->storedIcon().sorvelIcon(), &SorvelIcon::CLOSE);
    if (closable) {
        // QRect::right() is the last pixel inside, one less than left plus width. In a view 200
        // wide the button ends at 200 - 1 - 1 - 6 = 192 and covers 161 to 192.
        QCOMPARE(view->closeButton->geometry().right(), view->width() - 1 - 1 - 6);
        QCOMPARE(view->closeButton->y(), 1 + 5);
    }
    QVERIFY(!view->imageLabel->isVisible());
    QCOMPARE(view->vBoxLayout->indexOf(view->imageLabel), 0);
}

void tst_FlyoutView::iconSquare_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QRectF>("square");
    // A 20-px square is centred in the 36-px wide icon widget: (36 - 20) / 2 = 8 across, and (54 -
    // 20) / 2 = 17 or (36 - 20) / 2 = 8 down.
    QTest::newRow("both texts: 54 high") << QStringLiteral("Content") << QRectF(8, 17, 20, 20);
    QTest::newRow("one text: 36 high") << QString() << QRectF(8, 8, 20, 20);
}

void tst_FlyoutView::iconSquare()
{
    QFETCH(QString, content);
    QFETCH(QRectF, square);
    FlyoutView view(QStringLiteral("Title"), content, IconValue(probe::icon()));
    probe::render(view.iconWidget);
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.rect, square);
    QCOMPARE(d.tag, QStringLiteral("render:light"));

    // Nothing or an empty QIcon paints nothing.
    FlyoutIconWidget empty{IconValue(QIcon())};
    probe::render(&empty);
    QVERIFY(probe::draws().isEmpty());
}

void tst_FlyoutView::wrapping_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("titleLimit");
    QTest::addColumn<int>("contentLimit");
    QTest::addColumn<bool>("fillsLines"); // one token: every line but the last is full

    // The offscreen screen is 800 wide: w = 600, limits 60 and 66.
    QString words;
    // Adds 12 characters a turn and stops at 156; trimming the last space leaves 155, enough to
    // need several lines under either limit.
    while (words.size() < 150)
        words += QStringLiteral("lorem ipsum ");
    QTest::newRow("one long word") << QPoint(10, 10) << QString(200, QLatin1Char('x')) << 60 << 66 << true;
    QTest::newRow("words") << QPoint(10, 10) << words.trimmed() << 60 << 66 << false;
    QTest::newRow("wide characters count two") << QPoint(10, 10) << QString(100, QChar(0x4E2D)) << 60 << 66 << true;
    QTest::newRow("no screen under the pointer: the primary") << QPoint(5000, 5000) << QString(200, QLatin1Char('x'))
                                                             << 60 << 66 << true;
}

void tst_FlyoutView::wrapping()
{
    QFETCH(QPoint, cursor);
    QFETCH(QString, text);
    QFETCH(int, titleLimit);
    QFETCH(int, contentLimit);
    QFETCH(bool, fillsLines);
    QCursor::setPos(cursor);
    QCOMPARE(QApplication::screenAt(QCursor::pos()) != nullptr, cursor.x() < 800);

    FlyoutView view(text, text);
    QCOMPARE(view.title, text);
    QCOMPARE(view.content, text);
    QCOMPARE(view.titleLabel->text(), lumetta::TextWrap::wrap(text, titleLimit, false).first);
    QCOMPARE(view.contentLabel->text(), lumetta::TextWrap::wrap(text, contentLimit, false).first);
    QVERIFY(widest(view.titleLabel) <= titleLimit);
    QVERIFY(widest(view.contentLabel) <= contentLimit);
    QVERIFY(lines(view.contentLabel).size() > 1);
    // A single unbroken token is cut exactly at the limit, whereas words break at spaces and may
    // leave lines short.
    if (fillsLines) {
        QCOMPARE(widest(view.titleLabel), titleLimit);
        QCOMPARE(widest(view.contentLabel), contentLimit);
    }
    QVERIFY(!view.contentLabel->wordWrap());
}

void tst_FlyoutView::picture_data()
{
    QTest::addColumn<int>("kind"); // 0 path, 1 QImage, 2 QPixmap, 3 unreadable path
    QTest::newRow("path") << 0;
    QTest::newRow("QImage") << 1;
    QTest::newRow("QPixmap") << 2;
    QTest::newRow("unreadable path") << 3;
}

void tst_FlyoutView::picture()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = writeImage(dir, QSize(100, 50));
    QVERIFY(!path.isEmpty());
    lumetta::FlyoutImage image;
    switch (kind) {
    case 0: image = path; break;
    case 1: image = QImage(path); break;
    case 2: image = QPixmap(path); break;
    case 3: image = dir.filePath(QStringLiteral("missing.png")); break;
    }

    QWidget host;
    auto *view = new FlyoutView(QStringLiteral("A title"), QStringLiteral("Some content to show"), {}, image, true,
                                &host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(view->vBoxLayout->indexOf(view->imageLabel), 0);
    // A path that cannot be read acts like no picture: the label is hidden and the row starts
    // right below the 1-px margin.
    if (kind == 3) {
        QVERIFY(view->imageLabel->isNull());
        QVERIFY(!view->imageLabel->isVisible());
        QCOMPARE(view->viewLayout->geometry().top(), 1);
        return;
    }
    QVERIFY(view->imageLabel->isVisible());
    // Across the row, inside the 1-px margins, its height in proportion.
    const int w = view->viewLayout->geometry().width();
    QCOMPARE(view->imageLabel->geometry(), QRect(1, 1, w, w * 50 / 100));
    QCOMPARE(view->imageLabel->topLeftRadius(), 8);
    QCOMPARE(view->imageLabel->topRightRadius(), 8);
    QCOMPARE(view->imageLabel->bottomLeftRadius(), 0);
    QCOMPARE(view->imageLabel->bottomRightRadius(), 0);
    // No spacing lies between picture and row: a picture 150 high covers 1 to 150, and the row
    // starts at 151.
    QCOMPARE(view->viewLayout->geometry().top(), 1 + view->imageLabel->height());
}

// Each addWidget call appends an 8-px spacer and then the widget, so two labels and two calls make
// 2 + 2 * 2 = 6 items. Alignment is left unless the caller passes another.
void tst_FlyoutView::addedWidgets()
{
    FlyoutView view(QStringLiteral("Title"), QStringLiteral("Content"));
    auto *first = new QLabel(QStringLiteral("first"));
    auto *second = new QLabel(QStringLiteral("second"));
    view.addWidget(first);
    view.addWidget(second, 1, Qt::AlignRight);
    QLayout *column = view.widgetLayout;
    QCOMPARE(column->count(), 6);
    QCOMPARE(column->itemAt(0)->widget(), view.titleLabel);
    QCOMPARE(column->itemAt(1)->widget(), view.contentLabel);
    QVERIFY(column->itemAt(2)->spacerItem());
    QCOMPARE(column->itemAt(2)->sizeHint().height(), 8);
    QCOMPARE(column->itemAt(3)->widget(), first);
    QCOMPARE(column->itemAt(3)->alignment(), Qt::AlignLeft);
    QCOMPARE(column->itemAt(4)->sizeHint().height(), 8);
    QCOMPARE(column->itemAt(5)->widget(), second);
    QCOMPARE(column->itemAt(5)->alignment(), Qt::AlignRight);
    QCOMPARE(view.widgetLayout->stretch(5), 1);
    QCOMPARE(first->parentWidget(), &view);

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // bottom() is the last pixel inside the label, so + 1 reaches the first free one and 8 skips
    // the spacer.
    QCOMPARE(first->y(), view.contentLabel->geometry().bottom() + 1 + 8);
    QCOMPARE(first->x(), view.titleLabel->x());
}

// The view stays usable after the first click, so two clicks give two signals. No window has to be
// shown for click() to work.
void tst_FlyoutView::closeButton()
{
    FlyoutView view(QStringLiteral("Title"), QStringLiteral("Content"), {}, {}, true);
    QSignalSpy closed(&view, &FlyoutView::closed);
    view.closeButton->click();
    view.closeButton->click();
    QCOMPARE(closed.count(), 2);
}

void tst_FlyoutView::labelsStyled()
{
    FlyoutView view(QStringLiteral("Title"), QStringLiteral("Content"));
    QCOMPARE(view.titleLabel->objectName(), QStringLiteral("titleLabel"));
    QCOMPARE(view.contentLabel->objectName(), QStringLiteral("contentLabel"));
    QVERIFY(lumetta::styleSheetManager().contains(&view));
    // A style sheet's font and colours reach a widget when it is polished, normally at its first
    // show. This view is never shown, so polishing is forced before reading.
    view.titleLabel->ensurePolished();
    view.contentLabel->ensurePolished();
    QCOMPARE(view.titleLabel->font().weight(), QFont::Bold);
    QCOMPARE(view.titleLabel->font().pixelSize(), 14);
    QCOMPARE(view.contentLabel->font().weight(), QFont::Normal);
    QCOMPARE(view.titleLabel->palette().color(QPalette::WindowText), QColor(Qt::black));

    lumetta::setTheme(lumetta::Theme::DARK);
    view.titleLabel->ensurePolished();
    QCOMPARE(view.titleLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
    lumetta::setTheme(lumetta::Theme::LIGHT);
}

void tst_FlyoutView::hooksReachDerivedView()
{
    QTemporaryDir dir;
    const QString path = writeImage(dir, QSize(100, 50));
    ProbeView view(QStringLiteral("Title"), QStringLiteral("Content"), path);
    QCOMPARE(view.calls, QStringList({"adjust", "add"}));
    QCOMPARE(view.itemsAtAdd, 1);
    QVERIFY(view.rowFirstAtAdd);
    QVERIFY(!view.imageInLayoutAtAdd);
    // Already scaled once, to the row alone.
    QCOMPARE(view.imageAtAdd.width(), view.viewLayout->sizeHint().width());

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Showing the view triggers one more adjustment but no second add.
    QCOMPARE(view.calls, QStringList({"adjust", "add", "adjust"}));
}

void tst_FlyoutView::createFlyout()
{
    // No target: built, not shown.
    Flyout *hidden = Flyout::create(QStringLiteral("Title"), QStringLiteral("Content"));
    QVERIFY(!hidden->isVisible());
    QVERIFY(qobject_cast<FlyoutView *>(hidden->view));
    delete hidden;

    // At a point, closed by its close button, then deleted with its view.
    Flyout *flyout = Flyout::create(QStringLiteral("Title"), QStringLiteral("Content"), SorvelIcon::INFO, {}, true,
                                    QPoint(100, 100), nullptr, FlyoutAnimationType::NONE);
    QVERIFY(flyout->isVisible());
    QCOMPARE(flyout->pos(), QPoint(100, 96));
    auto *view = qobject_cast<FlyoutView *>(flyout->view);
    QVERIFY(view);
    QVERIFY(view->iconWidget->isVisible());
    // These turn null when the objects are destroyed, so they can be tested after the flyout is
    // gone, when the plain pointers would dangle.
    QPointer<Flyout> guard(flyout);
    QPointer<FlyoutView> viewGuard(view);
    QSignalSpy closed(flyout, &Flyout::closed);
    view->closeButton->click();
    // The signal arrives during the click, while the deletion follows in the event loop, hence the
    // direct check here and the retrying one next.
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(!guard);
    QVERIFY(!viewGuard);

    // Next to a widget; an unknown type fails before anything is built.
    QWidget target(nullptr, Qt::FramelessWindowHint);
    target.setGeometry(300, 400, 100, 30);
    target.show();
    // Counting top-level widgets on both sides of the throw shows that the failed call left no
    // half-built flyout behind.
    const auto before = QApplication::topLevelWidgets().size();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             Flyout::create(QStringLiteral("T"), QStringLiteral("C"), {}, {}, false, &target, nullptr,
                                            static_cast<FlyoutAnimationType>(7)));
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
    std::unique_ptr<Flyout> placed(Flyout::create(QStringLiteral("T"), QStringLiteral("C"), {}, {}, false, &target,
                                                  nullptr, FlyoutAnimationType::DROP_DOWN, false));
    QVERIFY(placed->isVisible());
    QVERIFY(dynamic_cast<lumetta::DropDownFlyoutAnimationManager *>(placed->aniManager.get()));
}

QTEST_MAIN(tst_FlyoutView)
#include "tst_flyout_view.moc"
