#include "toolkit/components/widgets/acrylic_label.h"

#include <QBrush>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include <atomic>
#include <exception>

#include "toolkit/common/screen.h"

namespace lumetta {

namespace {

std::atomic_bool &forcedUnavailable()
{
    static std::atomic_bool forced{false};
    return forced;
}

// The picture as given: what the blur answers when it cannot blur.
QImage copiedImage(const BlurSource &source)
{
    if (const auto *path = std::get_if<QString>(&source))
        return QImage(*path);
    if (const auto *pixmap = std::get_if<QPixmap>(&source))
        return pixmap->toImage();
    return std::get<QImage>(source);
}

} // namespace

bool isAcrylicAvailable()
{
    return isImageUtilsAvailable() && !forcedUnavailable();
}

bool checkAcrylicAvailability()
{
    const bool available = isAcrylicAvailable();
    if (!available) {
        static std::atomic_bool warned{false};
        if (!warned.exchange(true))
            qWarning("Acrylic is not supported by the toolkit as installed: its blur is missing. Install the "
                     "toolkit in its complete form, with the optional image-processing components, to enable it.");
    }
    return available;
}

void setAcrylicUnavailableForTest(bool unavailable)
{
    forcedUnavailable() = unavailable;
}

QPixmap gaussianAcrylicBlur(const BlurSource &image, int blurRadius, double brightFactor,
                            const std::optional<QSize> &blurPicSize)
{
    if (isAcrylicAvailable())
        return gaussianBlur(image, blurRadius, brightFactor, blurPicSize);
    if (const auto *pixmap = std::get_if<QPixmap>(&image))
        return pixmap->copy();
    return QPixmap::fromImage(copiedImage(image));
}

QImage gaussianAcrylicBlurImage(const BlurSource &image, int blurRadius, double brightFactor,
                                const std::optional<QSize> &blurPicSize)
{
    if (isAcrylicAvailable())
        return gaussianBlurImage(image, blurRadius, brightFactor, blurPicSize);
    return copiedImage(image);
}

QImage acrylicTextureImage(const QColor &luminosityColor, const QColor &tintColor, double noiseOpacity,
                           const QImage &noiseImage)
{
    QImage texture(kAcrylicTextureSize, kAcrylicTextureSize, QImage::Format_ARGB32_Premultiplied);
    texture.fill(luminosityColor);
    QPainter painter(&texture);
    painter.fillRect(texture.rect(), tintColor);
    painter.setOpacity(noiseOpacity);
    painter.drawImage(texture.rect(), noiseImage);
    painter.end();
    return texture;
}

// ---------------------------------------------------------------- AcrylicBrush

AcrylicBrush::AcrylicBrush(QWidget *device, int blurRadius, const QColor &tintColor, const QColor &luminosityColor,
                           double noiseOpacity)
    : device(device),
      blurRadius(blurRadius),
      tintColor(tintColor),
      luminosityColor(luminosityColor),
      noiseOpacity(noiseOpacity),
      noiseImage(kAcrylicNoisePath)
{
}

void AcrylicBrush::update()
{
    if (device)
        device->update();
}

void AcrylicBrush::setBlurRadius(int radius)
{
    if (radius == blurRadius)
        return;
    blurRadius = radius;
    setImage(originalImage);
}

void AcrylicBrush::setTintColor(const QColor &color)
{
    tintColor = color;
    update();
}

void AcrylicBrush::setLuminosityColor(const QColor &color)
{
    luminosityColor = color;
    update();
}

bool AcrylicBrush::isAvailable() const
{
    return isAcrylicAvailable();
}

void AcrylicBrush::grabImage(const QRect &rect)
{
    QScreen *screen = getCurrentScreen();
    if (!screen) {
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (screens.isEmpty())
            return;
        screen = screens.first();
    }
    const QRect geometry = screen->geometry();
    const int x = rect.x() - geometry.x();
    const int y = rect.y() - geometry.y();
    setImage(screen->grabWindow(0, x, y, rect.width(), rect.height()));
}

void AcrylicBrush::setImage(const QString &image)
{
    setImage(QPixmap(image));
}

void AcrylicBrush::setImage(const QImage &image)
{
    setImage(QPixmap::fromImage(image));
}

void AcrylicBrush::setImage(const QPixmap &pixmap)
{
    originalImage = pixmap;
    if (!pixmap.isNull()) {
        checkAcrylicAvailability();
        // A grab at pixel ratio d is blurred at its logical size: the radius
        // counts logical pixels and a scaled screen costs no more to blur.
        const QSize logical = pixmap.deviceIndependentSize().toSize();
        image = gaussianAcrylicBlur(pixmap, blurRadius, 1, logical.isEmpty() ? std::nullopt : std::optional(logical));
    }
    update();
}

void AcrylicBrush::setClipPath(const QPainterPath &path)
{
    clipPath = path;
    update();
}

QImage AcrylicBrush::textureImage() const
{
    return acrylicTextureImage(luminosityColor, tintColor, noiseOpacity, noiseImage);
}

void AcrylicBrush::paint(QPainter *painter)
{
    if (!device)
        return;
    QPainter own;
    if (painter) {
        painter->save();
        painter->resetTransform();
        painter->setOpacity(1);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setRenderHints(painter->renderHints(), false);
        painter->setClipping(false);
    } else {
        own.begin(device);
        painter = &own;
    }
    painter->setRenderHint(QPainter::Antialiasing);

    if (!clipPath.isEmpty())
        painter->setClipPath(clipPath);
    if (!image.isNull())
        painter->drawPixmap(0, 0, image.scaled(device->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    painter->fillRect(device->rect(), QBrush(textureImage()));

    if (own.isActive())
        own.end();
    else
        painter->restore();
}

} // namespace lumetta

// ---------------------------------------------------------------- BlurCoverThread

BlurCoverThread::BlurCoverThread(QObject *parent) : QThread(parent)
{
    // Pixmaps are made on the GUI thread, where this object lives.
    connect(this, &BlurCoverThread::_imageReady, this,
            [this](const QImage &image) { emit blurFinished(QPixmap::fromImage(image)); });
}

BlurCoverThread::~BlurCoverThread()
{
    {
        QMutexLocker locker(&m_mutex);
        m_stopping = true;
        m_pending = false;
    }
    wait();
}

void BlurCoverThread::blur(const QString &imagePath, int blurRadius, const std::optional<QSize> &maxSize)
{
    {
        QMutexLocker locker(&m_mutex);
        m_imagePath = imagePath;
        m_blurRadius = blurRadius;
        if (maxSize)
            m_maxSize = maxSize;
        if (m_running) {
            m_pending = true;
            return;
        }
        m_running = true;
    }
    // The last run may have returned without the thread having finished yet.
    wait();
    start();
}

QString BlurCoverThread::imagePath() const
{
    QMutexLocker locker(&m_mutex);
    return m_imagePath;
}

int BlurCoverThread::blurRadius() const
{
    QMutexLocker locker(&m_mutex);
    return m_blurRadius;
}

std::optional<QSize> BlurCoverThread::maxSize() const
{
    QMutexLocker locker(&m_mutex);
    return m_maxSize;
}

void BlurCoverThread::run()
{
    forever {
        QString path;
        int radius;
        std::optional<QSize> bound;
        {
            QMutexLocker locker(&m_mutex);
            path = m_imagePath;
            radius = m_blurRadius;
            bound = m_maxSize;
            m_pending = false;
        }
        if (!path.isEmpty()) {
            QImage image;
            try {
                image = lumetta::gaussianAcrylicBlurImage(path, radius, lumetta::kBlurCoverBrightFactor, bound);
            } catch (const std::exception &) {
                // An unreadable file delivers a null picture.
            }
            QMutexLocker locker(&m_mutex);
            // A newer request replaces this result before anyone sees it.
            if (!m_pending && !m_stopping)
                emit _imageReady(image, QPrivateSignal());
        }
        QMutexLocker locker(&m_mutex);
        if (!m_pending || m_stopping) {
            m_running = false;
            return;
        }
    }
}

// ---------------------------------------------------------------- AcrylicTextureLabel

AcrylicTextureLabel::AcrylicTextureLabel(const QColor &tintColor, const QColor &luminosityColor, double noiseOpacity,
                                         QWidget *parent)
    : QLabel(parent),
      tintColor(tintColor),
      luminosityColor(luminosityColor),
      noiseOpacity(noiseOpacity),
      noiseImage(lumetta::kAcrylicNoisePath)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void AcrylicTextureLabel::setTintColor(const QColor &color)
{
    tintColor = color;
    update();
}

void AcrylicTextureLabel::paintEvent(QPaintEvent *)
{
    const QImage texture = lumetta::acrylicTextureImage(luminosityColor, tintColor, noiseOpacity, noiseImage);
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(texture));
}

// ---------------------------------------------------------------- AcrylicLabel

AcrylicLabel::AcrylicLabel(int blurRadius, const QColor &tintColor, const QColor &luminosityColor,
                           const std::optional<QSize> &maxBlurSize, QWidget *parent)
    : QLabel(parent), blurRadius(blurRadius), maxBlurSize(maxBlurSize)
{
    lumetta::checkAcrylicAvailability();
    acrylicTextureLabel = new AcrylicTextureLabel(tintColor, luminosityColor, lumetta::kAcrylicNoiseOpacity, this);
    blurThread = new BlurCoverThread(this);
    connect(blurThread, &BlurCoverThread::blurFinished, this, &AcrylicLabel::_onBlurFinished);
}

AcrylicLabel::~AcrylicLabel()
{
    // A running thread object must not be destroyed: wait for its run here,
    // before the children go.
    delete blurThread;
}

void AcrylicLabel::_onBlurFinished(const QPixmap &pixmap)
{
    blurPixmap = pixmap;
    setPixmap(pixmap);
    adjustSize();
}

void AcrylicLabel::setImage(const QString &path)
{
    imagePath = path;
    blurThread->blur(path, blurRadius, maxBlurSize);
}

void AcrylicLabel::setTintColor(const QColor &color)
{
    acrylicTextureLabel->setTintColor(color);
}

void AcrylicLabel::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    acrylicTextureLabel->resize(size());
    if (!blurPixmap.isNull() && blurPixmap.size() != size())
        setPixmap(blurPixmap.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
}
