#include "toolkit/components/widgets/tool_tip.h"

#include "toolkit/common/press_shield.h"
#include "toolkit/common/popup_shadow.h"
#include "toolkit/common/screen.h"
#include "toolkit/common/style_sheet.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>

namespace {

// Integer halving toward negative infinity (-15 gives -8).
int half(int n)
{
    return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

QMargins windowMargins(const ToolTip *tooltip)
{
    const QLayout *layout = tooltip->layout();
    return layout ? layout->contentsMargins() : QMargins();
}

// The available area of the screen at a global point, else of the widget's
// screen, else of the primary one.
QRect screenAreaAt(const QPoint &global, const QWidget *widget)
{
    QScreen *screen = QGuiApplication::screenAt(global);
    if (!screen && widget)
        screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : lumetta::kFallbackScreenGeometry;
}

// The text in lines of at most `width` pixels: broken at blanks where a line
// allows, anywhere in a run without them (a long file name has none). Past
// `maxLines` the rest is cut short on the last line, with an ellipsis.
QString fitLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int made = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++made) {
            line.setLineWidth(width);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
        if (made == 0)
            lines << QString();
    }
    if (lines.size() > maxLines) {
        const QString rest = lines.mid(maxLines - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, maxLines - 1);
        lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// ---------------------------------------------------------------------- ToolTip

ToolTip::ToolTip(const QString &text, QWidget *parent)
    : ToolTip(text, parent, DeferredInit{})
{
    initToolTip();
}

ToolTip::ToolTip(const QString &text, QWidget *parent, DeferredInit)
    : QFrame(parent)
    , m_text(text)
{
}

void ToolTip::initToolTip()
{
    Q_ASSERT(!container);
    container = _createContainer();
    timer = new QTimer(this);

    setLayout(new QHBoxLayout);
    containerLayout = new QHBoxLayout(container);
    label = new QLabel(m_text, this);
    // A name or a reason is shown as it is, never read as markup; the lines
    // it is broken into are the ones measured.
    label->setTextFormat(Qt::PlainText);

    layout()->setContentsMargins(WINDOW_MARGINS);
    layout()->addWidget(container);
    containerLayout->addWidget(label);
    containerLayout->setContentsMargins(CONTAINER_MARGINS);

    opacityAni = new QPropertyAnimation(this, "windowOpacity", this);
    opacityAni->setDuration(FADE_IN_DURATION);

    shadowEffect = lumetta::installPopupShadow(this, container, SHADOW_BLUR, SHADOW_OFFSET, SHADOW_COLOR);

    timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the tip would hide before its time.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &QWidget::hide);

    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing a tooltip must not take the focus from the field being typed in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    setQss();
    fitInto(screen() ? screen()->availableGeometry() : lumetta::kFallbackScreenGeometry);
}

void ToolTip::setText(const QString &text)
{
    m_text = text;
    fitInto(m_area);
}

void ToolTip::fitInto(const QRect &area)
{
    m_area = area;
    label->setText(m_text);
    // Laid out at once: the sizes read next are those of this text.
    container->adjustSize();
    layout()->activate();
    // What the window adds around the label: its margins, the box's border.
    const QSize around = sizeHint() - label->sizeHint();
    const QSize room = area.size() - QSize(2, 2) * lumetta::kToolTipScreenGap - around;
    const QSize wanted = label->sizeHint();
    if (wanted.width() > room.width() || wanted.height() > room.height()) {
        const int lines = std::max(1, room.height() / std::max(1, label->fontMetrics().lineSpacing()));
        label->setText(fitLines(m_text, label->font(), std::max(1, room.width()), lines));
        container->adjustSize();
    }
    adjustSize();
}

void ToolTip::setDuration(int duration)
{
    m_duration = duration;
}

void ToolTip::setQss()
{
    // Names first: the sheet addresses the container by its object name.
    container->setObjectName(QStringLiteral("container"));
    label->setObjectName(QStringLiteral("contentLabel"));
    lumetta::SorvelStyleSheet::TOOL_TIP.apply(this);
    label->adjustSize();
    adjustSize();
}

QFrame *ToolTip::_createContainer()
{
    return new QFrame(this);
}

void ToolTip::showEvent(QShowEvent *e)
{
    opacityAni->setStartValue(0.0);
    opacityAni->setEndValue(1.0);
    opacityAni->start();

    timer->stop();
    // The visible time counts from the start of the fade-in.
    if (duration() > 0)
        timer->start(m_duration + opacityAni->duration());

    QFrame::showEvent(e);
}

void ToolTip::hideEvent(QHideEvent *e)
{
    timer->stop();
    QFrame::hideEvent(e);
}

void ToolTip::adjustPos(QWidget *widget, lumetta::ToolTipPosition position)
{
    _place(*lumetta::ToolTipPositionManager::make(position), widget);
}

void ToolTip::_place(const lumetta::ToolTipPositionManager &manager, const QWidget *widget)
{
    // Fitted first: the placement reads the size the lines give the window.
    fitInto(manager.area(widget));
    move(manager.position(this, widget));
}

// -------------------------------------------------------------- ItemViewToolTip

void ItemViewToolTip::adjustPos(QAbstractItemView *view, const QRect &itemRect,
                                lumetta::ItemViewToolTipType tooltipType)
{
    _place(*lumetta::ItemViewToolTipManager::make(tooltipType, itemRect), view);
}

namespace lumetta {

// ------------------------------------------------------------------- placement

QPoint ToolTipPositionManager::position(const ToolTip *tooltip, const QWidget *parent) const
{
    const QPoint pos = _pos(tooltip, parent);
    const QRect rect = area(parent);
    // max last: a window larger than the screen keeps to its left and top edges.
    const int x = std::max(rect.left(), std::min(pos.x(), rect.right() - tooltip->width() - kToolTipScreenGap));
    const int y = std::max(rect.top(), std::min(pos.y(), rect.bottom() - tooltip->height() - kToolTipScreenGap));
    return QPoint(x, y);
}

QRect ToolTipPositionManager::area(const QWidget *parent) const
{
    return screenAreaAt(parent->mapToGlobal(parent->rect().center()), parent);
}

std::unique_ptr<ToolTipPositionManager> ToolTipPositionManager::make(ToolTipPosition position)
{
    switch (position) {
    case ToolTipPosition::TOP:
        return std::make_unique<TopToolTipManager>();
    case ToolTipPosition::BOTTOM:
        return std::make_unique<BottomToolTipManager>();
    case ToolTipPosition::LEFT:
        return std::make_unique<LeftToolTipManager>();
    case ToolTipPosition::RIGHT:
        return std::make_unique<RightToolTipManager>();
    case ToolTipPosition::TOP_LEFT:
        return std::make_unique<TopLeftToolTipManager>();
    case ToolTipPosition::TOP_RIGHT:
        return std::make_unique<TopRightToolTipManager>();
    case ToolTipPosition::BOTTOM_LEFT:
        return std::make_unique<BottomLeftToolTipManager>();
    case ToolTipPosition::BOTTOM_RIGHT:
        return std::make_unique<BottomRightToolTipManager>();
    }
    qWarning("ToolTipPositionManager: unknown tooltip position %d, placing it on top", int(position));
    return std::make_unique<TopToolTipManager>();
}

QPoint TopToolTipManager::_pos(const ToolTip *tooltip, const QWidget *parent) const
{
    const QPoint p = parent->mapToGlobal(QPoint());
    return QPoint(p.x() + half(parent->width()) - half(tooltip->width()), p.y() - tooltip->height());
}

QPoint BottomToolTipManager::_pos(const ToolTip *tooltip, const QWidget *parent) const
{
    const QPoint p = parent->mapToGlobal(QPoint());
    return QPoint(p.x() + half(parent->width()) - half(tooltip->width()), p.y() + parent->height());
}

QPoint LeftToolTipManager::_pos(const ToolTip *tooltip, const QWidget *parent) const
{
    const QPoint p = parent->mapToGlobal(QPoint());
    return QPoint(p.x() - tooltip->width(), p.y() + half(parent->height() - tooltip->height()));
}

QPoint RightToolTipManager::_pos(const ToolTip *tooltip, const QWidget *parent) const
{
    const QPoint p = parent->mapToGlobal(QPoint());
    return QPoint(p.x() + parent->width(), p.y() + half(parent->height() - tooltip->height()));
}

QPoint TopRightToolTipManager::_pos(const ToolTip *tooltip, const QWidget *parent) const
{
    const QPoint p = parent->mapToGlobal(QPoint());
    return QPoint(p.x() + parent->width() - tooltip->width() + windowMargins(tooltip).right(),
                  p.y() - tooltip->height());
}

QPoint TopLeftToolTipManager::_pos(const ToolTip *tooltip, const QWidget *parent) const
{
    const QPoint p = parent->mapToGlobal(QPoint());
    return QPoint(p.x() - windowMargins(tooltip).left(), p.y() - tooltip->height());
}

QPoint BottomRightToolTipManager::_pos(const ToolTip *tooltip, const QWidget *parent) const
{
    const QPoint p = parent->mapToGlobal(QPoint());
    return QPoint(p.x() + parent->width() - tooltip->width() + windowMargins(tooltip).right(),
                  p.y() + parent->height());
}

QPoint BottomLeftToolTipManager::_pos(const ToolTip *tooltip, const QWidget *parent) const
{
    const QPoint p = parent->mapToGlobal(QPoint());
    return QPoint(p.x() - windowMargins(tooltip).left(), p.y() + parent->height());
}

ItemViewToolTipManager::ItemViewToolTipManager(const QRect &rect)
    : itemRect(rect)
{
}

std::unique_ptr<ItemViewToolTipManager> ItemViewToolTipManager::make(ItemViewToolTipType tipType,
                                                                     const QRect &itemRect)
{
    switch (tipType) {
    case ItemViewToolTipType::LIST:
        return std::make_unique<ItemViewToolTipManager>(itemRect);
    case ItemViewToolTipType::TABLE:
        return std::make_unique<TableItemToolTipManager>(itemRect);
    }
    qWarning("ItemViewToolTipManager: unknown item view tooltip type %d, placing it as in a list", int(tipType));
    return std::make_unique<ItemViewToolTipManager>(itemRect);
}

QRect ItemViewToolTipManager::area(const QWidget *view) const
{
    const QRect item = itemRect.isValid() ? itemRect : view->rect();
    return screenAreaAt(view->mapToGlobal(item.center()), view);
}

QPoint ItemViewToolTipManager::_pos(const ToolTip *tooltip, const QWidget *view) const
{
    // The view itself, not its viewport: a frame around the view is not made up for.
    const QPoint p = view->mapToGlobal(itemRect.topLeft());
    return QPoint(p.x(), p.y() - tooltip->height() + 10);
}

QPoint TableItemToolTipManager::_pos(const ToolTip *tooltip, const QWidget *view) const
{
    const auto *table = qobject_cast<const QTableView *>(view);
    if (!table) {
        qWarning("TableItemToolTipManager: %s is not a table view, placing the tooltip as in a list",
                 view ? view->metaObject()->className() : "null");
        return ItemViewToolTipManager::_pos(tooltip, view);
    }
    QPoint p = view->mapToGlobal(itemRect.topLeft());
    // The headers push the viewport inside the view.
    const QHeaderView *vertical = table->verticalHeader();
    const QHeaderView *horizontal = table->horizontalHeader();
    const int x = p.x() + (vertical && vertical->isVisible() ? vertical->width() : 0);
    const int y = p.y() - tooltip->height() + (horizontal && horizontal->isVisible() ? horizontal->height() : 0) + 10;
    return QPoint(x, y);
}

// ----------------------------------------------------------------- ToolTipFilter

ToolTipFilter::ToolTipFilter(QWidget *parent, int showDelay, ToolTipPosition pos)
    : QObject(parent)
    , position(pos)
    , timer(new QTimer(this))
    , _tooltipDelay(showDelay)
{
    timer->setSingleShot(true);
    // Through the virtual call: subclasses replace what showing means.
    connect(timer, &QTimer::timeout, this, [this] { showToolTip(); });
    // Scrolled or moved away from the still pointer, the widget is left:
    // its tooltip would stay where the widget was (or come for it there).
    connect(PressShield::instance(), &PressShield::underPointerChanged, this,
            [this](QWidget *now, QWidget *before) {
                const auto *w = static_cast<QWidget *>(this->parent());
                const auto within = [w](const QWidget *under) {
                    return under && (under == w || w->isAncestorOf(under));
                };
                if (isEnter && within(before) && !within(now))
                    hideToolTip();
            });
}

bool ToolTipFilter::eventFilter(QObject *obj, QEvent *e)
{
    switch (e->type()) {
    case QEvent::ToolTip:
        // Qt's native tooltip never shows for this widget.
        return true;
    case QEvent::Hide:
    case QEvent::Leave:
    // The wheel scrolls the widget from under the tooltip, as Qt's own goes.
    case QEvent::Wheel:
        hideToolTip();
        break;
    case QEvent::Enter: {
        isEnter = true;
        if (!_canShowToolTip())
            break;
        if (!_tooltip)
            _tooltip = _createToolTip();
        auto *w = static_cast<QWidget *>(parent());
        const int t = w->toolTipDuration() > 0 ? w->toolTipDuration() : -1;
        _tooltip->setDuration(t);
        timer->start(_tooltipDelay);
        break;
    }
    case QEvent::MouseButtonPress:
        hideToolTip();
        break;
    default:
        break;
    }
    return QObject::eventFilter(obj, e);
}

ToolTip *ToolTipFilter::_createToolTip()
{
    auto *w = static_cast<QWidget *>(parent());
    return new ToolTip(w->toolTip(), w->window());
}

void ToolTipFilter::hideToolTip()
{
    isEnter = false;
    timer->stop();
    if (_tooltip)
        _tooltip->hide();
}

void ToolTipFilter::showToolTip()
{
    if (!isEnter)
        return;
    auto *w = qobject_cast<QWidget *>(parent());
    // The window may have gone with a former top-level window during the delay.
    if (!w || !_tooltip)
        return;
    // The text may have been taken away, or the widget disabled, during the delay.
    if (!_canShowToolTip())
        return;
    // Text first: the placement reads the size the text gives the window.
    _tooltip->setText(w->toolTip());
    _tooltip->adjustPos(w, position);
    _tooltip->show();
}

void ToolTipFilter::setToolTipDelay(int delay)
{
    _tooltipDelay = delay;
}

bool ToolTipFilter::_canShowToolTip()
{
    QObject *p = parent();
    if (!p || !p->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(p);
    return !w->toolTip().isEmpty() && w->isEnabled();
}

// -------------------------------------------------------- ItemViewToolTipDelegate

ItemViewToolTipDelegate::ItemViewToolTipDelegate(QAbstractItemView *parent, int showDelay,
                                                 ItemViewToolTipType type)
    : ToolTipFilter(parent, showDelay, ToolTipPosition::TOP)
    , tooltipType(type)
    , viewport(parent->viewport())
{
    parent->installEventFilter(this);
    parent->viewport()->installEventFilter(this);
    connect(parent->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &ToolTipFilter::hideToolTip);
    connect(parent->verticalScrollBar(), &QAbstractSlider::valueChanged, this, &ToolTipFilter::hideToolTip);
}

QAbstractItemView *ItemViewToolTipDelegate::view() const
{
    return static_cast<QAbstractItemView *>(parent());
}

bool ItemViewToolTipDelegate::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == parent()) {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Leave)
            hideToolTip();
        else if (e->type() == QEvent::Enter)
            isEnter = true;
    } else if (obj == viewport && e->type() == QEvent::MouseButtonPress) {
        hideToolTip();
    }
    // The native request goes on to the view, whose item delegate answers it.
    return QObject::eventFilter(obj, e);
}

ItemViewToolTip *ItemViewToolTipDelegate::_createToolTip()
{
    return new ItemViewToolTip(text, view()->window());
}

void ItemViewToolTipDelegate::showToolTip()
{
    if (!_tooltip)
        _tooltip = _createToolTip();
    _tooltip->setText(text);
    const QRect rect = currentIndex.isValid() ? view()->visualRect(currentIndex) : QRect();
    if (auto *itemTip = qobject_cast<ItemViewToolTip *>(_tooltip.data()))
        itemTip->adjustPos(view(), rect, tooltipType);
    else
        _tooltip->adjustPos(view(), position);
    _tooltip->show();
}

void ItemViewToolTipDelegate::setText(const QString &newText)
{
    text = newText;
    if (_tooltip)
        _tooltip->setText(newText);
}

void ItemViewToolTipDelegate::setToolTipDuration(int duration)
{
    tooltipDuration = duration;
    if (_tooltip)
        _tooltip->setDuration(duration);
}

bool ItemViewToolTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *itemView,
                                        const QStyleOptionViewItem &, const QModelIndex &index)
{
    if (!event || !itemView)
        return false;
    if (event->type() == QEvent::ToolTip) {
        const QVariant data = index.data(Qt::ToolTipRole);
        const QString tip = data.isValid() ? data.toString() : QString();
        if (tip.isEmpty()) {
            hideToolTip();
            return false;
        }
        text = tip;
        currentIndex = index;
        if (!_tooltip) {
            _tooltip = _createToolTip();
            _tooltip->setDuration(tooltipDuration);
        }
        timer->start(_tooltipDelay);
    }
    return true;
}

} // namespace lumetta
