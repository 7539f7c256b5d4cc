#include "toolkit/components/widgets/flip_view.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QWheelEvent>

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/pips_pager.h"
#include "toolkit/components/widgets/scroll_bar.h"

using namespace lumetta;
using lumetta::flip::ScrollButton;

// ---------------------------------------------------------------- scroll button

void ScrollButton::_postInit()
{
    _opacity = 0;
    opacityAni = new QPropertyAnimation(this, "opacity", this);
    opacityAni->setDuration(kFlipFadeDuration);
}

void ScrollButton::setOpacity(qreal opacity)
{
    _opacity = opacity;
    update();
}

void ScrollButton::fadeIn()
{
    _fadeTo(1);
}

void ScrollButton::fadeOut()
{
    _fadeTo(0);
}

void ScrollButton::_fadeTo(qreal opacity)
{
    // start() does nothing on a running animation: a fade asked for mid-way
    // must restart from where the button is.
    opacityAni->stop();
    opacityAni->setStartValue(getOpacity());
    opacityAni->setEndValue(opacity);
    opacityAni->start();
}

void ScrollButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(_opacity);

    painter.setBrush(isDarkTheme() ? QColor(44, 44, 44, 245) : QColor(252, 252, 252, 217));
    painter.drawRoundedRect(rect(), kFlipButtonRadius, kFlipButtonRadius);

    drawPagingCaret(&painter, _icon, size(), isHover || isPressed, isPressed, _opacity);
}

// ---------------------------------------------------------------- delegate

FlipImageDelegate::FlipImageDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QSize FlipImageDelegate::itemSize(int index) const
{
    const auto *view = qobject_cast<const FlipView *>(parent());
    const QListWidgetItem *item = view ? view->item(index) : nullptr;
    return item ? item->sizeHint() : QSize();
}

void FlipImageDelegate::setBorderRadius(int radius)
{
    borderRadius = radius;
    if (auto *view = qobject_cast<FlipView *>(parent()))
        view->viewport()->update();
}

void FlipImageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const FlipView *>(parent());
    if (!view)
        return;

    const QVariant data = index.data(Qt::UserRole);
    if (!data.isValid())
        return;

    QImage image = data.value<QImage>();
    const QString path = index.data(Qt::DisplayRole).toString();
    if (image.isNull() && !path.isEmpty()) {
        image.load(path);
        // Stored whether or not the read succeeded: an equal null image
        // changes nothing, so a bad path causes no further repaint.
        const_cast<QAbstractItemModel *>(index.model())->setData(index, image, Qt::UserRole);
    }
    // Nothing to draw (and scaling a null image only warns).
    if (image.isNull())
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    const QSize size = itemSize(index.row());
    const qreal ratio = view->devicePixelRatioF();
    const Qt::AspectRatioMode mode = view->getAspectRatioMode();

    const int x = option.rect.x() + int((option.rect.width() - size.width()) / 2.0);
    const int y = option.rect.y() + int((option.rect.height() - size.height()) / 2.0);
    const QRectF rect(x, y, size.width(), size.height());

    // Rounded at the view's edges too while the item is scrolled part-way.
    QPainterPath clip;
    clip.addRoundedRect(rect, borderRadius, borderRadius);
    QPainterPath viewClip;
    viewClip.addRoundedRect(QRectF(view->rect()), borderRadius, borderRadius);
    clip = clip.intersected(viewClip);

    image = image.scaled(size * ratio, mode, Qt::SmoothTransformation);
    painter->setClipPath(clip);

    if (mode == Qt::KeepAspectRatioByExpanding) {
        const double w = size.width() * ratio;
        const double h = size.height() * ratio;
        const int x0 = int((image.width() - w) / 2);
        const int y0 = int((image.height() - h) / 2);
        image = image.copy(x0, y0, int(w), int(h));
    }

    painter->drawImage(rect, image);
    painter->restore();
}

// ---------------------------------------------------------------- view

FlipView::FlipView(QWidget *parent) : FlipView(Qt::Horizontal, parent) {}

FlipView::FlipView(Qt::Orientation orient, QWidget *parent) : QListWidget(parent), orientation(orient)
{
    _postInit();
}

void FlipView::_postInit()
{
    isHover = false;
    _currentIndex = -1;
    _aspectRatioMode = Qt::IgnoreAspectRatio;
    _itemSize = kFlipItemSize;

    delegate = new FlipImageDelegate(this);
    scrollBar = setUpPagedList(this, orientation);

    setMinimumSize(_itemSize);
    setItemDelegate(delegate);
    SorvelStyleSheet::FLIP_VIEW.apply(this);

    if (isHorizontal()) {
        setFlow(QListView::LeftToRight);
        preButton = new ScrollButton(SorvelIcon::CARE_LEFT_SOLID, this);
        nextButton = new ScrollButton(SorvelIcon::CARE_RIGHT_SOLID, this);
        preButton->setFixedSize(kFlipButtonWidth, kFlipButtonLength);
        nextButton->setFixedSize(kFlipButtonWidth, kFlipButtonLength);
    } else {
        preButton = new ScrollButton(SorvelIcon::CARE_UP_SOLID, this);
        nextButton = new ScrollButton(SorvelIcon::CARE_DOWN_SOLID, this);
        preButton->setFixedSize(kFlipButtonLength, kFlipButtonWidth);
        nextButton->setFixedSize(kFlipButtonLength, kFlipButtonWidth);
    }

    connect(preButton, &QToolButton::clicked, this, &FlipView::scrollPrevious);
    connect(nextButton, &QToolButton::clicked, this, &FlipView::scrollNext);
}

void FlipView::setItemSize(const QSize &size)
{
    if (size == _itemSize)
        return;
    _itemSize = size;
    _adjustAllItemSizes();
}

int FlipView::getBorderRadius() const
{
    return delegate->borderRadius;
}

void FlipView::setBorderRadius(int radius)
{
    delegate->setBorderRadius(radius);
}

void FlipView::setAspectRatioMode(Qt::AspectRatioMode mode)
{
    if (mode == _aspectRatioMode)
        return;
    _aspectRatioMode = mode;
    _adjustAllItemSizes();
}

void FlipView::_adjustAllItemSizes()
{
    for (int i = 0; i < count(); ++i)
        _adjustItemSize(item(i));
    viewport()->update();
}

void FlipView::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == currentIndex())
        return;

    scrollToIndex(index);

    if (index == 0)
        preButton->fadeOut();
    else if (preButton->isTransparent() && isHover)
        preButton->fadeIn();

    if (index == count() - 1)
        nextButton->fadeOut();
    else if (nextButton->isTransparent() && isHover)
        nextButton->fadeIn();

    emit currentIndexChanged(index);
}

void FlipView::scrollToIndex(int index)
{
    if (index < 0 || index >= count())
        return;

    _currentIndex = index;

    // The list lays each item out with the spacing before and after it.
    int value = 0;
    for (int i = 0; i < index; ++i) {
        const QSize hint = item(i)->sizeHint();
        value += isHorizontal() ? hint.width() : hint.height();
    }
    value += (2 * index + 1) * spacing();
    scrollBar->scrollTo(value);
}

void FlipView::scrollPrevious()
{
    setCurrentIndex(currentIndex() - 1);
}

void FlipView::scrollNext()
{
    setCurrentIndex(currentIndex() + 1);
}

void FlipView::addImage(const QImage &image)
{
    addImages(QList<QImage>{image});
}

void FlipView::addImage(const QPixmap &image)
{
    addImages(QList<QPixmap>{image});
}

void FlipView::addImage(const QString &path)
{
    addImages(QStringList{path});
}

void FlipView::addImage(const char *path)
{
    addImage(QString::fromUtf8(path));
}

void FlipView::addImages(const QList<QImage> &images, const QSize &targetSize)
{
    _addImages(images, targetSize);
}

void FlipView::addImages(const QList<QPixmap> &images, const QSize &targetSize)
{
    _addImages(images, targetSize);
}

void FlipView::addImages(const QStringList &paths, const QSize &targetSize)
{
    _addImages(paths, targetSize);
}

template <class Image>
void FlipView::_addImages(const QList<Image> &images, const QSize &targetSize)
{
    if (images.isEmpty())
        return;

    const int n = count();
    addItems(QStringList(images.size(), QString()));
    for (int i = n; i < count(); ++i)
        setItemImage(i, images.at(i - n), targetSize);

    // The first image becomes current silently.
    if (currentIndex() < 0)
        _currentIndex = 0;
}

void FlipView::setItemImage(int index, const QImage &image, const QSize &)
{
    if (index < 0 || index >= count())
        return;
    QListWidgetItem *it = item(index);
    it->setData(Qt::UserRole, image);
    _adjustItemSize(it);
}

void FlipView::setItemImage(int index, const QPixmap &image, const QSize &targetSize)
{
    setItemImage(index, image.toImage(), targetSize);
}

void FlipView::setItemImage(int index, const QString &path, const QSize &)
{
    if (index < 0 || index >= count())
        return;
    // Only the path now: the delegate decodes the file at the first paint.
    QListWidgetItem *it = item(index);
    it->setData(Qt::UserRole, QImage());
    it->setText(path);
    _adjustItemSize(it);
}

void FlipView::setItemImage(int index, const char *path, const QSize &targetSize)
{
    setItemImage(index, QString::fromUtf8(path), targetSize);
}

QImage FlipView::image(int index) const
{
    if (index < 0 || index >= count())
        return QImage();
    return item(index)->data(Qt::UserRole).value<QImage>();
}

QImage FlipView::itemImage(int index, bool load) const
{
    if (index < 0 || index >= count())
        return QImage();

    const QListWidgetItem *it = item(index);
    const QVariant data = it->data(Qt::UserRole);
    if (!data.isValid())
        return QImage();

    QImage image = data.value<QImage>();
    if (image.isNull() && load && !it->text().isEmpty())
        image.load(it->text());
    return image;
}

void FlipView::_adjustItemSize(QListWidgetItem *item)
{
    if (_aspectRatioMode != Qt::KeepAspectRatio) {
        item->setSizeHint(_itemSize);
        return;
    }

    // The size without decoding anything: the stored image, else the file's header.
    const QImage stored = itemImage(row(item), false);
    QSize size = stored.isNull() ? QImageReader(item->text()).size() : stored.size();
    size = size.expandedTo(QSize(1, 1));

    if (isHorizontal()) {
        const int h = _itemSize.height();
        item->setSizeHint(QSize(int(double(size.width()) * h / size.height()), h));
    } else {
        const int w = _itemSize.width();
        item->setSizeHint(QSize(w, int(double(size.height()) * w / size.width())));
    }
}

void FlipView::resizeEvent(QResizeEvent *)
{
    // The view's own size: the viewport's resize arrives here too.
    const int w = width();
    const int h = height();
    const int bw = preButton->width();
    const int bh = preButton->height();
    if (isHorizontal()) {
        const int y = int(h / 2.0 - bh / 2.0);
        preButton->move(kFlipButtonMargin, y);
        nextButton->move(w - bw - kFlipButtonMargin, y);
    } else {
        const int x = int(w / 2.0 - bw / 2.0);
        preButton->move(x, kFlipButtonMargin);
        nextButton->move(x, h - bh - kFlipButtonMargin);
    }
}

void FlipView::enterEvent(QEnterEvent *e)
{
    QListWidget::enterEvent(e);
    isHover = true;
    if (currentIndex() > 0)
        preButton->fadeIn();
    if (currentIndex() < count() - 1)
        nextButton->fadeIn();
}

void FlipView::leaveEvent(QEvent *e)
{
    QListWidget::leaveEvent(e);
    isHover = false;
    preButton->fadeOut();
    nextButton->fadeOut();
}

void FlipView::showEvent(QShowEvent *e)
{
    QListWidget::showEvent(e);
    // Items added while hidden are laid out only now that the view shows:
    // without their scroll range the jump would stop at 0.
    executeDelayedItemsLayout();

    scrollBar->duration = 0;
    scrollToIndex(currentIndex());
    scrollBar->duration = kPagedScrollDuration;
}

void FlipView::wheelEvent(QWheelEvent *e)
{
    e->accept();
    // One flip per scroll: turns that arrive while it glides are swallowed.
    if (scrollBar->ani->state() == QAbstractAnimation::Running)
        return;
    if (e->angleDelta().y() < 0)
        scrollNext();
    else
        scrollPrevious();
}

HorizontalFlipView::HorizontalFlipView(QWidget *parent) : FlipView(Qt::Horizontal, parent) {}

VerticalFlipView::VerticalFlipView(QWidget *parent) : FlipView(Qt::Vertical, parent) {}
