/*
 * Implements the themed text labels, the picture labels and a link button. A text label is built
 * as a plain QLabel first; _init then applies the style sheet, asks the concrete class for its
 * font and writes the colour rules. An ImageLabel funnels its sources into one QImage, which
 * paintEvent scales and clips; a movie feeds that same member through frameChanged, so it has to
 * be detached before another picture goes in. The avatar reuses the member and falls back to its
 * text when it is null.
 */
#include "toolkit/components/widgets/label.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImageReader>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <stdexcept>

#include "toolkit/base/config.h"
#include "toolkit/base/exception_handler.h"
#include "toolkit/common/font.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/menu.h"

using namespace lumetta;

namespace {

QColor validColor(const QColor &color)
{
    if (!color.isValid())
        throw std::invalid_argument("not a colour");
    return color;
}

// The type selector also matches subclasses, so one rule serves the whole label family. HexArgb
// keeps the alpha channel: opaque black becomes SorvelLabelBase{color:#ff000000}.
QString labelColorQss(const QColor &color)
{
    return QStringLiteral("SorvelLabelBase{color:%1}").arg(color.name(QColor::HexArgb));
}

} // namespace

// ---------------------------------------------------------------- label base

SorvelLabelBase::SorvelLabelBase(QWidget *parent, DeferInit) : QLabel(parent) {}

// Has to run once the object has its final type: getFont is pure virtual in this base and could
// not be reached from the base constructor.
void SorvelLabelBase::_init()
{
    // Registered first, so that the custom texts below re-render the composed sheet.
    SorvelStyleSheet::LABEL.apply(this);
    QLabel::setFont(getFont());
    setTextColor();
    // The stored pair is passed on because the default arguments would put black and white back at
    // a theme change.
    connect(&qconfig(), &QConfig::themeChanged, this, [this] { setTextColor(_lightColor, _darkColor); });
    connect(this, &QWidget::customContextMenuRequested, this, &SorvelLabelBase::_onContextMenuRequested);
}

void SorvelLabelBase::setTextColor(const QColor &light, const QColor &dark)
{
    exceptionHandler()([this](const QColor &l, const QColor &d) {
        // Light is stored before dark is checked. With a valid light and an invalid dark the throw
        // falls between the two assignments, so setCustomStyleSheet is not reached.
        _lightColor = validColor(l);
        _darkColor = validColor(d);
        setCustomStyleSheet(this, labelColorQss(_lightColor), labelColorQss(_darkColor));
    })(light, dark);
}

void SorvelLabelBase::setPixelFontSize(int size)
{
    QFont f = font();
    f.setPixelSize(size);
    QLabel::setFont(f);
}

void SorvelLabelBase::setStrikeOut(bool isStrikeOut)
{
    QFont f = font();
    f.setStrikeOut(isStrikeOut);
    QLabel::setFont(f);
}

void SorvelLabelBase::setUnderline(bool isUnderline)
{
    QFont f = font();
    f.setUnderline(isUnderline);
    QLabel::setFont(f);
}

void SorvelLabelBase::_onContextMenuRequested(const QPoint &pos)
{
    execTransientMenu(new LabelContextMenu(this), mapToGlobal(pos));
}

QFont CaptionLabel::getFont() const { return lumetta::getFont(12); }
QFont BodyLabel::getFont() const { return lumetta::getFont(14); }
QFont StrongBodyLabel::getFont() const { return lumetta::getFont(14, QFont::DemiBold); }
QFont SubtitleLabel::getFont() const { return lumetta::getFont(20, QFont::DemiBold); }
QFont TitleLabel::getFont() const { return lumetta::getFont(28, QFont::DemiBold); }
QFont LargeTitleLabel::getFont() const { return lumetta::getFont(40, QFont::DemiBold); }
QFont DisplayLabel::getFont() const { return lumetta::getFont(68, QFont::DemiBold); }

// ---------------------------------------------------------------- image label

ImageLabel::ImageLabel(QWidget *parent, DeferInit) : QLabel(parent)
{
    image = QImage();
    setBorderRadius(0, 0, 0, 0);
}

void ImageLabel::setBorderRadius(int topLeft, int topRight, int bottomLeft, int bottomRight)
{
    _topLeftRadius = topLeft;
    _topRightRadius = topRight;
    _bottomLeftRadius = bottomLeft;
    _bottomRightRadius = bottomRight;
    update();
}

void ImageLabel::setTopLeftRadius(int radius)
{
    setBorderRadius(radius, _topRightRadius, _bottomLeftRadius, _bottomRightRadius);
}

void ImageLabel::setTopRightRadius(int radius)
{
    setBorderRadius(_topLeftRadius, radius, _bottomLeftRadius, _bottomRightRadius);
}

void ImageLabel::setBottomLeftRadius(int radius)
{
    setBorderRadius(_topLeftRadius, _topRightRadius, radius, _bottomRightRadius);
}

void ImageLabel::setBottomRightRadius(int radius)
{
    setBorderRadius(_topLeftRadius, _topRightRadius, _bottomLeftRadius, radius);
}

void ImageLabel::setImage()
{
    setImage(QImage());
}

// The format's ability to animate decides, not the number of frames. An unreadable still file
// leaves a null image and a label fixed at 0 x 0.
void ImageLabel::setImage(const QString &path)
{
    QImageReader reader(path);
    if (reader.supportsAnimation()) {
        auto *movie = new QMovie(path, QByteArray(), this);
        setMovie(movie);
        // Set after setMovie, which clears the flag for movies that belong to a caller.
        _ownsMovie = true;
    } else {
        _detachMovie();
        image = reader.read();
    }
    _fixToImage();
}

void ImageLabel::setImage(const QImage &picture)
{
    _detachMovie();
    image = picture;
    _fixToImage();
}

void ImageLabel::setImage(const QPixmap &picture)
{
    _detachMovie();
    image = picture.toImage();
    _fixToImage();
}

// Image pixels count as logical ones: a 200 x 100 picture gives a 200 x 100 label. If the size
// stays the same no resize triggers a repaint, hence the update.
void ImageLabel::_fixToImage()
{
    setFixedSize(image.size());
    update();
}

QPixmap ImageLabel::pixmap() const
{
    return QPixmap::fromImage(image);
}

void ImageLabel::setMovie(QMovie *movie)
{
    // Detaching the movie already in use would stop it, and delete it if the label owns it, so the
    // same pointer is just started again.
    if (movie == _movie) {
        if (movie)
            movie->start();
        return;
    }
    _detachMovie();
    if (!movie)
        return;

    QLabel::setMovie(movie);
    _movie = movie;
    _ownsMovie = false;
    movie->start();
    // The connection is made after start, so the frame current by then is fetched by hand.
    image = movie->currentImage();
    _frameConnection = connect(movie, &QMovie::frameChanged, this, &ImageLabel::_onFrameChanged);
}

void ImageLabel::_detachMovie()
{
    if (!_movie)
        return;
    // Cut off before the stop, so that no further frame is written over the picture about to be
    // set.
    disconnect(_frameConnection);
    QMovie *old = _movie;
    _movie = nullptr;
    old->stop();
    // QLabel::setMovie(nullptr) would also clear the label's text.
    if (_ownsMovie)
        old->deleteLater();
    _ownsMovie = false;
}

void ImageLabel::_onFrameChanged(int)
{
    if (_movie)
        image = _movie->currentImage();
    update();
}

// Keeps the proportions and cuts fractions off: a 200 x 100 image at width 50 gives 50 / 200 * 100
// = 25. A still image is not resampled here, so repeated calls lose no detail.
void ImageLabel::scaledToWidth(int width)
{
    if (isNull())
        return;
    const int h = int(double(width) / image.width() * image.height());
    setFixedSize(width, h);
    if (_movie)
        _movie->setScaledSize(QSize(width, h));
}

void ImageLabel::scaledToHeight(int height)
{
    if (isNull())
        return;
    const int w = int(double(height) / image.height() * image.width());
    setFixedSize(w, height);
    if (_movie)
        _movie->setScaledSize(QSize(w, height));
}

void ImageLabel::setScaledSize(const QSize &size)
{
    if (isNull())
        return;
    setFixedSize(size);
    if (_movie)
        _movie->setScaledSize(size);
}

void ImageLabel::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    emit clicked();
}

void ImageLabel::paintEvent(QPaintEvent *)
{
    if (isNull())
        return;

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);

    const qreal w = width();
    const qreal h = height();
    const qreal tl = topLeftRadius();
    const qreal tr = topRightRadius();
    const qreal bl = bottomLeftRadius();
    const qreal br = bottomRightRadius();

    // Runs clockwise, a straight edge and then a quarter turn per corner. With w = 100 and tr = 8
    // the edge stops at x = 92 and the arc in the square (84, 0, 16, 16) goes from (92, 0) to
    // (100, 8). A zero radius makes a null rectangle, which arcTo skips, leaving a square corner.
    QPainterPath path;
    path.moveTo(tl, 0);
    path.lineTo(w - tr, 0);
    path.arcTo(QRectF(w - 2 * tr, 0, 2 * tr, 2 * tr), 90, -90);
    path.lineTo(w, h - br);
    path.arcTo(QRectF(w - 2 * br, h - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(bl, h);
    path.arcTo(QRectF(0, h - 2 * bl, 2 * bl, 2 * bl), -90, -90);
    path.lineTo(0, tl);
    path.arcTo(QRectF(0, 0, 2 * tl, 2 * tl), -180, -90);

    // Sampled at device resolution: a 100 x 100 label at ratio 1.5 gets 150 x 150 pixels, which
    // drawImage fits into the logical rectangle. The label's shape decides the proportions.
    const QImage scaled = image.scaled(size() * devicePixelRatioF(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.setPen(Qt::NoPen);
    painter.setClipPath(path);
    painter.drawImage(rect(), scaled);
}

// ---------------------------------------------------------------- pixmap label

PixmapLabel::PixmapLabel(QWidget *parent) : QLabel(parent) {}

// QLabel::setPixmap is not virtual, so a call through a QLabel pointer bypasses this one and
// leaves _pixmap as it was.
void PixmapLabel::setPixmap(const QPixmap &pixmap)
{
    _pixmap = pixmap;
    setFixedSize(pixmap.size());
    update();
}

void PixmapLabel::paintEvent(QPaintEvent *e)
{
    if (_pixmap.isNull()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(rect(), _pixmap);
}

// ---------------------------------------------------------------- avatar

void AvatarWidget::_postInit()
{
    // In the forms that take a picture, setImage has just fixed the widget to the picture's size
    // when this hook runs again; setRadius brings back the 96 x 96 square.
    setRadius(kDefaultRadius);
    lightBackgroundColor = QColor(0, 0, 0, 50);
    darkBackgroundColor = QColor(255, 255, 255, 50);
}

void AvatarWidget::setRadius(int radius)
{
    _radius = radius;
    lumetta::setFont(this, radius);
    setFixedSize(2 * radius, 2 * radius);
    update();
}

void AvatarWidget::setBackgroundColor(const QColor &light, const QColor &dark)
{
    lightBackgroundColor = QColor(light);
    darkBackgroundColor = QColor(dark);
    update();
}

void AvatarWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    if (!isNull())
        _drawImageAvatar(&painter);
    else
        _drawTextAvatar(&painter);
}

void AvatarWidget::_drawImageAvatar(QPainter *painter)
{
    // Cut in device pixels, drawn in logical ones: sharp at any pixel ratio.
    const qreal dpr = devicePixelRatioF();
    // Expanding covers the square and leaves a surplus on one side, which the cut removes evenly.
    // Radius 48 at ratio 1 with a 400 x 200 image: scaled to 192 x 96, d = 96, x = 48, y = 0, so
    // the middle 96 x 96 remains.
    QImage scaled = image.scaled(size() * dpr, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const qreal iw = scaled.width();
    const qreal ih = scaled.height();
    const qreal d = getRadius() * 2 * dpr;
    const qreal x = (iw - d) / 2;
    const qreal y = (ih - d) / 2;
    scaled = scaled.copy(int(x), int(y), int(d), int(d));

    QPainterPath path;
    path.addEllipse(QRectF(rect()));
    painter->setPen(Qt::NoPen);
    painter->setClipPath(path);
    painter->drawImage(rect(), scaled);
}

void AvatarWidget::_drawTextAvatar(QPainter *painter)
{
    const QString text = this->text();
    if (text.isEmpty())
        return;
    const bool dark = isDarkTheme();
    painter->setBrush(dark ? darkBackgroundColor : lightBackgroundColor);
    painter->setPen(Qt::NoPen);
    painter->drawEllipse(QRectF(rect()));

    // One whole code point, also outside the BMP.
    const int units = text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
    painter->setFont(font());
    painter->setPen(dark ? Qt::white : Qt::black);
    painter->drawText(rect(), Qt::AlignCenter, text.left(units).toUpper());
}

// ---------------------------------------------------------------- hyperlink label

HyperlinkLabel::HyperlinkLabel(QWidget *parent) : QPushButton(parent)
{
    _url = QUrl();
    lumetta::setFont(this, 14);
    setUnderlineVisible(false);
    SorvelStyleSheet::LABEL.apply(this);
    setCursor(Qt::PointingHandCursor);
    // The text runs to the label's edges: the ring goes round the text, also
    // when a layout makes the label wider than it.
    lumetta::setUpKeyboardButton(this, [](const QWidget *w) {
        const auto *label = static_cast<const HyperlinkLabel *>(w);
        // In a label 200 wide with text 80 wide the ring encloses x from 0 to 80, or from 120 to
        // 200 when the layout runs right to left, before the outset is added.
        const int textWidth = std::min(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        const QRectF text(label->isRightToLeft() ? label->width() - textWidth : 0, 0, textWidth, label->height());
        const double out = lumetta::kFocusRingOutset;
        return lumetta::FocusShape{text.adjusted(-out, -out, out, out), lumetta::kFocusRingRadius};
    });
    connect(this, &QPushButton::clicked, this, &HyperlinkLabel::_onClicked);
}

HyperlinkLabel::HyperlinkLabel(const QString &text, QWidget *parent) : HyperlinkLabel(parent)
{
    setText(text);
}

HyperlinkLabel::HyperlinkLabel(const QUrl &url, const QString &text, QWidget *parent) : HyperlinkLabel(parent)
{
    setText(text);
    _url = url;
}

void HyperlinkLabel::setUnderlineVisible(bool isVisible)
{
    _isUnderlineVisible = isVisible;
    setProperty("underline", isVisible);
    // The attribute selectors are evaluated again only on a re-polish.
    setStyle(QApplication::style());
}

// Goes through the virtual getUrl, so a subclass can supply the address at click time. A label
// built from text alone holds an empty QUrl, which is not valid, and ignores clicks.
void HyperlinkLabel::_onClicked()
{
    if (!getUrl().isValid())
        return;
    QDesktopServices::openUrl(getUrl());
}
