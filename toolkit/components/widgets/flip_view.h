#pragma once

#include <QImage>
#include <QList>
#include <QListWidget>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QStyledItemDelegate>

#include "toolkit/components/widgets/button.h"

class QPropertyAnimation;
class SmoothScrollBar;

namespace lumetta {

constexpr QSize kFlipItemSize{480, 270};
constexpr int kFlipFadeDuration = 150;
// Paging buttons across a horizontal view (swapped for a vertical one).
constexpr int kFlipButtonWidth = 16;
constexpr int kFlipButtonLength = 38;
constexpr int kFlipButtonMargin = 2;
constexpr int kFlipButtonRadius = 4;

namespace flip {

// A paging button over the view's edge: a translucent plate with a caret,
// the whole drawn at an opacity that fades in and out.
class ScrollButton : public ToolButton
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ getOpacity WRITE setOpacity)
    LUMETTA_TOOL_BUTTON_FORMS(ScrollButton, ToolButton)

public:
    qreal getOpacity() const { return _opacity; }
    // Unclamped; the painter limits it.
    void setOpacity(qreal opacity);
    bool isTransparent() const { return _opacity == 0; }
    // Each runs the full fade from the current opacity.
    void fadeIn();
    void fadeOut();

    QPropertyAnimation *opacityAni = nullptr;

protected:
    void _postInit() override;
    void paintEvent(QPaintEvent *e) override;

    qreal _opacity = 0;

private:
    void _fadeTo(qreal opacity);
};

} // namespace flip
} // namespace lumetta

// Paints a flip view's item: its image (decoded from the item's path at the
// first paint and stored back), scaled at the screen's pixel ratio by the
// view's aspect-ratio mode, centred in the cell and clipped to rounded
// corners, also at the view's own edges. It needs its FlipView as parent.
class FlipImageDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FlipImageDelegate(QObject *parent = nullptr);

    QSize itemSize(int index) const;
    void setBorderRadius(int radius);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    int borderRadius = 0;
};

// A paged image view: one image per item in a row (or column), one shown at a
// time, flipped with the fading buttons, the wheel or by index. Images are
// given decoded or as file paths; a file is decoded when its item is first
// painted.
class FlipView : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(QSize itemSize READ getItemSize WRITE setItemSize)
    Q_PROPERTY(int borderRadius READ getBorderRadius WRITE setBorderRadius)
    Q_PROPERTY(Qt::AspectRatioMode aspectRatioMode READ getAspectRatioMode WRITE setAspectRatioMode)

public:
    explicit FlipView(QWidget *parent = nullptr);
    explicit FlipView(Qt::Orientation orientation, QWidget *parent = nullptr);

    bool isHorizontal() const { return orientation == Qt::Horizontal; }

    QSize getItemSize() const { return _itemSize; }
    void setItemSize(const QSize &size);
    int getBorderRadius() const;
    void setBorderRadius(int radius);
    Qt::AspectRatioMode getAspectRatioMode() const { return _aspectRatioMode; }
    void setAspectRatioMode(Qt::AspectRatioMode mode);

    // These take the place of the list view's operations of the same names;
    // the list's own current item and selection are not used.
    int currentIndex() const { return _currentIndex; }
    // Flips, fades the buttons and announces; an index outside 0..count()-1
    // or the current one does nothing.
    void setCurrentIndex(int index);
    // Makes the index current and scrolls to it, silently.
    void scrollToIndex(int index);

    // Images come decoded (QImage, QPixmap) or as file paths; a const char *
    // is a path. The target size is accepted and has no effect.
    void addImage(const QImage &image);
    void addImage(const QPixmap &image);
    void addImage(const QString &path);
    void addImage(const char *path);
    void addImages(const QList<QImage> &images, const QSize &targetSize = QSize());
    void addImages(const QList<QPixmap> &images, const QSize &targetSize = QSize());
    void addImages(const QStringList &paths, const QSize &targetSize = QSize());
    void setItemImage(int index, const QImage &image, const QSize &targetSize = QSize());
    void setItemImage(int index, const QPixmap &image, const QSize &targetSize = QSize());
    void setItemImage(int index, const QString &path, const QSize &targetSize = QSize());
    void setItemImage(int index, const char *path, const QSize &targetSize = QSize());

    // The stored image: null for a path not decoded yet and for a bad index.
    QImage image(int index) const;
    // The image, decoded from its path on demand into a copy that is not stored.
    QImage itemImage(int index, bool load = true) const;

    const Qt::Orientation orientation;
    bool isHover = false;
    FlipImageDelegate *delegate = nullptr;
    SmoothScrollBar *scrollBar = nullptr;
    lumetta::flip::ScrollButton *preButton = nullptr;
    lumetta::flip::ScrollButton *nextButton = nullptr;

public slots:
    void scrollPrevious();
    void scrollNext();

signals:
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

    void _adjustItemSize(QListWidgetItem *item);

    int _currentIndex = -1;
    Qt::AspectRatioMode _aspectRatioMode = Qt::IgnoreAspectRatio;
    QSize _itemSize = lumetta::kFlipItemSize;

private:
    void _postInit();
    // Appends one empty item per image and hands each its image.
    template <class Image>
    void _addImages(const QList<Image> &images, const QSize &targetSize);
    void _adjustAllItemSizes();
};

class HorizontalFlipView : public FlipView
{
    Q_OBJECT
public:
    explicit HorizontalFlipView(QWidget *parent = nullptr);
};

class VerticalFlipView : public FlipView
{
    Q_OBJECT
public:
    explicit VerticalFlipView(QWidget *parent = nullptr);
};
