/*
 * Checks the thread that loads, shrinks and blurs a picture, the label that shows the result, and
 * the tinted texture laid over it. setImage hands a path to the label's thread, whose blurFinished
 * brings the picture back to be stored in blurPixmap and shown. That result arrives through the
 * event loop, so the tests wait on a spy or call settle before they look. The pictures are written
 * to one temporary directory that lasts as long as the test object.
 */
#include "acrylic_probe.h"

#include "toolkit/components/widgets/acrylic_label.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>

using lumetta::kBlurCoverMaxSize;

Q_DECLARE_METATYPE(std::optional<QSize>)

namespace {

// Returns the path of the saved picture, or an empty string if saving fails. RGB32 carries no
// alpha, so the pictures are opaque.
QString writePicture(const QTemporaryDir &dir, const QString &name, const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

// Lets the thread finish and its queued result arrive.
bool settle(BlurCoverThread *thread)
{
    // Events are processed once more after the run has ended, because a result posted just before
    // the end could still be queued. Returns false if the thread is still running after 10 s.
    const bool done = QTest::qWaitFor([thread] { return !thread->isRunning(); }, 10000);
    QCoreApplication::processEvents();
    return done;
}

} // namespace

class tst_AcrylicLabel : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes QTest skip the test functions, so none of them works with a directory
    // that could not be made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void threadRequestFields_data();
    void threadRequestFields();
    void emptyPathEmitsNothing();
    void unreadableFileGivesNullPicture();
    void blursWithinBound_data();
    void blursWithinBound();
    void resizeScalesPicture();
    void lastRequestWins();
    void deletedWhileRunning();
    void textureLabelPaintsTint();

private:
    QTemporaryDir m_dir;
};

void tst_AcrylicLabel::threadRequestFields_data()
{
    QTest::addColumn<bool>("passBound");
    QTest::addColumn<std::optional<QSize>>("second");
    QTest::addColumn<std::optional<QSize>>("expected");
    QTest::newRow("default bound") << false << std::optional<QSize>() << std::optional<QSize>(kBlurCoverMaxSize);
    QTest::newRow("nothing keeps the stored bound")
        << true << std::optional<QSize>() << std::optional<QSize>(QSize(100, 80));
    QTest::newRow("a new bound replaces it")
        << true << std::optional<QSize>(QSize(30, 30)) << std::optional<QSize>(QSize(30, 30));
}

// A new thread holds radius 7 and no bound, but blur called with a path alone stores 6 and
// kBlurCoverMaxSize. Passing nothing as the bound keeps the stored one: (100, 80) followed by
// nothing stays (100, 80), while the radius still changes from 3 to 4.
void tst_AcrylicLabel::threadRequestFields()
{
    QFETCH(bool, passBound);
    QFETCH(std::optional<QSize>, second);
    QFETCH(std::optional<QSize>, expected);
    BlurCoverThread thread;
    QCOMPARE(thread.blurRadius(), 7);
    QVERIFY(!thread.maxSize());
    if (passBound) {
        thread.blur(QString(), 3, QSize(100, 80));
        // The first run ends before the second request is made, so the two cannot overlap and the
        // stored bound is known.
        QVERIFY(settle(&thread));
        thread.blur(QString(), 4, second);
    } else {
        thread.blur(QString());
    }
    QVERIFY(settle(&thread));
    QCOMPARE(thread.maxSize(), expected);
    QCOMPARE(thread.blurRadius(), passBound ? 4 : 6);
}

void tst_AcrylicLabel::emptyPathEmitsNothing()
{
    BlurCoverThread thread;
    QSignalSpy spy(&thread, &BlurCoverThread::blurFinished);
    thread.blur(QString());
    // No signal is expected, so the end of the run is awaited; waiting on the spy would always use
    // up its timeout.
    QVERIFY(settle(&thread));
    QCOMPARE(spy.count(), 0);
}

void tst_AcrylicLabel::unreadableFileGivesNullPicture()
{
    AcrylicLabel label(5, QColor(255, 255, 255, 100));
    // The label gets a picture first, so that the null result can be seen to replace it. Unlike an
    // empty path, a path that cannot be read does emit blurFinished.
    label.blurPixmap = QPixmap(4, 4);
    QSignalSpy spy(label.blurThread, &BlurCoverThread::blurFinished);
    label.setImage(m_dir.filePath("missing.png"));
    QVERIFY(spy.wait(10000));
    QVERIFY(spy.at(0).at(0).value<QPixmap>().isNull());
    QVERIFY(label.blurPixmap.isNull());
    QVERIFY(label.pixmap().isNull());
}

void tst_AcrylicLabel::blursWithinBound_data()
{
    QTest::addColumn<std::optional<QSize>>("bound");
    QTest::addColumn<QSize>("delivered");
    // The aspect ratio is kept: 1000 x 500 in a bound of 450 x 450 shrinks by 0.45 to 450 x 225.
    QTest::newRow("bound 450") << std::optional<QSize>(QSize(450, 450)) << QSize(450, 225);
    QTest::newRow("no bound") << std::optional<QSize>() << QSize(1000, 500);
}

// White darkened to 85 %, shrunk into the bound, shown at its own size.
void tst_AcrylicLabel::blursWithinBound()
{
    QFETCH(std::optional<QSize>, bound);
    QFETCH(QSize, delivered);
    const QString path = writePicture(m_dir, "white.png", QSize(1000, 500), Qt::white);
    QVERIFY(!path.isEmpty());
    QWidget host;
    auto *label = new AcrylicLabel(6, QColor(255, 255, 255, 100), QColor(255, 255, 255, 0), bound, &host);
    // Resize events reach shown widgets only.
    host.show();
    QSignalSpy spy(label->blurThread, &BlurCoverThread::blurFinished);
    label->setImage(path);
    QCOMPARE(label->imagePath, path);
    QVERIFY(spy.wait(10000));
    QCOMPARE(label->blurPixmap.size(), delivered);
    QCOMPARE(label->size(), delivered);
    const QColor centre = label->blurPixmap.toImage().pixelColor(delivered.width() / 2, delivered.height() / 2);
    // 255 * 0.85 = 216.75, cut to 216, with one step allowed either way. Blurring an evenly white
    // picture leaves its centre alone, so only the darkening shows; equal red and blue mean no
    // tint got into the picture.
    QVERIFY2(qAbs(centre.red() - 216) <= 1 && centre.red() == centre.blue(), qPrintable(centre.name()));
    QCOMPARE(label->acrylicTextureLabel->size(), delivered);
}

void tst_AcrylicLabel::resizeScalesPicture()
{
    const QString path = writePicture(m_dir, "wide.png", QSize(1000, 500), Qt::gray);
    QWidget host;
    auto *label = new AcrylicLabel(6, QColor(255, 255, 255, 100), QColor(255, 255, 255, 0), std::nullopt, &host);
    host.show();
    QSignalSpy spy(label->blurThread, &BlurCoverThread::blurFinished);
    label->setImage(path);
    QVERIFY(spy.wait(10000));
    label->resize(400, 400);
    // The picture covers the label instead of fitting into it: the height needs 400 / 500 = 0.8,
    // which makes 1000 x 500 into 800 x 400. blurPixmap keeps its full size, so a later resize can
    // start from it again.
    QCOMPARE(label->pixmap().size(), QSize(800, 400));
    QCOMPARE(label->blurPixmap.size(), QSize(1000, 500));
    QCOMPARE(label->acrylicTextureLabel->size(), QSize(400, 400));
}

// A request made while a run is going is run after it; the label ends with
// the newest picture.
void tst_AcrylicLabel::lastRequestWins()
{
    // The large picture with radius 40 keeps the first run busy while the second request comes,
    // and the different sizes tell the two results apart.
    const QString first = writePicture(m_dir, "first.png", QSize(3000, 2000), Qt::red);
    const QString second = writePicture(m_dir, "second.png", QSize(300, 200), Qt::green);
    QWidget host;
    auto *label = new AcrylicLabel(40, QColor(255, 255, 255, 100), QColor(255, 255, 255, 0), std::nullopt, &host);
    QSignalSpy spy(label->blurThread, &BlurCoverThread::blurFinished);
    // Set in the worker thread and read in the test's thread, hence atomic. The direct connection
    // matters too: the thread object lives in the test's thread, so an automatic connection would
    // queue the lambda there.
    std::atomic_bool started{false};
    connect(label->blurThread, &QThread::started, label->blurThread, [&started] { started = true; },
            Qt::DirectConnection);
    label->setImage(first);
    // The run has taken the first request (its first step) before the second comes.
    QTRY_VERIFY(started);
    label->setImage(second);
    QTRY_COMPARE_WITH_TIMEOUT(label->blurPixmap.size(), QSize(300, 200), 20000);
    // Only once the run has ended is the number of signals final.
    QVERIFY(settle(label->blurThread));
    QCOMPARE(label->blurPixmap.size(), QSize(300, 200));
    QCOMPARE(label->imagePath, second);
    // The replaced request's picture is never delivered, not even briefly.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QPixmap>().size(), QSize(300, 200));
}

void tst_AcrylicLabel::deletedWhileRunning()
{
    const QString big = writePicture(m_dir, "big.png", QSize(3000, 2000), Qt::blue);
    auto *label = new AcrylicLabel(40, QColor(255, 255, 255, 100));
    QPointer<BlurCoverThread> thread = label->blurThread;
    label->setImage(big);
    // The second call leaves a request waiting behind the running one, so the label is deleted
    // with both outstanding.
    label->setImage(big);
    QVERIFY(thread->isRunning());
    delete label;
    // The label's destructor has to end the run and delete the thread before it returns;
    // destroying a QThread that still runs aborts the program.
    QVERIFY(!thread);
    // A result already queued for the deleted label must do no harm when events are handled.
    QCoreApplication::processEvents();
}

void tst_AcrylicLabel::textureLabelPaintsTint()
{
    acrylic::Backdrop host(Qt::black);
    auto *texture = new AcrylicTextureLabel(QColor(0, 0, 255, 255), QColor(0, 0, 0, 0), 0, &host);
    texture->resize(100, 80);
    QCOMPARE(host.grab(QRect(0, 0, 100, 80)).toImage().pixelColor(70, 70), QColor(0, 0, 255));
    texture->setTintColor(QColor(255, 0, 0, 128));
    // Red at alpha 128 over black gives 255 * 128 / 255 = 128, so about (128, 0, 0). The blue is
    // gone: a new tint replaces the old one and does not mix with it.
    QVERIFY(acrylic::near(host.grab(QRect(0, 0, 100, 80)).toImage().pixelColor(70, 70), QColor(128, 0, 0)));
    QVERIFY(texture->testAttribute(Qt::WA_TranslucentBackground));
}

QTEST_MAIN(tst_AcrylicLabel)
#include "tst_acrylic_label.moc"
