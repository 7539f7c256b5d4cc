#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMetaObject>
#include <QMovie>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QUrl>

#include "toolkit/components/widgets/button.h"

class QMouseEvent;
class QPaintEvent;
class QPainter;

// Constructor forms of the text labels. Every label class, also outside this
// module, starts its declaration with this macro (after Q_OBJECT) so that its
// own getFont is the font the label is built with.
#define LUMETTA_LABEL_FORMS(Class, Base) LUMETTA_LABEL_PUBLIC_FORMS(Class) LUMETTA_DEFERRED_FORM(Class, Base)
#define LUMETTA_LABEL_PUBLIC_FORMS(Class)                                                          \
public:                                                                                            \
    explicit Class(QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{})                 \
    {                                                                                              \
        this->_init();                                                                             \
    }                                                                                              \
    explicit Class(const QString &text, QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{}) \
    {                                                                                              \
        this->_init();                                                                             \
        this->setText(text);                                                                       \
    }                                                                                              \
                                                                                                   \
public:

// The base of the themed text labels: the label style sheet, a font chosen by
// the concrete class and a text colour per theme in the custom style sheet.
// Abstract: only classes that supply a font are built.
class SorvelLabelBase : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor lightColor READ getLightColor WRITE setLightColor)
    Q_PROPERTY(QColor darkColor READ getDarkColor WRITE setDarkColor)
    Q_PROPERTY(int pixelFontSize READ getPixelFontSize WRITE setPixelFontSize)
    Q_PROPERTY(bool strikeOut READ getStrikeOut WRITE setStrikeOut)
    Q_PROPERTY(bool underline READ getUnderline WRITE setUnderline)

public:
    virtual QFont getFont() const = 0;

    // A colour that is not valid (an unknown name) is refused as in a failed
    // conversion: a bad light colour changes nothing; a bad dark colour keeps
    // the new light colour and the old dark one, and the custom texts stay.
    void setTextColor(const QColor &light = QColor(0, 0, 0), const QColor &dark = QColor(255, 255, 255));

    QColor getLightColor() const { return _lightColor; }
    void setLightColor(const QColor &color) { setTextColor(color, _darkColor); }
    QColor getDarkColor() const { return _darkColor; }
    void setDarkColor(const QColor &color) { setTextColor(_lightColor, color); }
    int getPixelFontSize() const { return font().pixelSize(); }
    void setPixelFontSize(int size);
    bool getStrikeOut() const { return font().strikeOut(); }
    void setStrikeOut(bool isStrikeOut);
    bool getUnderline() const { return font().underline(); }
    void setUnderline(bool isUnderline);

protected:
    // The QLabel alone; the most derived class runs _init (and sets the text).
    SorvelLabelBase(QWidget *parent, lumetta::DeferInit);

    void _init();

protected slots:
    void _onContextMenuRequested(const QPoint &pos);

private:
    QColor _lightColor{0, 0, 0};
    QColor _darkColor{255, 255, 255};
};

// The typography ladder: labels that differ only in their font.
class CaptionLabel : public SorvelLabelBase
{
    Q_OBJECT
    LUMETTA_LABEL_FORMS(CaptionLabel, SorvelLabelBase)
    QFont getFont() const override;
};

class BodyLabel : public SorvelLabelBase
{
    Q_OBJECT
    LUMETTA_LABEL_FORMS(BodyLabel, SorvelLabelBase)
    QFont getFont() const override;
};

class StrongBodyLabel : public SorvelLabelBase
{
    Q_OBJECT
    LUMETTA_LABEL_FORMS(StrongBodyLabel, SorvelLabelBase)
    QFont getFont() const override;
};

class SubtitleLabel : public SorvelLabelBase
{
    Q_OBJECT
    LUMETTA_LABEL_FORMS(SubtitleLabel, SorvelLabelBase)
    QFont getFont() const override;
};

class TitleLabel : public SorvelLabelBase
{
    Q_OBJECT
    LUMETTA_LABEL_FORMS(TitleLabel, SorvelLabelBase)
    QFont getFont() const override;
};

class LargeTitleLabel : public SorvelLabelBase
{
    Q_OBJECT
    LUMETTA_LABEL_FORMS(LargeTitleLabel, SorvelLabelBase)
    QFont getFont() const override;
};

class DisplayLabel : public SorvelLabelBase
{
    Q_OBJECT
    LUMETTA_LABEL_FORMS(DisplayLabel, SorvelLabelBase)
    QFont getFont() const override;
};

// ---------------------------------------------------------------- image label

// Constructor forms of the image labels. Every class of the family starts its
// declaration with this macro (after Q_OBJECT) so that its own _postInit runs,
// at the end of the plain form and again after a typed form's picture is set.
#define LUMETTA_IMAGE_LABEL_FORMS(Class, Base) LUMETTA_IMAGE_LABEL_PUBLIC_FORMS(Class) LUMETTA_DEFERRED_FORM(Class, Base)
#define LUMETTA_IMAGE_LABEL_PUBLIC_FORMS(Class)                                                    \
public:                                                                                            \
    explicit Class(QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{})                 \
    {                                                                                              \
        this->_postInit();                                                                         \
    }                                                                                              \
    explicit Class(const QString &image, QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{}) \
    {                                                                                              \
        this->_finishInit(image);                                                                  \
    }                                                                                              \
    explicit Class(const QImage &image, QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{}) \
    {                                                                                              \
        this->_finishInit(image);                                                                  \
    }                                                                                              \
    explicit Class(const QPixmap &image, QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{}) \
    {                                                                                              \
        this->_finishInit(image);                                                                  \
    }                                                                                              \
                                                                                                   \
public:

// Shows a still picture or the current frame of a movie, stretched over the
// whole label and clipped to four independent corner radii.
class ImageLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(int topLeftRadius READ topLeftRadius WRITE setTopLeftRadius)
    Q_PROPERTY(int topRightRadius READ topRightRadius WRITE setTopRightRadius)
    Q_PROPERTY(int bottomLeftRadius READ bottomLeftRadius WRITE setBottomLeftRadius)
    Q_PROPERTY(int bottomRightRadius READ bottomRightRadius WRITE setBottomRightRadius)
    LUMETTA_IMAGE_LABEL_PUBLIC_FORMS(ImageLabel)

    // The picture painted; while a movie is set, its current frame.
    QImage image;

    void setBorderRadius(int topLeft, int topRight, int bottomLeft, int bottomRight);
    int topLeftRadius() const { return _topLeftRadius; }
    void setTopLeftRadius(int radius);
    int topRightRadius() const { return _topRightRadius; }
    void setTopRightRadius(int radius);
    int bottomLeftRadius() const { return _bottomLeftRadius; }
    void setBottomLeftRadius(int radius);
    int bottomRightRadius() const { return _bottomRightRadius; }
    void setBottomRightRadius(int radius);

    // A path whose format can animate plays as a movie owned by the label.
    // Every form fixes the label to the picture's size and drops an earlier
    // movie, so its frames cannot overwrite the new picture.
    void setImage();
    void setImage(const QString &image);
    void setImage(const QImage &image);
    void setImage(const QPixmap &image);
    void setPixmap(const QPixmap &pixmap) { setImage(pixmap); }
    // A new conversion of the image at every call.
    QPixmap pixmap() const;
    // Starts the movie and shows its frames; the caller's movie must outlive
    // its use here. A movie replaced by another picture is stopped and
    // disconnected (and deleted when the label made it); null only detaches.
    void setMovie(QMovie *movie);
    // The movie in use, or null.
    QMovie *movie() const { return _movie.data(); }

    void scaledToWidth(int width);
    void scaledToHeight(int height);
    void setScaledSize(const QSize &size);
    bool isNull() const { return image.isNull(); }

signals:
    void clicked();

protected:
    // Steps before the first hook: the QLabel, a null image, square corners.
    ImageLabel(QWidget *parent, lumetta::DeferInit);

    virtual void _postInit() {}
    template <class Image>
    void _finishInit(const Image &image)
    {
        _postInit();
        setImage(image);
        _postInit();
    }

    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

protected slots:
    void _onFrameChanged(int index);

private:
    void _detachMovie();
    void _fixToImage();

    int _topLeftRadius = 0;
    int _topRightRadius = 0;
    int _bottomLeftRadius = 0;
    int _bottomRightRadius = 0;
    QPointer<QMovie> _movie;
    bool _ownsMovie = false;
    QMetaObject::Connection _frameConnection;
};

// ---------------------------------------------------------------- pixmap label

// Shows a pixmap at its size in pixels, drawn smoothly over the whole label.
// Without a pixmap it paints as a plain label.
class PixmapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PixmapLabel(QWidget *parent = nullptr);

    // Fixes the label to the pixmap's pixel size (its device pixel ratio is not applied).
    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return _pixmap; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap _pixmap;
};

// ---------------------------------------------------------------- avatar

// A round avatar: the image cut to a circle, or else the first letter of the
// text on a translucent disc. A square of twice the radius.
class AvatarWidget : public ImageLabel
{
    Q_OBJECT
    Q_PROPERTY(int radius READ getRadius WRITE setRadius)
    LUMETTA_IMAGE_LABEL_FORMS(AvatarWidget, ImageLabel)

    static constexpr int kDefaultRadius = 48;

    int getRadius() const { return _radius; }
    void setRadius(int radius);
    void setBackgroundColor(const QColor &light, const QColor &dark);

    // Written directly, they show at the next repaint.
    QColor lightBackgroundColor{0, 0, 0, 50};
    QColor darkBackgroundColor{255, 255, 255, 50};

protected:
    void _postInit() override;
    void paintEvent(QPaintEvent *e) override;
    void _drawImageAvatar(QPainter *painter);
    void _drawTextAvatar(QPainter *painter);

private:
    int _radius = kDefaultRadius;
};

// ---------------------------------------------------------------- hyperlink label

// A flat button that reads as link text and opens its address when clicked.
class HyperlinkLabel : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ getUrl WRITE setUrl)
    Q_PROPERTY(bool underlineVisible READ isUnderlineVisible WRITE setUnderlineVisible)
public:
    explicit HyperlinkLabel(QWidget *parent = nullptr);
    explicit HyperlinkLabel(const QString &text, QWidget *parent = nullptr);
    HyperlinkLabel(const QUrl &url, const QString &text, QWidget *parent = nullptr);
    // A text converts to an address and would pick the address form.
    HyperlinkLabel(const QString &, const QString &, QWidget * = nullptr) = delete;

    virtual QUrl getUrl() const { return _url; }
    void setUrl(const QUrl &url) { _url = url; }
    void setUrl(const QString &url) { _url = QUrl(url); }
    bool isUnderlineVisible() const { return _isUnderlineVisible; }
    void setUnderlineVisible(bool isVisible);

private slots:
    void _onClicked();

private:
    QUrl _url;
    bool _isUnderlineVisible = false;
};
