#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThread>

#include <optional>

#include "toolkit/common/image_utils.h"

class QPainter;

namespace lumetta {

inline const QString kAcrylicNoisePath = QStringLiteral(":/lumetta/images/acrylic/noise.png");
constexpr int kAcrylicTextureSize = 64;
constexpr QColor kAcrylicTintColor{242, 242, 242, 150};
constexpr QColor kAcrylicLuminosityColor{255, 255, 255, 10};
constexpr double kAcrylicNoiseOpacity = 0.03;
// The blur thread darkens what it delivers to 85 %.
constexpr double kBlurCoverBrightFactor = 0.85;
constexpr QSize kBlurCoverMaxSize{450, 450};

// Whether the module's blur really blurs: the image utilities' blur when it
// is built in; otherwise the copying fallback. The same for every caller.
bool isAcrylicAvailable();
// Answers isAcrylicAvailable(); when it is false, warns on the standard error
// stream, the first time in the process only.
bool checkAcrylicAvailability();

// For tests: pretends the blur is missing (true) or restores the build's own
// answer (false). The warning still appears only once per process.
void setAcrylicUnavailableForTest(bool unavailable);

// The blur the acrylic classes call: the image utilities' one when available,
// else the fallback that answers the picture unchanged (a path loaded, null
// when unreadable; a pixmap copied). Throws, like the image utilities' blur,
// for an unreadable source only when it really blurs.
QPixmap gaussianAcrylicBlur(const BlurSource &image, int blurRadius = GAUSSIAN_BLUR_RADIUS, double brightFactor = 1,
                            const std::optional<QSize> &blurPicSize = std::nullopt);
// The same without pixmaps, for worker threads.
QImage gaussianAcrylicBlurImage(const BlurSource &image, int blurRadius = GAUSSIAN_BLUR_RADIUS,
                                double brightFactor = 1, const std::optional<QSize> &blurPicSize = std::nullopt);

// A 64 x 64 tile: the luminosity colour, the tint over it, the noise over that.
QImage acrylicTextureImage(const QColor &luminosityColor, const QColor &tintColor, double noiseOpacity,
                           const QImage &noiseImage);

// Paints acrylic on one widget: the screen region it covers (blurred), scaled
// to cover it, under a tiled texture of luminosity, tint and noise, inside an
// optional clip path. Held by its widget; it does not own the device.
class AcrylicBrush
{
public:
    AcrylicBrush(QWidget *device, int blurRadius, const QColor &tintColor = kAcrylicTintColor,
                 const QColor &luminosityColor = kAcrylicLuminosityColor, double noiseOpacity = kAcrylicNoiseOpacity);

    // A new radius blurs the kept picture again; the same one does nothing.
    void setBlurRadius(int radius);
    void setTintColor(const QColor &color);
    void setLuminosityColor(const QColor &color);
    bool isAvailable() const;

    // rect is in global coordinates; the screen is the one under the cursor.
    void grabImage(const QRect &rect);
    // A path (file or resource), an image or a pixmap. A null one empties
    // originalImage and keeps the painted image.
    void setImage(const QString &image);
    void setImage(const QImage &image);
    void setImage(const QPixmap &image);
    void setClipPath(const QPainterPath &path);

    QImage textureImage() const;
    // Without a painter it opens its own on the device; with one it draws
    // through it (state saved and restored), for paint handlers that go on
    // painting afterwards: a second painter on the same widget must not end
    // before the first is done with it.
    void paint(QPainter *painter = nullptr);

    // Written directly (tint, luminosity, clip path) they show at the next paint.
    QPointer<QWidget> device;
    int blurRadius;
    QColor tintColor;
    QColor luminosityColor;
    double noiseOpacity;
    QImage noiseImage;
    QPixmap originalImage;
    QPixmap image;
    QPainterPath clipPath;

private:
    void update();
};

} // namespace lumetta

// Loads and blurs one picture file away from the GUI thread. A request made
// while a run is going is run right after it; only the newest result is
// delivered. blurFinished is emitted on the GUI thread.
class BlurCoverThread : public QThread
{
    Q_OBJECT
public:
    explicit BlurCoverThread(QObject *parent = nullptr);
    // Waits for a run in progress; a waiting request is dropped.
    ~BlurCoverThread() override;

    // A bound of nothing keeps the one stored before.
    void blur(const QString &imagePath, int blurRadius = 6,
              const std::optional<QSize> &maxSize = lumetta::kBlurCoverMaxSize);

    // The request the next run reads.
    QString imagePath() const;
    int blurRadius() const;
    std::optional<QSize> maxSize() const;

signals:
    // The picture of the newest request; null when the file cannot be read.
    void blurFinished(const QPixmap &pixmap);

protected:
    void run() override;

signals:
    void _imageReady(const QImage &image, QPrivateSignal);

private:
    mutable QMutex m_mutex;
    QString m_imagePath;
    int m_blurRadius = 7;
    std::optional<QSize> m_maxSize;
    bool m_running = false;
    bool m_pending = false;
    bool m_stopping = false;
};

// Paints nothing but the tiled acrylic texture over what lies beneath it.
class AcrylicTextureLabel : public QLabel
{
    Q_OBJECT
public:
    AcrylicTextureLabel(const QColor &tintColor, const QColor &luminosityColor,
                        double noiseOpacity = lumetta::kAcrylicNoiseOpacity, QWidget *parent = nullptr);

    void setTintColor(const QColor &color);

    QColor tintColor;
    QColor luminosityColor;
    double noiseOpacity;
    QImage noiseImage;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A picture file shown blurred (loaded on a thread of its own) under an
// acrylic texture that always covers the label.
class AcrylicLabel : public QLabel
{
    Q_OBJECT
public:
    AcrylicLabel(int blurRadius, const QColor &tintColor,
                 const QColor &luminosityColor = QColor(255, 255, 255, 0),
                 const std::optional<QSize> &maxBlurSize = std::nullopt, QWidget *parent = nullptr);
    ~AcrylicLabel() override;

    // Answers at once; the picture shows when its blur has finished.
    void setImage(const QString &imagePath);
    void setTintColor(const QColor &color);

    QString imagePath;
    QPixmap blurPixmap;
    int blurRadius;
    std::optional<QSize> maxBlurSize;
    AcrylicTextureLabel *acrylicTextureLabel;
    BlurCoverThread *blurThread;

protected:
    void resizeEvent(QResizeEvent *e) override;

private slots:
    void _onBlurFinished(const QPixmap &blurPixmap);
};
