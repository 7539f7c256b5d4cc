#include "toolkit/components/widgets/info_bar.h"

#include "toolkit/common/auto_wrap.h"
#include "toolkit/common/color.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace lumetta {

// ---------------------------------------------------------------- icons and positions

const InfoBarIcon InfoBarIcon::INFORMATION("INFORMATION", "Info");
const InfoBarIcon InfoBarIcon::SUCCESS("SUCCESS", "Success");
const InfoBarIcon InfoBarIcon::WARNING("WARNING", "Warning");
const InfoBarIcon InfoBarIcon::ERROR("ERROR", "Error");

QString InfoBarIcon::path(Theme theme) const
{
    QString color;
    if (theme == Theme::AUTO)
        color = isDarkTheme() ? QStringLiteral("dark") : QStringLiteral("light");
    else
        color = theme == Theme::DARK ? QStringLiteral("dark") : QStringLiteral("light");
    return QStringLiteral(":/lumetta/images/info_bar/") + value() + QLatin1Char('_') + color + QStringLiteral(".svg");
}

const QList<const InfoBarIcon *> &InfoBarIcon::members()
{
    static const QList<const InfoBarIcon *> all = {&INFORMATION, &SUCCESS, &WARNING, &ERROR};
    return all;
}

QString toString(InfoBarPosition position)
{
    switch (position) {
    case InfoBarPosition::TOP: return QStringLiteral("InfoBarPosition.TOP");
    case InfoBarPosition::BOTTOM: return QStringLiteral("InfoBarPosition.BOTTOM");
    case InfoBarPosition::TOP_LEFT: return QStringLiteral("InfoBarPosition.TOP_LEFT");
    case InfoBarPosition::TOP_RIGHT: return QStringLiteral("InfoBarPosition.TOP_RIGHT");
    case InfoBarPosition::BOTTOM_LEFT: return QStringLiteral("InfoBarPosition.BOTTOM_LEFT");
    case InfoBarPosition::BOTTOM_RIGHT: return QStringLiteral("InfoBarPosition.BOTTOM_RIGHT");
    case InfoBarPosition::NONE: return QStringLiteral("InfoBarPosition.NONE");
    }
    return QString::number(static_cast<int>(position));
}

// ---------------------------------------------------------------- manager

namespace {

template<class Manager>
InfoBarManager *instanceOf()
{
    return InfoBarManager::instance<Manager>();
}

std::map<InfoBarPosition, InfoBarManager::Factory> &registry()
{
    static std::map<InfoBarPosition, InfoBarManager::Factory> managers{
        {InfoBarPosition::TOP, &instanceOf<TopInfoBarManager>},
        {InfoBarPosition::TOP_RIGHT, &instanceOf<TopRightInfoBarManager>},
        {InfoBarPosition::BOTTOM_RIGHT, &instanceOf<BottomRightInfoBarManager>},
        {InfoBarPosition::TOP_LEFT, &instanceOf<TopLeftInfoBarManager>},
        {InfoBarPosition::BOTTOM_LEFT, &instanceOf<BottomLeftInfoBarManager>},
        {InfoBarPosition::BOTTOM, &instanceOf<BottomInfoBarManager>},
    };
    return managers;
}

std::invalid_argument invalidPosition(InfoBarPosition position)
{
    return std::invalid_argument(
        QStringLiteral("`%1` is an invalid animation type.").arg(toString(position)).toStdString());
}

} // namespace

InfoBarManager::InfoBarManager() : QObject(nullptr) {}

void InfoBarManager::register_(InfoBarPosition position, Factory factory)
{
    if (factory)
        registry().emplace(position, factory);
}

bool InfoBarManager::isRegistered(InfoBarPosition position)
{
    return registry().count(position) != 0;
}

InfoBarManager *InfoBarManager::make(InfoBarPosition position)
{
    if (InfoBarManager *manager = find(position))
        return manager;
    throw invalidPosition(position);
}

InfoBarManager *InfoBarManager::find(InfoBarPosition position)
{
    const auto &managers = registry();
    const auto it = managers.find(position);
    return it == managers.end() ? nullptr : it->second();
}

void InfoBarManager::add(InfoBar *infoBar)
{
    QWidget *parent = infoBar ? infoBar->parentWidget() : nullptr;
    if (!parent)
        return;

    auto it = m_stacks.find(parent);
    if (it == m_stacks.end()) {
        parent->installEventFilter(this);
        connect(parent, &QObject::destroyed, this, [this](QObject *obj) { forgetParent(obj); });
        Stack stack;
        stack.group = new QParallelAnimationGroup(this);
        it = m_stacks.insert(parent, stack);
    }
    Stack &stack = *it;
    prune(stack);
    for (const Held &held : std::as_const(stack.bars)) {
        if (held.bar == infoBar)
            return;
    }

    Held held;
    held.bar = infoBar;
    if (!stack.bars.isEmpty()) {
        // The group adopts it; its values are set at the next removal.
        auto *drop = new QPropertyAnimation(infoBar, "pos");
        drop->setDuration(kInfoBarDropDuration);
        stack.group->addAnimation(drop);
        m_dropAnis.append(drop);
        infoBar->setProperty("dropAni", QVariant::fromValue(drop));
        held.dropAni = drop;
    }
    // In the list before the slide is made, so that it ends at the stack's end.
    stack.bars.append(held);

    QPropertyAnimation *slide = createSlideAni(infoBar);
    m_slideAnis.append(slide);
    infoBar->setProperty("slideAni", QVariant::fromValue(slide));
    stack.bars.last().slideAni = slide;

    connect(infoBar, &InfoBar::closedSignal, this, [this, bar = QPointer<InfoBar>(infoBar)] { remove(bar); });
    slide->start();
}

void InfoBarManager::remove(InfoBar *infoBar)
{
    QWidget *parent = infoBar ? infoBar->parentWidget() : nullptr;
    const auto it = m_stacks.find(parent);
    if (!parent || it == m_stacks.end())
        return;

    Stack &stack = *it;
    prune(stack);
    const auto held = std::find_if(stack.bars.begin(), stack.bars.end(),
                                   [infoBar](const Held &h) { return h.bar == infoBar; });
    if (held == stack.bars.end())
        return;
    const Held taken = *held;
    stack.bars.erase(held);

    if (taken.dropAni) {
        // Taking it out of the group leaves it without parent: the bar keeps it.
        stack.group->removeAnimation(taken.dropAni);
        taken.dropAni->setParent(infoBar);
        m_dropAnis.removeAll(taken.dropAni);
    }
    if (taken.slideAni)
        m_slideAnis.removeAll(taken.slideAni);

    updateDropAni(parent);
    stack.group->start();
}

QPropertyAnimation *InfoBarManager::createSlideAni(InfoBar *infoBar)
{
    auto *ani = new QPropertyAnimation(infoBar, "pos", infoBar);
    ani->setEasingCurve(QEasingCurve::OutQuad);
    ani->setDuration(kInfoBarSlideDuration);
    ani->setStartValue(slideStartPos(infoBar));
    ani->setEndValue(pos(infoBar));
    return ani;
}

void InfoBarManager::updateDropAni(QWidget *parent)
{
    const auto it = m_stacks.find(parent);
    if (it == m_stacks.end())
        return;
    prune(*it);
    for (const Held &held : std::as_const(it->bars)) {
        if (!held.dropAni)
            continue;
        held.dropAni->setStartValue(held.bar->pos());
        held.dropAni->setEndValue(pos(held.bar));
    }
}

bool InfoBarManager::eventFilter(QObject *obj, QEvent *e)
{
    const auto it = m_stacks.find(obj);
    if (it == m_stacks.end())
        return false;

    if (e->type() == QEvent::Resize || e->type() == QEvent::WindowStateChange) {
        std::optional<QSize> size;
        if (e->type() == QEvent::Resize)
            size = static_cast<QResizeEvent *>(e)->size();
        placeBars(static_cast<QWidget *>(obj), size);
    }
    return QObject::eventFilter(obj, e);
}

void InfoBarManager::placeBars(QWidget *parent, const std::optional<QSize> &parentSize)
{
    const auto it = m_stacks.find(parent);
    if (it == m_stacks.end())
        return;
    prune(*it);
    for (const Held &held : std::as_const(it->bars)) {
        const QPoint to = pos(held.bar, parentSize);
        // A bar on its way (sliding in, or dropping into a closed one's place)
        // ends at the new place, not the old one.
        if (held.slideAni && held.slideAni->state() == QAbstractAnimation::Running)
            held.slideAni->setEndValue(to);
        if (held.dropAni && it->group && it->group->state() == QAbstractAnimation::Running)
            held.dropAni->setEndValue(to);
        held.bar->move(to);
    }
}

QList<InfoBar *> InfoBarManager::infoBars(const QWidget *parent) const
{
    QList<InfoBar *> bars;
    const auto it = m_stacks.constFind(parent);
    if (it != m_stacks.constEnd()) {
        for (const Held &held : it->bars) {
            if (held.bar)
                bars.append(held.bar);
        }
    }
    return bars;
}

QParallelAnimationGroup *InfoBarManager::aniGroup(const QWidget *parent) const
{
    const auto it = m_stacks.constFind(parent);
    return it == m_stacks.constEnd() ? nullptr : it->group;
}

namespace {

QList<QPropertyAnimation *> living(const QList<QPointer<QPropertyAnimation>> &anis)
{
    QList<QPropertyAnimation *> result;
    for (const auto &ani : anis) {
        if (ani)
            result.append(ani);
    }
    return result;
}

} // namespace

QList<QPropertyAnimation *> InfoBarManager::slideAnis() const
{
    return living(m_slideAnis);
}

QList<QPropertyAnimation *> InfoBarManager::dropAnis() const
{
    return living(m_dropAnis);
}

std::optional<InfoBarManager::Slot> InfoBarManager::slotOf(InfoBar *infoBar, const std::optional<QSize> &parentSize) const
{
    QWidget *parent = infoBar ? infoBar->parentWidget() : nullptr;
    const auto it = m_stacks.constFind(parent);
    if (!parent || it == m_stacks.constEnd())
        return std::nullopt;

    int above = 0;
    for (const Held &held : it->bars) {
        if (!held.bar)
            continue;
        if (held.bar == infoBar) {
            const QSize size = parentSize.value_or(parent->size());
            return Slot{size.width(), size.height(), infoBar->width(), infoBar->height(), above};
        }
        above += held.bar->height() + spacing;
    }
    return std::nullopt;
}

void InfoBarManager::prune(Stack &stack)
{
    for (qsizetype i = stack.bars.size() - 1; i >= 0; --i) {
        if (stack.bars.at(i).bar)
            continue;
        if (QPropertyAnimation *drop = stack.bars.at(i).dropAni) {
            stack.group->removeAnimation(drop);
            delete drop;
        }
        stack.bars.removeAt(i);
    }
    const auto dead = [](const QPointer<QPropertyAnimation> &ani) { return ani.isNull(); };
    m_slideAnis.removeIf(dead);
    m_dropAnis.removeIf(dead);
}

void InfoBarManager::forgetParent(const QObject *parent)
{
    const auto it = m_stacks.find(parent);
    if (it == m_stacks.end())
        return;
    delete it->group;
    m_stacks.erase(it);
    const auto dead = [](const QPointer<QPropertyAnimation> &ani) { return ani.isNull(); };
    m_slideAnis.removeIf(dead);
    m_dropAnis.removeIf(dead);
}

// ---------------------------------------------------------------- placements

QPoint TopInfoBarManager::pos(InfoBar *infoBar, const std::optional<QSize> &parentSize) const
{
    const auto s = slotOf(infoBar, parentSize);
    return s ? QPoint(floorHalf(s->W - s->w), margin + s->D) : QPoint();
}

QPoint TopInfoBarManager::slideStartPos(InfoBar *infoBar) const
{
    return slotOf(infoBar) ? pos(infoBar) - QPoint(0, kInfoBarSlideOffset) : QPoint();
}

QPoint TopRightInfoBarManager::pos(InfoBar *infoBar, const std::optional<QSize> &parentSize) const
{
    const auto s = slotOf(infoBar, parentSize);
    return s ? QPoint(s->W - s->w - margin, margin + s->D) : QPoint();
}

QPoint TopRightInfoBarManager::slideStartPos(InfoBar *infoBar) const
{
    return slotOf(infoBar) ? QPoint(infoBar->parentWidget()->width(), pos(infoBar).y()) : QPoint();
}

QPoint BottomRightInfoBarManager::pos(InfoBar *infoBar, const std::optional<QSize> &parentSize) const
{
    const auto s = slotOf(infoBar, parentSize);
    return s ? QPoint(s->W - s->w - margin, s->H - s->h - margin - s->D) : QPoint();
}

QPoint BottomRightInfoBarManager::slideStartPos(InfoBar *infoBar) const
{
    return slotOf(infoBar) ? QPoint(infoBar->parentWidget()->width(), pos(infoBar).y()) : QPoint();
}

QPoint TopLeftInfoBarManager::pos(InfoBar *infoBar, const std::optional<QSize> &parentSize) const
{
    const auto s = slotOf(infoBar, parentSize);
    return s ? QPoint(margin, margin + s->D) : QPoint();
}

QPoint TopLeftInfoBarManager::slideStartPos(InfoBar *infoBar) const
{
    return slotOf(infoBar) ? QPoint(-infoBar->width(), pos(infoBar).y()) : QPoint();
}

QPoint BottomLeftInfoBarManager::pos(InfoBar *infoBar, const std::optional<QSize> &parentSize) const
{
    const auto s = slotOf(infoBar, parentSize);
    return s ? QPoint(margin, s->H - s->h - margin - s->D) : QPoint();
}

QPoint BottomLeftInfoBarManager::slideStartPos(InfoBar *infoBar) const
{
    return slotOf(infoBar) ? QPoint(-infoBar->width(), pos(infoBar).y()) : QPoint();
}

QPoint BottomInfoBarManager::pos(InfoBar *infoBar, const std::optional<QSize> &parentSize) const
{
    const auto s = slotOf(infoBar, parentSize);
    return s ? QPoint(floorHalf(s->W - s->w), s->H - s->h - margin - s->D) : QPoint();
}

QPoint BottomInfoBarManager::slideStartPos(InfoBar *infoBar) const
{
    return slotOf(infoBar) ? pos(infoBar) + QPoint(0, kInfoBarSlideOffset) : QPoint();
}


// ---------------------------------------------------------------- bar area

InfoBarArea::InfoBarArea(QWidget *host)
    : QObject(host)
    , m_host(host)
    , m_foldButton(new TransparentPushButton(host))
{
    m_foldButton->setObjectName(QStringLiteral("infoBarAreaFoldButton"));
    m_foldButton->setIcon(SorvelIcon::CHEVRON_DOWN_MED);
    m_foldButton->hide();
    connect(m_foldButton, &QAbstractButton::clicked, this, &InfoBarArea::showNext);
    host->installEventFilter(this);
}

// The fold button is the host's child: it goes with the host.
InfoBarArea::~InfoBarArea() = default;

InfoBarArea *InfoBarArea::of(const QWidget *host)
{
    return host ? host->findChild<InfoBarArea *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool InfoBarArea::takes(const InfoBar *bar) const
{
    return bar && bar->duration < 0 && bar->parentWidget() == m_host && !bar->m_closed;
}

bool InfoBarArea::holds(const InfoBar *bar) const
{
    return bar && m_bars.contains(bar);
}

void InfoBarArea::add(InfoBar *bar)
{
    if (!takes(bar) || holds(bar))
        return;
    m_bars.removeAll(nullptr);
    m_bars.append(bar);
    bar->m_area = this;
    bar->installEventFilter(this);
    connect(bar, &InfoBar::closedSignal, this, [this, bar = QPointer<InfoBar>(bar)] {
        if (bar)
            release(bar);
    });
    connect(bar, &QObject::destroyed, this, [this] { place(); });
    // As wide as the band, which is more than it asks: the room goes before
    // the close button, which stands at the right end.
    bar->hBoxLayout->setStretchFactor(bar->closeButton, 1);
    bar->hBoxLayout->setAlignment(bar->closeButton, Qt::AlignTop | Qt::AlignRight);
    // Fitted to the band rather than to the host.
    bar->adjustText();
    // A new bar is seen at once, whatever was folded before.
    if (!window().contains(int(m_bars.size()) - 1))
        m_first = int(m_bars.size()) - 1;
    place();
}

void InfoBarArea::release(InfoBar *bar)
{
    const int index = int(m_bars.indexOf(bar));
    if (index < 0)
        return;
    m_bars.removeAt(index);
    bar->removeEventFilter(this);
    disconnect(bar, nullptr, this, nullptr);
    if (bar->m_area == this)
        bar->m_area = nullptr;
    if (index < m_first)
        --m_first;
    if (m_first >= m_bars.size())
        m_first = 0;
    // A closed bar stays until it is deleted: out of sight at once, as the
    // bars below it take its place.
    if (bar->m_closed)
        bar->hide();
    place();
}

QList<InfoBar *> InfoBarArea::bars() const
{
    QList<InfoBar *> result;
    for (const QPointer<InfoBar> &bar : m_bars) {
        if (bar)
            result << bar;
    }
    return result;
}

QList<InfoBar *> InfoBarArea::shownBars() const
{
    QList<InfoBar *> result;
    for (InfoBar *bar : bars()) {
        if (!bar->isHidden())
            result << bar;
    }
    return result;
}

int InfoBarArea::foldedCount() const
{
    return int(bars().size() - shownBars().size());
}

QAbstractButton *InfoBarArea::foldButton() const
{
    return m_foldButton;
}

void InfoBarArea::showNext()
{
    m_bars.removeAll(nullptr);
    const int count = int(m_bars.size());
    if (count == 0)
        return;
    const int shown = int(window().size());
    // Folded whole: opened, the first of them shows, whatever room it takes.
    if (shown == 0) {
        m_open = true;
        m_passed = 0;
        place();
        return;
    }
    m_first = (m_first + shown) % count;
    // Each bar seen once, the band folds back to what fits.
    if (m_open) {
        m_passed += shown;
        m_open = m_passed < count;
    }
    place();
}

void InfoBarArea::setTop(int top)
{
    if (top == m_top)
        return;
    m_top = top;
    place();
}

void InfoBarArea::setMargins(const QMargins &margins)
{
    if (margins == m_margins)
        return;
    m_margins = margins;
    for (InfoBar *bar : bars())
        bar->adjustText();
    place();
}

int InfoBarArea::maximumHeight() const
{
    return int((m_host->height() - m_top) * MAXIMUM_SHARE);
}

int InfoBarArea::barWidth() const
{
    return std::max(0, m_host->width() - m_margins.left() - m_margins.right());
}

QRect InfoBarArea::geometry() const
{
    return QRect(m_margins.left(), m_top, barWidth(), m_height);
}

int InfoBarArea::barHeight(const InfoBar *bar) const
{
    // Its texts are wrapped by their own line breaks: as wide as the band,
    // it is as high as it asks.
    return std::max(bar->sizeHint().height(), bar->minimumSizeHint().height());
}

QList<int> InfoBarArea::window(bool open) const
{
    QList<int> shown;
    const int count = int(m_bars.size());
    const int room = maximumHeight() - m_margins.top() - m_margins.bottom();
    const int fold = m_foldButton->sizeHint().height();
    int used = 0;
    for (int k = 0; k < count; ++k) {
        const int index = (m_first + k) % count;
        const InfoBar *bar = m_bars.at(index);
        if (!bar)
            continue;
        const int height = barHeight(bar) + (k > 0 ? SPACING : 0);
        const bool more = k + 1 < count;
        const bool fits = used + height + (more || open ? SPACING + fold : 0) <= room;
        // Opened by the user, the band shows one bar whatever room it takes.
        if (!fits && !(k == 0 && open))
            break;
        shown << index;
        used += height;
    }
    return shown;
}

QList<int> InfoBarArea::window() const
{
    return window(m_open);
}

void InfoBarArea::place()
{
    // Placing resizes the bars, which asks for another placing.
    if (m_placing)
        return;
    QScopedValueRollback<bool> placing(m_placing, true);
    m_bars.removeAll(nullptr);
    if (m_first >= m_bars.size())
        m_first = 0;
    // Where all of them fit, there is nothing left to open.
    if (m_open && window(false).size() == m_bars.size())
        m_open = false;
    const QList<int> shown = window();
    const int width = barWidth();
    int y = m_top + m_margins.top();
    for (qsizetype k = 0; k < shown.size(); ++k) {
        InfoBar *bar = m_bars.at(shown.at(k));
        if (k > 0)
            y += SPACING;
        // Shown first: its show fits its texts anew, and its size with them.
        if (bar->isHidden())
            bar->show();
        const QRect to(m_margins.left(), y, width, barHeight(bar));
        if (bar->geometry() != to)
            bar->setGeometry(to);
        bar->raise();
        y += to.height();
    }
    for (int i = 0; i < m_bars.size(); ++i) {
        if (!shown.contains(i) && !m_bars.at(i)->isHidden())
            m_bars.at(i)->hide();
    }
    const int folded = int(m_bars.size() - shown.size());
    if (folded > 0 || m_open) {
        if (!shown.isEmpty())
            y += SPACING;
        m_foldButton->setText(foldText(shown.isEmpty(), folded, width));
        const QSize size = m_foldButton->sizeHint();
        m_foldButton->setGeometry(m_margins.left(), y, std::min(size.width(), width), size.height());
        m_foldButton->show();
        m_foldButton->raise();
        y += size.height();
    } else if (!m_foldButton->isHidden()) {
        m_foldButton->hide();
    }
    const int height = m_bars.isEmpty() ? 0 : y + m_margins.bottom() - m_top;
    if (height == m_height)
        return;
    m_height = height;
    emit heightChanged(height);
}

QString InfoBarArea::foldText(bool none, int folded, int width) const
{
    if (folded == 0)
        return QCoreApplication::translate("InfoBarArea", "Show less");
    const QString more = QCoreApplication::translate("InfoBarArea", "%1 more").arg(folded);
    if (!none)
        return more;
    // Folded whole: the line names what comes first, cut to the band.
    const QString title = m_bars.at(m_first)->title;
    const QString tail = folded > 1
        ? QStringLiteral(" \u00b7 ") + QCoreApplication::translate("InfoBarArea", "%1 more").arg(folded - 1)
        : QString();
    const QFontMetrics metrics(m_foldButton->font());
    // The button's icon and padding take the rest.
    const int room = width - m_foldButton->sizeHint().width() + metrics.horizontalAdvance(m_foldButton->text())
        - metrics.horizontalAdvance(tail);
    return metrics.elidedText(title, Qt::ElideRight, std::max(room, 0)) + tail;
}

bool InfoBarArea::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_host) {
        if (e->type() == QEvent::Resize)
            place();
        return false;
    }
    auto *bar = qobject_cast<InfoBar *>(watched);
    if (!bar || !holds(bar))
        return false;
    if (e->type() == QEvent::ParentChange)
        release(bar);
    else if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)
        place();
    return false;
}

} // namespace lumetta

using namespace lumetta;

// ---------------------------------------------------------------- icon widget

InfoIconWidget::InfoIconWidget(const IconValue &icon, QWidget *parent) : QWidget(parent), icon(icon)
{
    setFixedSize(SIZE, SIZE);
}

void InfoIconWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (icon.isThemed() && icon.sorvelIcon() == &InfoBarIcon::INFORMATION) {
        // Only the disc (the first path) takes the accent colour.
        drawIcon(icon, &painter, ICON_RECT, QIcon::Off, {{QStringLiteral("fill"), themeColor().name()}},
                 QList<int>{0});
    } else {
        drawIcon(icon, &painter, ICON_RECT);
    }
}

// ---------------------------------------------------------------- desktop view

DesktopInfoBarView::DesktopInfoBarView(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    if (QScreen *screen = QApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
}

// ---------------------------------------------------------------- bar

namespace {

// The fewest characters a line of content is wrapped to when a bar on show
// must be made narrower to fit its parent.
constexpr double kNarrowestContentBudget = 20.0;
// The same for the title, once the content is as narrow as it goes.
constexpr double kNarrowestTitleBudget = 10.0;

// Refuses an unregistered position before the frame exists, so that a failed
// construction leaves nothing behind in the parent.
QWidget *checkedParent(InfoBarPosition position, QWidget *parent)
{
    if (position != InfoBarPosition::NONE && !InfoBarManager::isRegistered(position))
        throw invalidPosition(position);
    return parent;
}

QBoxLayout *makeBoxLayout(Qt::Orientation orient)
{
    if (orient == Qt::Horizontal)
        return new QHBoxLayout;
    return new QVBoxLayout;
}

} // namespace

InfoBar::InfoBar(const IconValue &icon, const QString &title, const QString &content, Qt::Orientation orient,
                 bool isClosable, int duration, Position position, QWidget *parent)
    : QFrame(checkedParent(position, parent))
    , title(title)
    , content(content)
    , orient(orient)
    , icon(icon)
    , duration(duration)
    , isClosable(isClosable)
    , position(position)
    , titleLabel(new QLabel(this))
    , contentLabel(new QLabel(this))
    , closeButton(new TransparentToolButton(SorvelIcon::CLOSE, this))
    , iconWidget(new InfoIconWidget(icon))
    , hBoxLayout(new QHBoxLayout(this))
    , textLayout(makeBoxLayout(orient))
    , widgetLayout(makeBoxLayout(orient))
    , opacityEffect(new QGraphicsOpacityEffect(this))
    , opacityAni(new QPropertyAnimation(opacityEffect, "opacity", this))
{
    initWidget();
}

InfoBar::InfoBar(const IconValue &icon, const QString &title, const QString &content, const Options &options)
    : InfoBar(icon, title, content, options.orient, options.isClosable, options.duration, options.position,
              options.parent)
{
    m_key = options.key;
}

void InfoBar::initWidget()
{
    opacityEffect->setOpacity(1);
    setGraphicsEffect(opacityEffect);

    closeButton->setFixedSize(CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE);
    closeButton->setIconSize(QSize(CLOSE_ICON_SIZE, CLOSE_ICON_SIZE));
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setVisible(isClosable);

    setQss();
    initLayout();

    connect(closeButton, &QAbstractButton::clicked, this, &QWidget::close);
}

void InfoBar::setQss()
{
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    // Set before the sheet, so that the first polish already sees it. Only a
    // member of an icon enumeration names a severity; a QIcon (an Icon too) does not.
    if (icon.isThemed()) {
        if (const auto value = icon.sorvelIcon()->memberValue())
            setProperty("type", *value);
    }
    SorvelStyleSheet::INFO_BAR.apply(this);
}

void InfoBar::initLayout()
{
    hBoxLayout->setContentsMargins(6, 6, 6, 6);
    hBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);
    textLayout->setSizeConstraint(QLayout::SetMinimumSize);
    textLayout->setAlignment(Qt::AlignTop);
    textLayout->setContentsMargins(1, 8, 0, 8);

    hBoxLayout->setSpacing(0);
    textLayout->setSpacing(5);

    hBoxLayout->addWidget(iconWidget, 0, Qt::AlignTop | Qt::AlignLeft);

    textLayout->addWidget(titleLabel, 1, Qt::AlignTop);
    titleLabel->setVisible(!title.isEmpty());

    if (orient == Qt::Horizontal)
        textLayout->addSpacing(7);

    textLayout->addWidget(contentLabel, 1, Qt::AlignTop);
    contentLabel->setVisible(!content.isEmpty());
    hBoxLayout->addLayout(textLayout);

    if (orient == Qt::Horizontal) {
        hBoxLayout->addLayout(widgetLayout);
        widgetLayout->setSpacing(10);
    } else {
        textLayout->addLayout(widgetLayout);
    }

    hBoxLayout->addSpacing(12);
    hBoxLayout->addWidget(closeButton, 0, Qt::AlignTop | Qt::AlignLeft);

    adjustText();
}

int InfoBar::fitWidth() const
{
    if (m_area)
        return m_area->barWidth();
    return parentWidget() ? parentWidget()->width() - 2 * InfoBarManager::MARGIN : PARENTLESS_WIDTH;
}

void InfoBar::adjustText()
{
    // A bar in a band wraps as a floating one as wide as the band would.
    const double w = m_area ? fitWidth() + 2 * InfoBarManager::MARGIN - 50
                            : (parentWidget() ? parentWidget()->width() - 50 : PARENTLESS_WIDTH);

    double titleBudget = std::max(std::min(w / 10, 120.0), 30.0);
    titleLabel->setText(TextWrap::wrap(title, titleBudget, false).first);

    double contentBudget = std::max(std::min(w / 9, 120.0), 30.0);
    contentLabel->setText(TextWrap::wrap(content, contentBudget, false).first);

    // The layout first: it holds the bar at least as wide as the texts it
    // last laid out, and a narrower wrap would be measured as wide as those.
    const auto fit = [this] {
        layout()->activate();
        adjustSize();
    };
    fit();

    // Side by side, the title, the content and the added widgets may ask for
    // more than the parent has at a large zoom: a bar on show wider than its
    // parent would be cut at both ends, its close button out of reach. The
    // content wraps tighter until the bar fits; in a band, whatever its orientation.
    if ((orient != Qt::Horizontal && !m_area) || !isVisible() || !parentWidget())
        return;
    const int room = fitWidth();
    while (width() > room && contentBudget > kNarrowestContentBudget) {
        contentBudget = std::max(contentBudget - 10, kNarrowestContentBudget);
        contentLabel->setText(TextWrap::wrap(content, contentBudget, false).first);
        fit();
    }
    // Side by side, a long title alone can still be wider than the room.
    while (width() > room && titleBudget > kNarrowestTitleBudget) {
        titleBudget = std::max(titleBudget - 5, kNarrowestTitleBudget);
        titleLabel->setText(TextWrap::wrap(title, titleBudget, false).first);
        fit();
    }
}

void InfoBar::addWidget(QWidget *widget, int stretch)
{
    widgetLayout->addSpacing(6);
    const Qt::Alignment align = orient == Qt::Vertical ? Qt::AlignTop : Qt::AlignVCenter;
    widgetLayout->addWidget(widget, stretch, Qt::AlignLeft | align);
    // Placed at its size of the show, it would stand off its place (out of
    // the parent, at the foot) by what the widget adds. The layout would
    // show the widget only in a later turn, and count it only then.
    if (isVisible() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
        widget->show();
    refit();
}

void InfoBar::setContent(const QString &text)
{
    content = text;
    adjustText();
    refit();
}

void InfoBar::refit()
{
    adjustText();
    if (InfoBarManager *manager = InfoBarManager::find(position); manager && parentWidget())
        manager->placeBars(parentWidget());
}

void InfoBar::setKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    if (isVisible())
        replaceSameKey();
}

void InfoBar::replaceSameKey()
{
    closeKeyed(parentWidget(), m_key, this);
}

void InfoBar::closeKeyed(QWidget *parent, const QString &key, const InfoBar *except)
{
    // Bars of their own carry no key.
    if (!parent || key.isEmpty())
        return;
    for (InfoBar *other : parent->findChildren<InfoBar *>(Qt::FindDirectChildrenOnly)) {
        // A bar folded away in its band is hidden, yet on show.
        if (other == except || other->m_closed || (other->isHidden() && !other->m_area) || other->m_key != key)
            continue;
        // Hidden first: a closed bar stays on screen until it is deleted.
        other->hide();
        other->close();
    }
}

void InfoBar::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    lightBackgroundColor = light;
    darkBackgroundColor = dark;
    update();
}

bool InfoBar::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == parent() && (e->type() == QEvent::Resize || e->type() == QEvent::WindowStateChange))
        adjustText();
    return QFrame::eventFilter(obj, e);
}

void InfoBar::closeEvent(QCloseEvent *e)
{
    m_closed = true;
    QPointer<InfoBar> guard(this);
    emit closedSignal();
    if (!guard)
        return;
    deleteLater();
    // The bar stays on screen until the deferred deletion takes it.
    e->ignore();
}

void InfoBar::showEvent(QShowEvent *e)
{
    // A lasting bar of a parent with a bar area stands there, fitted to it.
    InfoBarArea *area = InfoBarArea::of(parentWidget());
    if (area && area->takes(this))
        m_area = area;
    adjustText();
    QFrame::showEvent(e);

    // Precise: a coarse timer may fire 5 % early, cutting a long display short.
    if (duration >= 0)
        QTimer::singleShot(duration, Qt::PreciseTimer, this, &InfoBar::fadeOut);
    // Before the manager takes this bar: it comes in where the stack has closed up.
    replaceSameKey();

    // The manager's filter goes on the parent first: Qt runs the newest filter
    // first, so on a resize the bar re-wraps before its manager places it.
    if (m_area) {
        m_area->add(this);
    } else if (position != Position::NONE) {
        if (InfoBarManager *manager = InfoBarManager::find(position))
            manager->add(this);
    }
    if (QWidget *parent = parentWidget())
        parent->installEventFilter(this);
}

void InfoBar::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    if (!lightBackgroundColor)
        return;

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDarkTheme() ? darkBackgroundColor.value_or(QColor()) : *lightBackgroundColor);
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), CUSTOM_RADIUS, CUSTOM_RADIUS);
}

void InfoBar::fadeOut()
{
    opacityAni->setDuration(kInfoBarFadeDuration);
    opacityAni->setStartValue(1.0);
    opacityAni->setEndValue(0.0);
    connect(opacityAni, &QAbstractAnimation::finished, this, &QWidget::close);
    opacityAni->start();
}

InfoBar *InfoBar::new_(const IconValue &icon, const QString &title, const QString &content, Qt::Orientation orient,
                       bool isClosable, int duration, Position position, QWidget *parent)
{
    auto *bar = new InfoBar(icon, title, content, orient, isClosable, duration, position, parent);
    bar->show();
    return bar;
}

InfoBar *InfoBar::new_(const IconValue &icon, const QString &title, const QString &content, const Options &options)
{
    auto *bar = new InfoBar(icon, title, content, options);
    bar->show();
    return bar;
}

InfoBar *InfoBar::info(const QString &title, const QString &content, Qt::Orientation orient, bool isClosable,
                       int duration, Position position, QWidget *parent)
{
    return new_(InfoBarIcon::INFORMATION, title, content, orient, isClosable, duration, position, parent);
}

InfoBar *InfoBar::info(const QString &title, const QString &content, const Options &options)
{
    return new_(InfoBarIcon::INFORMATION, title, content, options);
}

InfoBar *InfoBar::success(const QString &title, const QString &content, Qt::Orientation orient, bool isClosable,
                          int duration, Position position, QWidget *parent)
{
    return new_(InfoBarIcon::SUCCESS, title, content, orient, isClosable, duration, position, parent);
}

InfoBar *InfoBar::success(const QString &title, const QString &content, const Options &options)
{
    return new_(InfoBarIcon::SUCCESS, title, content, options);
}

InfoBar *InfoBar::warning(const QString &title, const QString &content, Qt::Orientation orient, bool isClosable,
                          int duration, Position position, QWidget *parent)
{
    return new_(InfoBarIcon::WARNING, title, content, orient, isClosable, duration, position, parent);
}

InfoBar *InfoBar::warning(const QString &title, const QString &content, const Options &options)
{
    return new_(InfoBarIcon::WARNING, title, content, options);
}

InfoBar *InfoBar::error(const QString &title, const QString &content, Qt::Orientation orient, bool isClosable,
                        int duration, Position position, QWidget *parent)
{
    return new_(InfoBarIcon::ERROR, title, content, orient, isClosable, duration, position, parent);
}

InfoBar *InfoBar::error(const QString &title, const QString &content, const Options &options)
{
    return new_(InfoBarIcon::ERROR, title, content, options);
}

DesktopInfoBarView *InfoBar::desktopView()
{
    // Shared by every bar of the run; rebuilt only if something destroyed it.
    static QPointer<DesktopInfoBarView> view;
    if (!view) {
        view = new DesktopInfoBarView;
        view->show();
    }
    return view;
}
