// Times the opening of an acrylic menu of 8 rows (screen grab, blur, first
// paint of the list) and the brush alone on a 320 x 900 grab, at scale 1 and 2.
// Goal: the menu opens in under 20 ms.
// Usage: bench_acrylic_menu [scale]   (runs itself once per scale without one)
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "toolkit/components/material/acrylic_menu.h"

#include "bench_timing.h"

namespace {

// Something other than a flat colour to grab.
class Backdrop : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (int i = 0; i * 30 < width(); ++i)
            painter.fillRect(i * 30, 0, 30, height(), QColor::fromHsv(i * 37 % 360, 200, 220));
    }
};

using bench::Timing;

QByteArray label(const char *what, double scale)
{
    return QByteArray("scale ") + QByteArray::number(scale, 'f', 0) + ", " + what;
}

int runAtScale()
{
    const double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    Backdrop backdrop;
    backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    backdrop.show();
    QCoreApplication::processEvents();
    QCursor::setPos(200, 200);

    AcrylicMenu menu;
    std::vector<std::unique_ptr<QAction>> actions;
    for (int i = 0; i < 8; ++i) {
        actions.push_back(std::make_unique<QAction>(QStringLiteral("Menu row number %1").arg(i + 1)));
        menu.addAction(actions.back().get());
    }

    constexpr int runs = 20;
    Timing opening;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        menu.exec(QPoint(200, 150), true, lumetta::MenuAnimationType::NONE);
        menu.view->repaint();
        opening.add(timer.nsecsElapsed());
        menu.hide();
        QCoreApplication::processEvents();
    }
    opening.print(label("menu opening, 8 rows", scale).constData());

    QWidget device;
    device.resize(320, 900);
    lumetta::AcrylicBrush brush(&device, lumetta::kAcrylicMenuBlurRadius);
    Timing grab;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        brush.grabImage(QRect(40, 0, 320, 900));
        grab.add(timer.nsecsElapsed());
    }
    grab.print(label("brush grab and blur, 320 x 900", scale).constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        // One child per scale: the factor is read when the application starts.
        int status = 0;
        for (const char *scale : {"1", "2"})
            status |= QProcess::execute(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(scale)});
        return status;
    }
    qputenv("QT_SCALE_FACTOR", argv[1]);
    // The offscreen platform's notes on raising and grabbing are noise here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtWarningMsg && type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runAtScale();
}
