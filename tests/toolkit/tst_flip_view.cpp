/*
 * Exercises an image-flipping list view, its item delegate and its two paging buttons, mostly by
 * driving the widgets and then reading their public members. Painting goes to a recording device,
 * so cases compare picture rectangles, clips and opacities instead of screenshots. Most
 * table-driven cases build a fresh view, add images, put it at a start index with scrollToIndex,
 * trigger one action and compare the current index, signals, fades or scroll value. Scroll values
 * depend on a finished layout, so those cases show the view first and poll with QTRY macros.
 * Themes are global state and are put back after each case.
 */
#include "button_probe.h"
#include "navigation_probe.h"
#include "paint_recorder.h"

#include "toolkit/components/widgets/flip_view.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QFile>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using lumetta::SorvelIcon;
using lumetta::flip::ScrollButton;


namespace {

QImage solid(const QSize &size, const QColor &colour = Qt::darkCyan)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Image files written for a case; a zero-byte file is unreadable.
class Files
{
public:
    // Without a name the file is called after its size, for example 48x27.png, so two calls with
    // the same size write to the same file. Give a name when one case needs two different files of
    // equal size.
    QString png(const QSize &size, const QString &name = QString())
    {
        const QString path = m_dir.filePath((name.isEmpty() ? QStringLiteral("%1x%2").arg(size.width()).arg(size.height()) : name)
                                            + QStringLiteral(".png"));
        solid(size).save(path);
        return path;
    }
    QString empty()
    {
        const QString path = m_dir.filePath(QStringLiteral("empty.png"));
        QFile file(path);
        // Opening for writing is enough to create the file with no content; the QFile destructor
        // closes it on return.
        file.open(QIODevice::WriteOnly);
        return path;
    }
    QString missing() const { return m_dir.filePath(QStringLiteral("missing.png")); }

private:
    // Deletes the directory and its files on destruction. Views decode paths lazily, so a Files
    // object has to live as long as the view that still needs its paths; the cases declare it
    // before the view.
    QTemporaryDir m_dir;
};

// Turns the form named in a data row into the matching constructor call, since a table can't hold
// constructors. The parent is used by one form and ignored by the others, and a string that
// matches none of the tests gives a VerticalFlipView.
std::unique_ptr<FlipView> makeView(const QString &form, QWidget *parent = nullptr)
{
    if (form == "FlipView()")
        return std::make_unique<FlipView>();
    if (form == "FlipView(parent)")
        return std::make_unique<FlipView>(parent);
    if (form == "FlipView(Vertical)")
        return std::make_unique<FlipView>(Qt::Vertical);
    if (form == "HorizontalFlipView")
        return std::make_unique<HorizontalFlipView>();
    return std::make_unique<VerticalFlipView>();
}

// What the delegate paints for row 0 into a cell.
QList<paintrec::Picture> paintItem(QStyledItemDelegate *delegate, FlipView &view, const QRect &cell, int row = 0)
{
    // Just the rectangle is filled in; the rest of the option keeps its defaults, so the result
    // can't depend on selection, focus or hover state.
    QStyleOptionViewItem option;
    option.rect = cell;
    paintrec::RecordingDevice device(QSize(1200, 800));
    QPainter painter(&device);
    delegate->paint(&painter, option, view.model()->index(row, 0));
    // Ends painting before the device is read, and before the painter, declared after the device,
    // goes out of scope.
    painter.end();
    return device.pictures();
}

void showView(FlipView &view)
{
    // At exactly one item's size, 480 x 270 by default, the viewport shows a single image and the
    // scroll range for n images along the main axis is (n - 1) items.
    view.resize(view.getItemSize());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

// Collects the first argument of each recorded signal in order of emission, so one comparison
// checks both the number of flips and their targets.
QList<int> emitted(const QSignalSpy &spy)
{
    QList<int> list;
    for (const QList<QVariant> &args : spy)
        list << args.value(0).toInt();
    return list;
}

// True while the button's fade is still running towards the given opacity. A finished fade gives
// false, so ask right after the action that starts it. Exact comparison works because the targets,
// 0 and 1, have exact floating-point values.
bool fading(const ScrollButton *button, qreal to)
{
    return button->opacityAni->state() == QAbstractAnimation::Running && button->opacityAni->endValue().toReal() == to;
}

// Sends one wheel step synchronously and returns whether it was accepted, so its effects can be
// checked on return. The delta is passed as the angle delta; the pixel delta stays null.
bool wheel(QWidget *widget, const QPoint &delta)
{
    QWheelEvent e(QPointF(100, 100), widget->mapToGlobal(QPointF(100, 100)), QPoint(), delta, Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &e);
    return e.isAccepted();
}

} // namespace

// Qt Test runs the private slots as cases, and a slot ending in _data fills the table for the slot
// of the same name. Each row is a separate run with its own locals, so widgets don't carry over
// between rows.
class tst_FlipView : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each case and each data row, also when a check has failed and returned early, so
    // a dark theme set by one row can't reach the next.
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void newButton();
    void fades();
    void glyphRect_data();
    void glyphRect();
    void plateAndGlyph_data();
    void plateAndGlyph();

    void paintModes_data();
    void paintModes();
    void roundedClip_data();
    void roundedClip();
    void decodesOnFirstPaint_data();
    void decodesOnFirstPaint();
    void itemsWithoutImages();

    void construction_data();
    void construction();
    void addImages();
    void imageKinds_data();
    void imageKinds();
    void replaceImage();
    void lazyImages();
    void keepAspectSizes_data();
    void keepAspectSizes();
    void sizeAndModeChanges();
    void flipTargets_data();
    void flipTargets();
    void flipsIgnored_data();
    void flipsIgnored();
    void fadesOnFlips_data();
    void fadesOnFlips();
    void enterAndLeave_data();
    void enterAndLeave();
    void buttonPlacement_data();
    void buttonPlacement();
    void wheelFlips_data();
    void wheelFlips();
    void wheelDuringScroll();
    void showJumps();
};

// ---------------------------------------------------------------- paging button

void tst_FlipView::newButton()
{
    // A new button starts fully transparent, with its fade already wired to its own opacity
    // property.
    ScrollButton button(SorvelIcon::CARE_LEFT_SOLID);
    button.setFixedSize(16, 38);
    QCOMPARE(button.getOpacity(), 0.0);
    QVERIFY(button.isTransparent());
    QCOMPARE(button.property("opacity").toReal(), 0.0);
    QCOMPARE(button.opacityAni->targetObject(), &button);
    QCOMPARE(button.opacityAni->propertyName(), QByteArray("opacity"));
    QCOMPARE(button.opacityAni->duration(), 150);
    QCOMPARE(button.opacityAni->easingCurve().type(), QEasingCurve::Linear);

    // Shown, yet nothing of it shows.
    const QList<paintrec::Shape> shapes = paintrec::record(&button);
    // Guards the loop below: with an empty list it would pass without checking anything.
    QVERIFY(!shapes.isEmpty());
    for (const paintrec::Shape &shape : shapes)
        QCOMPARE(shape.opacity, 0.0);
}

void tst_FlipView::fades()
{
    ScrollButton button(SorvelIcon::CARE_LEFT_SOLID);
    // Starts part-way, so that the start value below shows whether a fade begins at the current
    // opacity or at a fixed end.
    button.setOpacity(0.4);
    QVERIFY(!button.isTransparent());

    button.fadeIn();
    QCOMPARE(button.opacityAni->startValue().toReal(), 0.4);
    QVERIFY(fading(&button, 1));
    QVERIFY(!button.isTransparent());
    QTRY_COMPARE_WITH_TIMEOUT(button.getOpacity(), 1.0, 5000);

    button.fadeOut();
    QCOMPARE(button.opacityAni->startValue().toReal(), 1.0);
    QCOMPARE(button.opacityAni->duration(), 150);
    QTRY_VERIFY_WITH_TIMEOUT(button.isTransparent(), 5000);
    QCOMPARE(button.getOpacity(), 0.0);

    // Asked for mid-way, a fade runs its full length from where it stands.
    button.opacityAni->setDuration(2000);
    // Slowed to 2000 ms so that polling can catch the fade under way: a linear fade passes 0.05
    // after about 100 ms, while at 150 ms it could be over between two polls.
    button.fadeIn();
    QTRY_VERIFY_WITH_TIMEOUT(button.getOpacity() > 0.05, 5000);
    button.opacityAni->setDuration(150);
    // Read after the duration change and directly before fadeOut. No events are processed in
    // between, so the opacity can't move on and the new start value must match it exactly.
    const qreal reached = button.getOpacity();
    button.fadeOut();
    // Time 0 shows that the fade was restarted, not merely reversed from its current position.
    QCOMPARE(button.opacityAni->currentTime(), 0);
    QCOMPARE(button.opacityAni->startValue().toReal(), reached);
    QTRY_VERIFY_WITH_TIMEOUT(button.isTransparent(), 5000);
}

// The glyph is a centred square of side 8, or 6 while pressed; hover leaves it alone. For 16 x 38
// that gives x = (16 - 8) / 2 = 4 and y = (38 - 8) / 2 = 15, and pressed x = 5 and y = 16. The 15
// x 15 row gives 3.5, which integer division would turn into 3.
void tst_FlipView::glyphRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("tall, idle") << QSize(16, 38) << false << false << QRectF(4, 15, 8, 8);
    QTest::newRow("tall, hovered") << QSize(16, 38) << true << false << QRectF(4, 15, 8, 8);
    QTest::newRow("tall, pressed") << QSize(16, 38) << true << true << QRectF(5, 16, 6, 6);
    QTest::newRow("wide, idle") << QSize(38, 16) << false << false << QRectF(15, 4, 8, 8);
    QTest::newRow("wide, pressed") << QSize(38, 16) << false << true << QRectF(16, 5, 6, 6);
    QTest::newRow("odd, unrounded") << QSize(15, 15) << false << false << QRectF(3.5, 3.5, 8, 8);
}

void tst_FlipView::glyphRect()
{
    QFETCH(QSize, size);
    QFETCH(bool, hover);
    QFETCH(bool, pressed);
    QFETCH(QRectF, rect);
    ScrollButton button(probe::icon());
    button.setFixedSize(size);
    // A new button has opacity 0, so it is made opaque before rendering.
    button.setOpacity(1);
    // The state flags are set directly instead of through mouse events, which lets a row combine
    // them freely, such as pressed without hover.
    button.isHover = hover;
    button.isPressed = pressed;
    probe::render(&button);
    bool ok = false;
    QCOMPARE(probe::takeOnly(&ok).rect, rect);
    QVERIFY(ok);
}

void tst_FlipView::plateAndGlyph_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QColor>("plate");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<double>("glyphOpacity");
    QTest::newRow("light, hovered, opaque") << false << true << 1.0 << QColor(252, 252, 252, 217)
                                            << "render:light fill=#000000" << 0.616;
    QTest::newRow("light, idle, opaque") << false << false << 1.0 << QColor(252, 252, 252, 217)
                                         << "render:light fill=#000000" << 0.45;
    QTest::newRow("dark, idle, half") << true << false << 0.5 << QColor(44, 44, 44, 245) << "render:dark fill=#ffffff"
                                      << 0.2705;
    QTest::newRow("dark, hovered, half") << true << true << 0.5 << QColor(44, 44, 44, 245)
                                         << "render:dark fill=#ffffff" << 0.3865;
}

void tst_FlipView::plateAndGlyph()
{
    QFETCH(bool, dark);
    QFETCH(bool, hover);
    QFETCH(double, opacity);
    QFETCH(QColor, plate);
    QFETCH(QString, glyph);
    QFETCH(double, glyphOpacity);

    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    ScrollButton button(probe::icon());
    button.setFixedSize(16, 38);
    button.setOpacity(opacity);
    button.isHover = hover;

    // Drops glyph draws left from earlier, so that the one taken below belongs to this rendering.
    probe::draws().clear();
    const QList<paintrec::Shape> shapes = paintrec::record(&button);
    // One shape means the plate alone: the glyph is drawn through the probe icon and is checked
    // separately below.
    QCOMPARE(shapes.size(), 1);
    QCOMPARE(shapes.first().brushColor(), plate);
    QCOMPARE(shapes.first().pen.style(), Qt::NoPen);
    QCOMPARE(shapes.first().path, paintrec::roundedRect(QRectF(0, 0, 16, 38), 4));
    // The plate keeps its colour's own alpha and is faded through the painter's opacity, so the
    // two are compared apart.
    QCOMPARE(shapes.first().opacity, opacity);

    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.tag, glyph);
    // The glyph's opacity is a floating-point product, hence the small tolerance instead of exact
    // equality.
    QVERIFY2(qAbs(d.opacity - glyphOpacity) < 1e-9, qPrintable(QString::number(d.opacity)));
}

// ---------------------------------------------------------------- item painter

void tst_FlipView::paintModes_data()
{
    // The picture is centred in its cell with integer halves that truncate towards zero. In the
    // larger cell x = 10 + (500 - 480) / 2 = 20 and y = 20 + (290 - 270) / 2 = 30. One pixel too
    // wide gives 1 / 2 = 0, and one too narrow gives -1 / 2 = 0, where rounding down would give
    // -1.
    QTest::addColumn<Qt::AspectRatioMode>("mode");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QSize>("drawn");

    QTest::newRow("ignore") << Qt::IgnoreAspectRatio << QSize(1000, 1000) << QRect(0, 0, 480, 270)
                            << QRectF(0, 0, 480, 270) << QSize(480, 270);
    QTest::newRow("expanding cuts the middle") << Qt::KeepAspectRatioByExpanding << QSize(1000, 1000)
                                               << QRect(0, 0, 480, 270) << QRectF(0, 0, 480, 270) << QSize(480, 270);
    // The cell is as wide as the item's own hint: at height 270 a 1000 x 500 image becomes 540
    // wide, so the picture fills it without distortion.
    QTest::newRow("keep: the item takes the image's shape") << Qt::KeepAspectRatio << QSize(1000, 500)
                                                            << QRect(0, 0, 540, 270) << QRectF(0, 0, 540, 270)
                                                            << QSize(540, 270);
    QTest::newRow("centred in a larger cell") << Qt::IgnoreAspectRatio << QSize(100, 100) << QRect(10, 20, 500, 290)
                                              << QRectF(20, 30, 480, 270) << QSize(480, 270);
    QTest::newRow("one wider: no offset") << Qt::IgnoreAspectRatio << QSize(100, 100) << QRect(0, 0, 481, 270)
                                          << QRectF(0, 0, 480, 270) << QSize(480, 270);
    QTest::newRow("one narrower: offset 0, not -1") << Qt::IgnoreAspectRatio << QSize(100, 100)
                                                    << QRect(0, 0, 479, 270) << QRectF(0, 0, 480, 270)
                                                    << QSize(480, 270);
}

void tst_FlipView::paintModes()
{
    QFETCH(Qt::AspectRatioMode, mode);
    QFETCH(QSize, image);
    QFETCH(QRect, cell);
    QFETCH(QRectF, target);
    QFETCH(QSize, drawn);

    // Two bands, so that the cut's offset shows.
    QImage source(image, QImage::Format_ARGB32);
    // Blue covers the top fifth and red the rest. For the 1000-pixel source, blue is rows 0 to
    // 199, which end up in rows 0 to 95 after scaling to 480.
    source.fill(Qt::blue);
    for (int y = image.height() / 5; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            source.setPixelColor(x, y, Qt::red);

    FlipView view;
    view.setAspectRatioMode(mode);
    view.addImage(source);
    const QList<paintrec::Picture> pictures = paintItem(view.delegate, view, cell);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first().target, target);
    QCOMPARE(pictures.first().image.size(), drawn);
    if (mode == Qt::KeepAspectRatioByExpanding) {
        // Expanding scales the square to 480 x 480 to cover 480 x 270, then cuts out the middle:
        // (480 - 270) / 2 = 105 rows are dropped at the top.
        const QImage scaled = source.scaled(QSize(480, 480), mode, Qt::SmoothTransformation);
        QCOMPARE(pictures.first().image, scaled.copy(0, 105, 480, 270));
        // Row 105 of the scaled image lies below the blue band, which ends at 96, so the cut
        // starts red. A cut taken from the top would start blue.
        QCOMPARE(pictures.first().image.pixelColor(240, 0), QColor(Qt::red));
    }
}

void tst_FlipView::roundedClip_data()
{
    // With radius 8 the point (0.5, 0.5) is cut off: it is about 10.6 from the arc's centre at (8,
    // 8). In the shifted row the cell spans x from -100 to 380, so (0.5, 269.5) is well inside the
    // cell yet at the view's bottom-left corner, and must be cut off there as well. With radius 0
    // the corner point stays in, and x = 481 is simply past the right edge.
    QTest::addColumn<int>("radius");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QPointF>("inside");
    QTest::addColumn<QPointF>("outside");
    QTest::newRow("rounded item") << 8 << QRect(0, 0, 480, 270) << QPointF(240, 135) << QPointF(0.5, 0.5);
    QTest::newRow("rounded at the view's edge too") << 8 << QRect(-100, 0, 480, 270) << QPointF(240, 135)
                                                   << QPointF(0.5, 269.5);
    QTest::newRow("square") << 0 << QRect(0, 0, 480, 270) << QPointF(0.5, 0.5) << QPointF(481, 10);
}

void tst_FlipView::roundedClip()
{
    QFETCH(int, radius);
    QFETCH(QRect, cell);
    QFETCH(QPointF, inside);
    QFETCH(QPointF, outside);
    FlipView view;
    // The view's size matters here, because the clip is also rounded at the view's own edges.
    view.resize(480, 270);
    view.addImage(solid(QSize(480, 270)));
    view.setBorderRadius(radius);
    QCOMPARE(view.getBorderRadius(), radius);
    QCOMPARE(view.property("borderRadius").toInt(), radius);
    // If nothing was painted, value(0) gives a default Picture instead of failing on the index;
    // the check for an empty clip then reports it.
    const paintrec::Picture picture = paintItem(view.delegate, view, cell).value(0);
    QVERIFY(!picture.clip.isEmpty());
    QVERIFY(picture.clip.contains(inside));
    QVERIFY(!picture.clip.contains(outside));
}

void tst_FlipView::decodesOnFirstPaint_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("readable");
    QTest::newRow("readable file") << "png" << true;
    QTest::newRow("zero-byte file") << "empty" << false;
    QTest::newRow("missing file") << "missing" << false;
}

// Adding a path stores no image. The first paint decodes the file and stores the result in the
// item, which shows as one dataChanged; a file that can't be decoded leaves the item null and
// paints nothing.
void tst_FlipView::decodesOnFirstPaint()
{
    QFETCH(QString, file);
    QFETCH(bool, readable);
    Files files;
    const QString path = file == "png" ? files.png(QSize(64, 36)) : file == "empty" ? files.empty() : files.missing();

    FlipView view;
    view.addImage(path);
    QVERIFY(view.image(0).isNull());
    // Attached after addImage, so the count covers just what painting changes in the model.
    QSignalSpy changed(view.model(), &QAbstractItemModel::dataChanged);

    const QList<paintrec::Picture> pictures = paintItem(view.delegate, view, QRect(0, 0, 480, 270));
    QCOMPARE(pictures.size(), readable ? 1 : 0);
    QCOMPARE(view.image(0).isNull(), !readable);
    if (readable)
        QCOMPARE(view.image(0).size(), QSize(64, 36));
    // The path stays as the item's text after decoding; later decoding relies on it.
    QCOMPARE(view.item(0)->text(), path);
    // A null image stored over a null one changes nothing: no repaint loop.
    QCOMPARE(changed.count(), readable ? 1 : 0);

    // Decoded once; a bad path is tried again at the next paint.
    paintItem(view.delegate, view, QRect(0, 0, 480, 270));
    QCOMPARE(changed.count(), readable ? 1 : 0);
}

void tst_FlipView::itemsWithoutImages()
{
    FlipView view;
    // A plain list item carries neither an image nor the path of a readable file, and painting it
    // has to yield nothing.
    view.addItem(QStringLiteral("not an image item"));
    QVERIFY(paintItem(view.delegate, view, QRect(0, 0, 480, 270)).isEmpty());

    view.addImage(solid(QSize(10, 10)));
    // A delegate without a parent has no view to ask for sizes. Although row 1 holds a valid
    // image, it paints nothing and reports an invalid size, while storing a radius still works.
    FlipImageDelegate orphan;
    QVERIFY(paintItem(&orphan, view, QRect(0, 0, 480, 270), 1).isEmpty());
    QCOMPARE(orphan.itemSize(1), QSize());
    orphan.setBorderRadius(3);
    QCOMPARE(orphan.borderRadius, 3);
}

// ---------------------------------------------------------------- view

void tst_FlipView::construction_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("no argument") << "FlipView()" << true;
    QTest::newRow("parent") << "FlipView(parent)" << true;
    QTest::newRow("horizontal class") << "HorizontalFlipView" << true;
    QTest::newRow("vertical") << "FlipView(Vertical)" << false;
    QTest::newRow("vertical class") << "VerticalFlipView" << false;
}

void tst_FlipView::construction()
{
    QFETCH(QString, form);
    QFETCH(bool, horizontal);
    QWidget parent;
    // The parent is declared first so that the view is destroyed before it. In the opposite order
    // the parent would delete its child and the unique_ptr would delete it a second time.
    const auto view = makeView(form, &parent);
    QCOMPARE(view->parentWidget(), form == "FlipView(parent)" ? &parent : nullptr);

    QCOMPARE(view->isHorizontal(), horizontal);
    QCOMPARE(view->minimumSize(), QSize(480, 270));
    QCOMPARE(view->currentIndex(), -1);
    QCOMPARE(view->getItemSize(), QSize(480, 270));
    QCOMPARE(view->property("itemSize").toSize(), QSize(480, 270));
    QCOMPARE(view->getBorderRadius(), 0);
    QCOMPARE(view->getAspectRatioMode(), Qt::IgnoreAspectRatio);
    QCOMPARE(view->itemDelegate(), view->delegate);
    QCOMPARE(view->delegate->parent(), view.get());
    QCOMPARE(view->flow(), horizontal ? QListView::LeftToRight : QListView::TopToBottom);
    QCOMPARE(view->movement(), QListView::Static);
    QCOMPARE(view->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(view->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->spacing(), 0);
    QCOMPARE(view->scrollBar->orientation(), horizontal ? Qt::Horizontal : Qt::Vertical);
    QCOMPARE(view->scrollBar->duration, 500);
    QVERIFY(view->scrollBar->isForceHidden());
    QVERIFY(view->styleSheet().contains(QStringLiteral("FlipView")));

    // The button's long side runs across the flipping direction, so the vertical form swaps width
    // and height.
    const QSize button = horizontal ? QSize(16, 38) : QSize(38, 16);
    QCOMPARE(view->preButton->size(), button);
    QCOMPARE(view->nextButton->size(), button);
    QVERIFY(view->preButton->isTransparent());
    QVERIFY(view->nextButton->isTransparent());
    // Compares addresses, so it checks that the button holds this very icon object and not one
    // that looks alike.
    QCOMPARE(view->preButton->storedIcon().sorvelIcon(),
             horizontal ? &SorvelIcon::CARE_LEFT_SOLID : &SorvelIcon::CARE_UP_SOLID);
    QCOMPARE(view->nextButton->storedIcon().sorvelIcon(),
             horizontal ? &SorvelIcon::CARE_RIGHT_SOLID : &SorvelIcon::CARE_DOWN_SOLID);
}

void tst_FlipView::addImages()
{
    FlipView view;
    QSignalSpy changed(&view, &FlipView::currentIndexChanged);
    // An empty list must leave the index at -1; index 0 would point at no item.
    view.addImages(QList<QImage>{});
    QCOMPARE(view.count(), 0);
    QCOMPARE(view.currentIndex(), -1);

    view.addImages(QList<QImage>{solid(QSize(4, 4)), solid(QSize(5, 5)), solid(QSize(6, 6))}, QSize(1, 1));
    QCOMPARE(view.count(), 3);
    // The first images move the index from -1 to 0 without a signal, as the count of 0 further
    // down confirms. Later additions leave the index where it is.
    QCOMPARE(view.currentIndex(), 0);
    view.addImages(QList<QPixmap>{QPixmap::fromImage(solid(QSize(7, 7))), QPixmap::fromImage(solid(QSize(8, 8)))});
    QCOMPARE(view.count(), 5);
    QCOMPARE(view.currentIndex(), 0);
    QCOMPARE(view.image(4).size(), QSize(8, 8));
    QCOMPARE(view.item(4)->sizeHint(), QSize(480, 270));
    QCOMPARE(changed.count(), 0);
    // The list's own current item and selection are not used.
    QVERIFY(view.selectedItems().isEmpty());
}

void tst_FlipView::imageKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("image") << "image";
    QTest::newRow("pixmap") << "pixmap";
    QTest::newRow("path") << "path";
    QTest::newRow("path as const char *") << "chars";
}

void tst_FlipView::imageKinds()
{
    QFETCH(QString, kind);
    Files files;
    const QString path = files.png(QSize(30, 20));
    // Kept in a local so that the pointer from constData stays valid during the call below.
    const QByteArray chars = path.toUtf8();

    FlipView view;
    if (kind == "image")
        view.addImage(solid(QSize(30, 20)));
    else if (kind == "pixmap")
        view.addImage(QPixmap::fromImage(solid(QSize(30, 20))));
    else if (kind == "path")
        view.addImage(path);
    else
        view.addImage(chars.constData());

    const bool byPath = kind == "path" || kind == "chars";
    const QVariant stored = view.item(0)->data(Qt::UserRole);
    // The stored value has type QImage for each kind of input: a pixmap is converted, and a path
    // gets a null QImage as a placeholder with the path itself in the text.
    QCOMPARE(stored.metaType(), QMetaType::fromType<QImage>());
    QCOMPARE(stored.value<QImage>().isNull(), byPath);
    QCOMPARE(view.item(0)->text(), byPath ? path : QString());
    // Decodes the path on request, so the size is right for each kind although the stored image
    // may still be null.
    QCOMPARE(view.itemImage(0).size(), QSize(30, 20));
}

void tst_FlipView::replaceImage()
{
    Files files;
    const QString path = files.png(QSize(40, 40));
    FlipView view;
    view.addImage(path);

    view.setItemImage(0, QPixmap::fromImage(solid(QSize(12, 8))));
    QCOMPARE(view.image(0).size(), QSize(12, 8));
    QCOMPARE(view.item(0)->text(), path);   // the path stays

    // A null image given for a path item: the old path is decoded again.
    view.setItemImage(0, QImage());
    paintItem(view.delegate, view, QRect(0, 0, 480, 270));
    QCOMPARE(view.image(0).size(), QSize(40, 40));

    // A new path also drops the decoded image, so the old picture can't remain under the new path;
    // the next paint has to decode it.
    view.setItemImage(0, files.png(QSize(20, 10), QStringLiteral("second")));
    QVERIFY(view.image(0).isNull());
    // Indexes outside the list, here one past the end and -1, are ignored when writing and give a
    // null image when reading.
    view.setItemImage(1, solid(QSize(3, 3)));
    view.setItemImage(-1, solid(QSize(3, 3)));
    QCOMPARE(view.count(), 1);
    QVERIFY(view.image(1).isNull());
    QVERIFY(view.itemImage(-1).isNull());
}

void tst_FlipView::lazyImages()
{
    Files files;
    FlipView view;
    // The two sizes differ, so the default names differ as well and both files exist side by side.
    view.addImages(QStringList{files.png(QSize(48, 27)), files.png(QSize(20, 20))});
    QVERIFY(view.image(0).isNull());
    // With false as second argument itemImage returns just what is stored and doesn't decode the
    // path.
    QVERIFY(view.itemImage(0, false).isNull());
    QCOMPARE(view.itemImage(0).size(), QSize(48, 27));
    QVERIFY(view.image(0).isNull());   // decoded into a copy only

    showView(view);
    // Renders synchronously, so the first item has surely been painted before the next check. The
    // second begins at x = 480, just beyond the viewport.
    view.grab();
    QCOMPARE(view.image(0).size(), QSize(48, 27));
    // Only what was painted is decoded.
    QVERIFY(view.image(1).isNull());
}

void tst_FlipView::keepAspectSizes_data()
{
    // Keeping the aspect fixes the side across the flipping direction and derives the other.
    // Horizontal, height 270: 1000 x 500 gives 1000 * 270 / 500 = 540 and 500 x 1000 gives 135.
    // Vertical, width 480: 1000 x 500 gives 240, and 333 x 1000 gives 1441.4, cut to 1441. An
    // unreadable file counts as square, hence 270 x 270.
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QString>("source");   // "image", "path" or "unreadable"
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("hint");

    QTest::newRow("wide image") << false << "image" << QSize(1000, 500) << QSize(540, 270);
    QTest::newRow("wide file") << false << "path" << QSize(1000, 500) << QSize(540, 270);
    QTest::newRow("tall image") << false << "image" << QSize(500, 1000) << QSize(135, 270);
    QTest::newRow("same shape") << false << "path" << QSize(1920, 1080) << QSize(480, 270);
    QTest::newRow("unreadable counts as 1 x 1") << false << "unreadable" << QSize() << QSize(270, 270);
    QTest::newRow("vertical, wide") << true << "image" << QSize(1000, 500) << QSize(480, 240);
    QTest::newRow("vertical, tall file") << true << "path" << QSize(333, 1000) << QSize(480, 1441);
}

void tst_FlipView::keepAspectSizes()
{
    QFETCH(bool, vertical);
    QFETCH(QString, source);
    QFETCH(QSize, image);
    QFETCH(QSize, hint);

    Files files;
    FlipView view(vertical ? Qt::Vertical : Qt::Horizontal);
    if (source == "image")
        view.addImage(solid(image));
    else if (source == "path")
        view.addImage(files.png(image));
    else
        view.addImage(files.empty());

    // Set after the image was added, so this also checks that existing items are resized when the
    // mode changes.
    view.setAspectRatioMode(Qt::KeepAspectRatio);
    QCOMPARE(view.item(0)->sizeHint(), hint);
    // Sizing read the header only: nothing was decoded.
    if (source == "path")
        QVERIFY(view.image(0).isNull());

    // The other two modes fit or cut the picture inside the item, so the hint returns to the plain
    // item size.
    view.setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    QCOMPARE(view.item(0)->sizeHint(), QSize(480, 270));
    view.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QCOMPARE(view.item(0)->sizeHint(), QSize(480, 270));
}

void tst_FlipView::sizeAndModeChanges()
{
    FlipView view;
    view.addImages(QList<QImage>{solid(QSize(100, 50)), solid(QSize(50, 50))});
    view.setItemSize(QSize(200, 100));
    QCOMPARE(view.item(1)->sizeHint(), QSize(200, 100));
    // The minimum size is set at construction and doesn't follow the item size.
    QCOMPARE(view.minimumSize(), QSize(480, 270));

    // The stored value changes nothing, not even what was changed behind its back.
    view.item(0)->setSizeHint(QSize(1, 1));
    view.setItemSize(QSize(200, 100));
    view.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QCOMPARE(view.item(0)->sizeHint(), QSize(1, 1));

    // A real change recalculates the hints: at height 100 the 100 x 50 image becomes 200 x 100,
    // which replaces the planted 1 x 1, and the 50 x 50 image becomes 100 x 100.
    view.setProperty("aspectRatioMode", QVariant::fromValue(Qt::KeepAspectRatio));
    QCOMPARE(view.getAspectRatioMode(), Qt::KeepAspectRatio);
    QCOMPARE(view.item(0)->sizeHint(), QSize(200, 100));
    QCOMPARE(view.item(1)->sizeHint(), QSize(100, 100));
}

void tst_FlipView::flipTargets_data()
{
    // Spacing lies on both sides of each item, so item i starts at spacing + i * (480 + 2 *
    // spacing). With spacing 5, item 2 is at 5 + 2 * 490 = 985 and item 0 at 5, not 0. Vertical
    // steps are 270.
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<int>>("flips");
    QTest::addColumn<int>("value");
    QTest::newRow("third image") << false << 0 << QList<int>{2} << 960;
    QTest::newRow("with spacing") << false << 5 << QList<int>{2} << 985;
    QTest::newRow("back to the first, spaced") << false << 5 << QList<int>{2, 0} << 5;
    QTest::newRow("vertical") << true << 0 << QList<int>{1} << 270;
}

void tst_FlipView::flipTargets()
{
    QFETCH(bool, vertical);
    QFETCH(int, spacing);
    QFETCH(QList<int>, flips);
    QFETCH(int, value);

    FlipView view(vertical ? Qt::Vertical : Qt::Horizontal);
    view.setSpacing(spacing);
    view.addImages(QList<QImage>{solid(QSize(48, 27)), solid(QSize(48, 27)), solid(QSize(48, 27))});
    showView(view);
    // The list lays out its items with a delay; until the range reaches the target, a scroll would
    // stop short of it.
    QTRY_VERIFY(view.scrollBar->maximum() >= value);
    QSignalSpy changed(&view, &FlipView::currentIndexChanged);
    for (int index : flips)
        view.setCurrentIndex(index);
    QCOMPARE(emitted(changed), flips);
    QCOMPARE(view.currentIndex(), flips.last());
    QTRY_COMPARE_WITH_TIMEOUT(view.scrollBar->value(), value, 5000);
}

void tst_FlipView::flipsIgnored_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("the current") << 1;
    QTest::newRow("minus one") << -1;
    QTest::newRow("count") << 3;
}

void tst_FlipView::flipsIgnored()
{
    QFETCH(int, index);
    FlipView view;
    view.addImages(QList<QImage>{solid(QSize(4, 4)), solid(QSize(4, 4)), solid(QSize(4, 4))});
    view.scrollToIndex(1);
    // With the pointer marked as over the view, an accepted flip to the middle or an end would
    // start a fade, so stopped animations prove that the index was ignored.
    view.isHover = true;
    QSignalSpy changed(&view, &FlipView::currentIndexChanged);
    view.setCurrentIndex(index);
    // For the row with the current index another one out of range, 7, is used instead, so
    // scrollToIndex is tested here just with indexes outside the list.
    view.scrollToIndex(index == 1 ? 7 : index);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(view.currentIndex(), 1);
    QCOMPARE(view.preButton->opacityAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(view.nextButton->opacityAni->state(), QAbstractAnimation::Stopped);
}

void tst_FlipView::fadesOnFlips_data()
{
    // A button with no image left on its side fades out whether or not the pointer is over the
    // view. A button that has one fades in just while the pointer is over, and is otherwise left
    // alone, which the table writes as -1.
    QTest::addColumn<bool>("hover");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("previous");   // fading to 1 or 0; -1: not fading
    QTest::addColumn<int>("next");
    QTest::newRow("to the last, pointer over") << true << 0 << 2 << 1 << 0;
    QTest::newRow("to the first, pointer over") << true << 2 << 0 << 0 << 1;
    QTest::newRow("to the middle, pointer over") << true << 0 << 1 << 1 << 1;
    QTest::newRow("to the last, pointer away") << false << 0 << 2 << -1 << 0;
    QTest::newRow("to the first, pointer away") << false << 2 << 0 << 0 << -1;
}

void tst_FlipView::fadesOnFlips()
{
    QFETCH(bool, hover);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, previous);
    QFETCH(int, next);
    FlipView view;
    view.addImages(QList<QImage>{solid(QSize(4, 4)), solid(QSize(4, 4)), solid(QSize(4, 4))});
    // Sets the start position without starting a fade; the rows that expect a stopped animation
    // depend on that. The hover flag is set afterwards, so the flip below is the one action under
    // test.
    view.scrollToIndex(from);
    view.isHover = hover;
    view.setCurrentIndex(to);
    QCOMPARE(previous < 0 ? view.preButton->opacityAni->state() == QAbstractAnimation::Stopped
                          : fading(view.preButton, previous),
             true);
    QCOMPARE(next < 0 ? view.nextButton->opacityAni->state() == QAbstractAnimation::Stopped
                      : fading(view.nextButton, next),
             true);
}

void tst_FlipView::enterAndLeave_data()
{
    // Entering fades in a button just where there is an image on its side, so a single image or an
    // empty view shows neither.
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::newRow("first of three") << 3 << 0 << false << true;
    QTest::newRow("middle of three") << 3 << 1 << true << true;
    QTest::newRow("last of three") << 3 << 2 << true << false;
    QTest::newRow("single image") << 1 << 0 << false << false;
    QTest::newRow("empty") << 0 << -1 << false << false;
}

void tst_FlipView::enterAndLeave()
{
    QFETCH(int, images);
    QFETCH(int, current);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    FlipView view;
    for (int i = 0; i < images; ++i)
        view.addImage(solid(QSize(4, 4)));
    // In the empty row this passes -1, which has to be harmless.
    view.scrollToIndex(current);

    navprobe::enter(&view);
    QVERIFY(view.isHover);
    QCOMPARE(fading(view.preButton, 1), previous);
    QCOMPARE(fading(view.nextButton, 1), next);
    // Where no next image exists the opacity is already 0 and this returns at once. In the row for
    // the last image the pointer therefore leaves while the previous button may still be fading
    // in.
    QTRY_COMPARE_WITH_TIMEOUT(view.nextButton->getOpacity(), next ? 1.0 : 0.0, 5000);

    navprobe::leave(&view);
    QVERIFY(!view.isHover);
    // Leaving starts a fade to 0 on both buttons, even on one that was never shown, so the
    // animation runs in each row.
    QVERIFY(fading(view.preButton, 0));
    QVERIFY(fading(view.nextButton, 0));
    QTRY_VERIFY_WITH_TIMEOUT(view.nextButton->isTransparent() && view.preButton->isTransparent(), 5000);
}

void tst_FlipView::buttonPlacement_data()
{
    // Buttons keep 2 pixels from the edge and are centred across it. For 480 x 270 the next button
    // is at x = 480 - 16 - 2 = 462 and y = (270 - 38) / 2 = 116; height 271 gives 116.5, cut to
    // 116. Vertical swaps the axes: x = (480 - 38) / 2 = 221 and y = 270 - 16 - 2 = 252.
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("previous");
    QTest::addColumn<QPoint>("next");
    QTest::newRow("horizontal") << false << QSize(480, 270) << QPoint(2, 116) << QPoint(462, 116);
    QTest::newRow("horizontal, odd height") << false << QSize(480, 271) << QPoint(2, 116) << QPoint(462, 116);
    QTest::newRow("vertical") << true << QSize(480, 270) << QPoint(221, 2) << QPoint(221, 252);
    QTest::newRow("wider") << false << QSize(600, 300) << QPoint(2, 131) << QPoint(582, 131);
}

void tst_FlipView::buttonPlacement()
{
    QFETCH(bool, vertical);
    QFETCH(QSize, size);
    QFETCH(QPoint, previous);
    QFETCH(QPoint, next);
    FlipView view(vertical ? Qt::Vertical : Qt::Horizontal);
    view.resize(size);
    // A hidden widget gets its resize event when it is shown, so the positions are read after
    // that.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.preButton->pos(), previous);
    QCOMPARE(view.nextButton->pos(), next);
}

void tst_FlipView::wheelFlips_data()
{
    // Just the sign of the vertical part counts: below zero means next, anything else previous. A
    // purely horizontal step has y = 0 and so goes back, whichever way it points.
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("start");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("current");
    QTest::newRow("towards the user: next") << false << 0 << QPoint(0, -120) << 1;
    QTest::newRow("away: previous") << false << 1 << QPoint(0, 120) << 0;
    QTest::newRow("no vertical part: previous") << false << 1 << QPoint(-120, 0) << 0;
    QTest::newRow("previous at the first") << false << 0 << QPoint(0, 120) << 0;
    QTest::newRow("vertical view, next") << true << 0 << QPoint(0, -120) << 1;
}

void tst_FlipView::wheelFlips()
{
    QFETCH(bool, vertical);
    QFETCH(int, start);
    QFETCH(QPoint, delta);
    QFETCH(int, current);
    FlipView view(vertical ? Qt::Vertical : Qt::Horizontal);
    view.addImages(QList<QImage>{solid(QSize(4, 4)), solid(QSize(4, 4)), solid(QSize(4, 4))});
    view.scrollToIndex(start);
    // Sent to the viewport, where a list receives real wheel input. The event must be accepted
    // even at the first image, where nothing flips; otherwise it would go on to a parent widget
    // and scroll that.
    QVERIFY(wheel(view.viewport(), delta));
    QCOMPARE(view.currentIndex(), current);
}

void tst_FlipView::wheelDuringScroll()
{
    FlipView view;
    view.addImages(QList<QImage>{solid(QSize(4, 4)), solid(QSize(4, 4)), solid(QSize(4, 4))});
    showView(view);
    // Three items of 480 less one visible give 960. Waiting for the range matters, because without
    // it the flip would have nothing to animate and the second step would not meet a running
    // scroll.
    QTRY_COMPARE(view.scrollBar->maximum(), 960);
    QSignalSpy changed(&view, &FlipView::currentIndexChanged);

    QVERIFY(wheel(view.viewport(), QPoint(0, -120)));
    QCOMPARE(view.scrollBar->ani->state(), QAbstractAnimation::Running);
    // Accepted but without effect while the scroll runs, so a quick series of steps doesn't skip
    // images. Direct calls to setCurrentIndex are not held back this way, as flipTargets shows.
    QVERIFY(wheel(view.viewport(), QPoint(0, -120)));   // swallowed
    QCOMPARE(view.currentIndex(), 1);
    // Once the first scroll has arrived at 1 * 480, the next step counts again and leads to index
    // 2.
    QTRY_COMPARE_WITH_TIMEOUT(view.scrollBar->value(), 480, 5000);
    QVERIFY(wheel(view.viewport(), QPoint(0, -120)));
    QCOMPARE(emitted(changed), (QList<int>{1, 2}));
}

void tst_FlipView::showJumps()
{
    FlipView view;
    for (int i = 0; i < 5; ++i)
        view.addImage(solid(QSize(16, 9)));
    // The index changes at once, while the scroll position has to be caught up with when the view
    // is shown.
    view.setCurrentIndex(3);   // while hidden there is no range yet
    QCOMPARE(view.currentIndex(), 3);

    showView(view);
    // Showing goes straight to 3 * 480 = 1440, and both the view's own bar and the native one have
    // to agree on it.
    QCOMPARE(view.scrollBar->value(), 1440);
    QCOMPARE(view.horizontalScrollBar()->value(), 1440);
    QCOMPARE(view.scrollBar->ani->state(), QAbstractAnimation::Stopped);
    // The jump must leave the normal duration in place, or later flips would jump too; the flip to
    // index 4 below checks that it is animated over 500 ms.
    QCOMPARE(view.scrollBar->duration, 500);

    view.setCurrentIndex(4);
    QCOMPARE(view.scrollBar->ani->state(), QAbstractAnimation::Running);
    QCOMPARE(view.scrollBar->ani->duration(), 500);
    QTRY_COMPARE_WITH_TIMEOUT(view.scrollBar->value(), 1920, 5000);
}

// Supplies main with a QApplication, which widgets need. The moc file has to be included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_FlipView)
#include "tst_flip_view.moc"
