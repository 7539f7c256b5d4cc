#include "toolkit/components/widgets/info_bar.h"

#include "toolkit/common/auto_wrap.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/press_shield.h"
#include "toolkit/base/color.h"
#include "toolkit/common/hover_follow.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar_details.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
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
    const QPoint clear(0, clearShift(infoBar->parentWidget()));
    ani->setStartValue(slideStartPos(infoBar) + clear);
    ani->setEndValue(pos(infoBar) + clear);
    return ani;
}

void InfoBarManager::updateDropAni(QWidget *parent)
{
    const auto it = m_stacks.find(parent);
    if (it == m_stacks.end())
        return;
    prune(*it);
    const QPoint clear(0, clearShift(parent));
    for (const Held &held : std::as_const(it->bars)) {
        if (!held.dropAni)
            continue;
        held.dropAni->setStartValue(held.bar->pos());
        held.dropAni->setEndValue(pos(held.bar) + clear);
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
    const QPoint clear(0, clearShift(parent, parentSize));
    for (const Held &held : std::as_const(it->bars)) {
        const QPoint to = pos(held.bar, parentSize) + clear;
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

int InfoBarManager::clearShift(QWidget *parent, const std::optional<QSize> &parentSize) const
{
    const auto it = m_stacks.constFind(parent);
    if (!parent || it == m_stacks.constEnd())
        return 0;
    // The control the user pressed last, and the one with the focus, as
    // they stand in the parent now.
    QList<QRect> kept;
    for (const QWidget *control : {static_cast<const QWidget *>(PressShield::instance()->lastPressed()),
                                   static_cast<const QWidget *>(QApplication::focusWidget())}) {
        if (!control || !control->isVisible() || control->window() != parent->window() || control == parent
            || control->isAncestorOf(parent))
            continue;
        // A bar's own button goes with its bar.
        bool inBar = false;
        for (const QWidget *part = control; part && !inBar; part = part->parentWidget())
            inBar = qobject_cast<const InfoBar *>(part) != nullptr;
        if (inBar)
            continue;
        const QPoint at = parent->mapFrom(parent->window(), control->mapTo(parent->window(), QPoint(0, 0)));
        const QRect rect(at, control->size());
        if (!kept.contains(rect))
            kept << rect;
    }
    QList<QRect> stack;
    for (const Held &held : it->bars) {
        if (held.bar)
            stack << QRect(pos(held.bar, parentSize), held.bar->size());
    }
    if (kept.isEmpty() || stack.isEmpty())
        return 0;
    const int height = parentSize.value_or(parent->size()).height();
    int top = stack.first().top();
    int bottom = stack.first().bottom();
    for (const QRect &bar : std::as_const(stack)) {
        top = std::min(top, bar.top());
        bottom = std::max(bottom, bar.bottom());
    }
    // Moved as a whole, so that its order holds: inside the parent and over
    // none of the controls.
    const auto clearOf = [&](const QList<QRect> &controls, int shift) {
        if (top + shift < 0 || bottom + shift >= height)
            return false;
        for (const QRect &bar : std::as_const(stack)) {
            for (const QRect &control : controls) {
                if (bar.translated(0, shift).intersects(control))
                    return false;
            }
        }
        return true;
    };
    // Past the nearest edge of a control that leaves the stack clear, the
    // way the stack grows first (above a control for one at the foot); the
    // other way where that way has no room (a tall band below leaves little
    // above). Where no place is clear of both, clear of the pressed one.
    const bool up = growsUp();
    for (const QList<QRect> &controls : {kept, kept.mid(0, 1)}) {
        if (clearOf(controls, 0))
            return 0;
        std::optional<int> ahead;
        std::optional<int> back;
        for (const QRect &control : controls) {
            for (const int shift : {control.top() - spacing - bottom - 1, control.bottom() + 1 + spacing - top}) {
                if (!clearOf(controls, shift))
                    continue;
                std::optional<int> &side = (shift < 0) == up ? ahead : back;
                if (!side || std::abs(shift) < std::abs(*side))
                    side = shift;
            }
        }
        if (ahead || back)
            return ahead ? *ahead : *back;
    }
    return 0;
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
            // Over the parent's band at its foot, where it has one.
            const InfoBarArea *band = InfoBarArea::of(parent);
            const int foot = band && band->height() > 0 ? band->height() + band->bottom() : 0;
            return Slot{size.width(), size.height() - foot, infoBar->width(), infoBar->height(), above};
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

bool BottomRightInfoBarManager::growsUp() const
{
    return true;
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

bool BottomLeftInfoBarManager::growsUp() const
{
    return true;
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

bool BottomInfoBarManager::growsUp() const
{
    return true;
}

QPoint BottomInfoBarManager::slideStartPos(InfoBar *infoBar) const
{
    return slotOf(infoBar) ? pos(infoBar) + QPoint(0, kInfoBarSlideOffset) : QPoint();
}


// ---------------------------------------------------------------- bar area

namespace {

enum class BarKind { Failure, Warning, Notice };

// Above and below the text of the line's buttons, at the least, where they
// stand in the room beside a bar's title.
constexpr int kLineRoomPadding = 4;

// "%n failure(s)" in the catalogue's words; without a catalogue that has it,
// in plain English.
QString counted(const char *source, const char *one, const char *many, int n)
{
    const QString text = QCoreApplication::translate("InfoBarArea", source, nullptr, n);
    if (text != QString::fromLatin1(source).replace(QLatin1String("%n"), QString::number(n)))
        return text;
    return QString::fromLatin1(n == 1 ? one : many).arg(n);
}

BarKind kindOf(const InfoBar *bar)
{
    if (bar->icon.isThemed()) {
        if (bar->icon.sorvelIcon() == &InfoBarIcon::ERROR)
            return BarKind::Failure;
        if (bar->icon.sorvelIcon() == &InfoBarIcon::WARNING)
            return BarKind::Warning;
    }
    return BarKind::Notice;
}

// The bar's controls that Tab reaches, in the order of the window's chain
// from the bar on (a widget added later stands elsewhere in the chain).
QList<QWidget *> tabStops(const InfoBar *bar)
{
    QList<QWidget *> stops;
    for (QWidget *w = bar->nextInFocusChain(); w && w != bar; w = w->nextInFocusChain()) {
        if (bar->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            stops << w;
    }
    return stops;
}

// Whether Tab goes from `first` straight to `second`.
bool followsInTabOrder(const QWidget *first, const QWidget *second)
{
    for (const QWidget *w = first->nextInFocusChain(); w && w != first; w = w->nextInFocusChain()) {
        if (w == second)
            return true;
        if ((w->focusPolicy() & Qt::TabFocus) && !first->isAncestorOf(w))
            return false;
    }
    return false;
}

// Puts each stop of `order` straight after the one before it in the chain,
// only where it stands elsewhere: a move in the chain is a walk along it.
void chainInOrder(const QList<QWidget *> &order)
{
    for (qsizetype i = 1; i < order.size(); ++i) {
        if (!followsInTabOrder(order.at(i - 1), order.at(i)))
            QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
}

} // namespace

InfoBarArea::InfoBarArea(QWidget *host)
    : QObject(host)
    , m_host(host)
    , m_foldButton(new TransparentPushButton(host))
    , m_detailsButton(new TransparentPushButton(host))
{
    m_foldButton->setObjectName(QStringLiteral("infoBarAreaFoldButton"));
    m_foldButton->setIcon(SorvelIcon::CHEVRON_DOWN_MED);
    m_foldButton->hide();
    connect(m_foldButton, &QAbstractButton::clicked, this, &InfoBarArea::showNext);
    m_detailsButton->setObjectName(QStringLiteral("infoBarAreaDetailsButton"));
    m_detailsButton->setIcon(SorvelIcon::DOCUMENT);
    m_detailsButton->setText(QCoreApplication::translate("InfoBarArea", "Details"));
    m_detailsButton->hide();
    connect(m_detailsButton, &QAbstractButton::clicked, this, &InfoBarArea::showDetails);
    // Moved by the band (a bar came or went, the host changed its size),
    // they keep no highlight for a pointer they left.
    for (QWidget *button : {static_cast<QWidget *>(m_foldButton), static_cast<QWidget *>(m_detailsButton)})
        followHoverOnMove(button);
    host->installEventFilter(this);
    // Tab's key, wherever the focus is in the host.
    qApp->installEventFilter(this);
}

// The buttons are the host's children: they go with the host.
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
    bar->setStacked(true);
    bar->keepPartsAtTop(true);
    bar->hBoxLayout->setStretchFactor(bar->closeButton, 1);
    bar->hBoxLayout->setAlignment(bar->closeButton, Qt::AlignTop | Qt::AlignRight);
    // A new bar is seen at once, unless a pinned one must stay in sight: it
    // waits behind that one, which is on show again if the user had paged
    // away from it.
    InfoBar *first = firstPage();
    if (bar->isPinned() || !first->isPinned())
        m_shown = bar;
    else if (!shownBar() || !shownBar()->isPinned())
        m_shown = first;
    // Fitted to the band rather than to the host.
    bar->adjustText();
    place();
}

void InfoBarArea::pinned(InfoBar *bar)
{
    if (bar->isPinned())
        m_shown = bar;
    place();
}

void InfoBarArea::release(InfoBar *bar)
{
    if (!m_bars.contains(bar))
        return;
    m_bars.removeAll(bar);
    bar->removeEventFilter(this);
    disconnect(bar, nullptr, this, nullptr);
    if (bar->m_area == this)
        bar->m_area = nullptr;
    bar->setStacked(false);
    bar->keepPartsAtTop(false);
    bar->setContentLineLimit(0);
    if (m_shown == bar)
        m_shown = nullptr;
    // A closed bar stays until it is deleted: out of sight at once, as the
    // next one takes its place.
    if (bar->m_closed)
        bar->hide();
    place();
}

QList<InfoBar *> InfoBarArea::bars() const
{
    QList<InfoBar *> pinned;
    QList<InfoBar *> others;
    for (const QPointer<InfoBar> &bar : m_bars) {
        if (bar)
            (bar->isPinned() ? pinned : others) << bar;
    }
    return pinned + others;
}

QList<InfoBar *> InfoBarArea::pages() const
{
    QList<InfoBar *> result;
    for (const QPointer<InfoBar> &bar : m_bars) {
        if (bar && bar->isPinned())
            result << bar;
    }
    for (auto it = m_bars.crbegin(); it != m_bars.crend(); ++it) {
        if (*it && !(*it)->isPinned())
            result << *it;
    }
    return result;
}

InfoBar *InfoBarArea::firstPage() const
{
    return pages().value(0);
}

InfoBar *InfoBarArea::shownBar() const
{
    return m_shown && holds(m_shown) ? m_shown.data() : nullptr;
}

QList<InfoBar *> InfoBarArea::shownBars() const
{
    InfoBar *bar = shownBar();
    return bar ? QList<InfoBar *>{bar} : QList<InfoBar *>{};
}

int InfoBarArea::foldedCount() const
{
    return int(bars().size() - shownBars().size());
}

QAbstractButton *InfoBarArea::foldButton() const
{
    return m_foldButton;
}

QAbstractButton *InfoBarArea::detailsButton() const
{
    return m_detailsButton;
}

void InfoBarArea::showNext()
{
    const QList<InfoBar *> all = pages();
    if (all.size() < 2)
        return;
    const qsizetype at = all.indexOf(shownBar());
    m_shown = all.at((at + 1) % all.size());
    place();
}

QWidget *InfoBarArea::showDetails()
{
    InfoBar *bar = shownBar();
    if (!bar || !bar->isContentCut())
        return nullptr;
    auto *box = new InfoBarDetails(bar->title, bar->content, m_host->window());
    box->show();
    return box;
}

void InfoBarArea::setBottom(int bottom)
{
    if (bottom == m_bottom)
        return;
    m_bottom = bottom;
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
    return int((m_host->height() - m_bottom) * MAXIMUM_SHARE);
}

int InfoBarArea::barWidth() const
{
    return std::max(0, m_host->width() - m_margins.left() - m_margins.right());
}

QRect InfoBarArea::geometry() const
{
    return QRect(m_margins.left(), m_host->height() - m_bottom - m_height, barWidth(), m_height);
}

QRect InfoBarArea::barsRect() const
{
    return m_barsRect;
}

int InfoBarArea::barHeight(const InfoBar *bar) const
{
    // Its texts are wrapped by their own line breaks: as wide as the band,
    // it is as high as it asks.
    return std::max(bar->sizeHint().height(), bar->minimumSizeHint().height());
}

int InfoBarArea::lineHeight() const
{
    return std::max(m_foldButton->sizeHint().height(), m_detailsButton->sizeHint().height());
}

bool InfoBarArea::fit(InfoBar *bar, int lineWhole, int lineCut)
{
    const int room = maximumHeight() - m_margins.top() - m_margins.bottom();
    // Whole, with the row for the line where others wait; cut, with the
    // row for its "Details" in any case (where the line needs a row).
    const int whole = room - lineWhole;
    const int left = room - lineCut;
    const int step = bar->contentLabel->fontMetrics().lineSpacing();
    const int lines = bar->m_contentLines;
    const int total = bar->contentLineCount();
    // Already fitted: wrapped anew, the bar would ask for another placing.
    if (lines == 0 && barHeight(bar) <= whole)
        return false;
    if (lines > 0 && bar->isContentCut() && (lines == 1 || barHeight(bar) <= left)
        && barHeight(bar) + step > left && barHeight(bar) + (total - lines) * step > whole)
        return true;

    bar->setContentLineLimit(0);
    if (barHeight(bar) <= whole)
        return false;
    // The first line of its text shows, whatever room the share leaves.
    int limit = std::max(bar->contentLineCount() - 1, 1);
    bar->setContentLineLimit(limit);
    while (limit > 1 && barHeight(bar) > left)
        bar->setContentLineLimit(--limit);
    return bar->isContentCut();
}

int InfoBarArea::rowHeight(const InfoBar *bar) const
{
    return bar->textLayout->spacing() + lineHeight();
}

QRect InfoBarArea::footOf(const InfoBar *bar) const
{
    // As low as its buttons below its texts stand, from where its texts
    // start to where its close button ends.
    const QMargins frame = bar->hBoxLayout->contentsMargins();
    const int bottom = bar->height() - frame.bottom() - bar->textLayout->contentsMargins().bottom();
    const int left = bar->textLayout->contentsRect().left();
    const int right = bar->width() - frame.right();
    return QRect(left, bottom - lineHeight(), std::max(0, right - left), lineHeight());
}

InfoBarArea::Rooms InfoBarArea::roomsOf(const InfoBar *bar) const
{
    Rooms rooms;
    // At its foot, right of whatever of the bar stands there: its buttons;
    // none beside its text, which may run to the bar's end.
    const QRect foot = footOf(bar);
    int left = foot.left();
    for (const QWidget *part : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect at = part->geometry();
        if (!part->isHidden() && at.top() <= foot.bottom() && at.bottom() >= foot.top())
            left = std::max(left, at.right() + 1 + SPACING);
    }
    if (left <= foot.right())
        rooms.foot = QRect(left, foot.top(), foot.right() + 1 - left, foot.height());

    // Beside the title, before the close button, above the content.
    if (!bar->titleLabel->isHidden()) {
        const QLabel *label = bar->titleLabel;
        const QRect close = bar->closeButton->isHidden() ? QRect() : bar->closeButton->geometry();
        const int right = bar->width() - bar->hBoxLayout->contentsMargins().right() - SPACING;
        int text = 0;
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            text = std::max(text, label->fontMetrics().horizontalAdvance(line));
        const int start = label->x() + label->contentsRect().left() + text + SPACING;
        const int end = close.isNull() ? right : std::min(right, close.left() - SPACING);
        const int top = bar->hBoxLayout->contentsMargins().top();
        const int bottom = bar->contentLabel->isHidden() ? label->geometry().bottom() : bar->contentLabel->y() - 1;
        // Centred on the close button's row, as high as the room above the
        // content lets it be, where that holds a line of the button's text.
        const int height = std::min(lineHeight(), bottom - top + 1);
        const int centre = close.isNull() ? label->geometry().center().y() : close.center().y();
        const int y = std::clamp(centre - height / 2, top, bottom + 1 - height);
        if (height >= m_detailsButton->fontMetrics().height() + 2 * kLineRoomPadding && end > start)
            rooms.title = QRect(start, y, end - start, height);
    }
    return rooms;
}

int InfoBarArea::foldPadding() const
{
    // The button's icon and padding beside its text.
    return m_foldButton->sizeHint().width() - QFontMetrics(m_foldButton->font()).horizontalAdvance(m_foldButton->text());
}

int InfoBarArea::foldWidth() const
{
    // Whichever bar is on show, the button stays as it is: it pages on
    // under a pointer that stays where it was.
    const QFontMetrics metrics(m_foldButton->font());
    int widest = 0;
    for (const InfoBar *bar : pages())
        widest = std::max(widest, metrics.horizontalAdvance(foldText(bar)));
    return foldPadding() + widest;
}

InfoBarArea::Line InfoBarArea::arrange(const InfoBar *bar, const Rooms &rooms, bool folded, bool cut) const
{
    Line line;
    const int fold = folded ? foldWidth() : 0;
    const int details = cut ? m_detailsButton->sizeHint().width() : 0;
    const int both = fold + details + (fold > 0 && details > 0 ? SPACING : 0);
    if (both == 0 || rooms.foot.width() >= both)
        return line;
    // Details stands before the fold's button only where that keeps its
    // whole width, and by the title rather than take a row of the share
    // from the text; the fold's button keeps its place.
    const bool byTitle = details > 0 && rooms.title.width() >= details;
    line.row = rooms.foot.width() < fold || !byTitle;
    line.detailsByTitle = byTitle && (!line.row || footOf(bar).width() < both);
    return line;
}

void InfoBarArea::placeLine(InfoBar *shown, const Rooms &rooms, const Line &line, bool folded, bool cut)
{
    // Right-aligned at the foot of the bar, which stands at the band's foot:
    // the fold's button at the end, as wide as its widest text, Details before it.
    const QRect foot = footOf(shown).translated(m_barsRect.topLeft());
    const int details = m_detailsButton->sizeHint().width();
    int end = foot.right() + 1;
    const auto put = [](TransparentPushButton *button, const QRect &rect) {
        button->setGeometry(rect);
        button->show();
        button->raise();
    };
    if (folded) {
        const int wanted = foldWidth();
        // Only a row too narrow for its whole text, and Details with it where
        // the title has no room for that, cuts it.
        const int room = (line.row ? foot.width() : rooms.foot.width())
            - (cut && !line.detailsByTitle ? details + SPACING : 0);
        const int width = std::clamp(room, 0, wanted);
        const QString text = foldText(shown);
        const int padding = foldPadding();
        m_foldButton->setText(width < wanted ? QFontMetrics(m_foldButton->font())
                                                   .elidedText(text, Qt::ElideRight, std::max(width - padding, 0))
                                             : text);
        put(m_foldButton, QRect(end - width, foot.top(), width, foot.height()));
        end -= width + SPACING;
    }
    if (cut) {
        const QRect title = rooms.title.translated(m_barsRect.topLeft());
        put(m_detailsButton, line.detailsByTitle ? QRect(title.right() + 1 - details, title.top(), details, title.height())
                                                 : QRect(end - details, foot.top(), details, foot.height()));
    }
}

void InfoBarArea::place()
{
    // Placing resizes the bars, which asks for another placing.
    if (m_placing)
        return;
    QScopedValueRollback<bool> placing(m_placing, true);
    m_bars.removeAll(nullptr);
    const QList<InfoBar *> all = bars();
    if (!shownBar())
        m_shown = firstPage();
    InfoBar *shown = shownBar();
    const bool folded = all.size() > 1;
    const int width = barWidth();
    // Shown first: its show fits its texts anew, and its size with them.
    if (shown && shown->isHidden())
        shown->show();

    bool cut = false;
    Rooms rooms;
    Line line;
    int barsHeight = 0;
    if (shown) {
        // Laid out at the band's width: what stands at its foot and beside
        // its title decides where the line's buttons go, and whether the
        // bar grows a row at its foot for them.
        const int row = rowHeight(shown);
        shown->resize(width, barHeight(shown));
        shown->layout()->activate();
        rooms = roomsOf(shown);
        cut = fit(shown, arrange(shown, rooms, folded, false).row ? row : 0,
                  arrange(shown, rooms, folded, true).row ? row : 0);
        // Where they stand once cut, the bar at its height.
        shown->resize(width, barHeight(shown));
        shown->layout()->activate();
        rooms = roomsOf(shown);
        line = arrange(shown, rooms, folded, cut);
        barsHeight = barHeight(shown) + (line.row ? row : 0);
    }
    const int height = all.isEmpty() ? 0 : m_margins.top() + barsHeight + m_margins.bottom();
    const int barsTop = m_host->height() - m_bottom - height + m_margins.top();
    m_barsRect = shown ? QRect(m_margins.left(), barsTop, width, barsHeight) : QRect();
    if (shown) {
        // Taller than it asks where it grows a row: what it holds stays at its top.
        if (shown->geometry() != m_barsRect)
            shown->setGeometry(m_barsRect);
        shown->raise();
        placeLine(shown, rooms, line, folded, cut);
    }

    const QWidget *focus = QApplication::focusWidget();
    for (InfoBar *bar : all) {
        if (bar == shown || bar->isHidden())
            continue;
        // Paged away, it leaves the focus with the line it went behind, not
        // with whatever Qt would hand it on to.
        if (focus && bar->isAncestorOf(focus) && folded)
            m_foldButton->setFocus(followingFocusReason(focus));
        bar->hide();
        bar->setContentLineLimit(0);
    }
    if (!cut && !m_detailsButton->isHidden())
        m_detailsButton->hide();
    if (!(folded && shown) && !m_foldButton->isHidden())
        m_foldButton->hide();
    if (shown)
        orderTabStops(shown);

    if (height != m_height) {
        m_height = height;
        emit heightChanged(height);
        // The bars that float at the host's foot stand above the band.
        for (const InfoBarPosition position :
             {InfoBarPosition::BOTTOM, InfoBarPosition::BOTTOM_LEFT, InfoBarPosition::BOTTOM_RIGHT}) {
            if (InfoBarManager *manager = InfoBarManager::find(position))
                manager->placeBars(m_host);
        }
    }
}

QWidget *InfoBarArea::lastContentStop() const
{
    QWidget *last = nullptr;
    for (QWidget *w = m_host->nextInFocusChain(); w && w != m_host; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w == m_foldButton || w == m_detailsButton
            || !m_host->isAncestorOf(w))
            continue;
        bool inBar = false;
        for (const QWidget *part = w->parentWidget(); part && part != m_host && !inBar; part = part->parentWidget())
            inBar = qobject_cast<const InfoBar *>(part) != nullptr;
        if (!inBar)
            last = w;
    }
    return last;
}

void InfoBarArea::orderTabStops(InfoBar *bar)
{
    QList<QWidget *> stops = tabStops(bar);
    if (stops.isEmpty())
        return;
    // The bar's close button after what it closes.
    if (stops.removeAll(bar->closeButton) > 0)
        stops << bar->closeButton;
    QList<QWidget *> order;
    // What the page made after the bar came would stand after it.
    if (QWidget *content = lastContentStop())
        order << content;
    chainInOrder(order + stops + QList<QWidget *>{m_detailsButton, m_foldButton});
}

QString InfoBarArea::kinds(const QList<InfoBar *> &bars)
{
    int counts[3] = {0, 0, 0};
    for (const InfoBar *bar : bars)
        ++counts[int(kindOf(bar))];
    QStringList parts;
    if (const int n = counts[int(BarKind::Failure)])
        parts << counted(QT_TRANSLATE_NOOP("InfoBarArea", "%n failure(s)"), "%1 failure", "%1 failures", n);
    if (const int n = counts[int(BarKind::Warning)])
        parts << counted(QT_TRANSLATE_NOOP("InfoBarArea", "%n warning(s)"), "%1 warning", "%1 warnings", n);
    if (const int n = counts[int(BarKind::Notice)])
        parts << counted(QT_TRANSLATE_NOOP("InfoBarArea", "%n notice(s)"), "%1 notice", "%1 notices", n);
    QString text = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i)
        text = QCoreApplication::translate("InfoBarArea", "%1, %2").arg(text, parts.at(i));
    return text;
}

QString InfoBarArea::foldText(const InfoBar *shown) const
{
    QList<InfoBar *> others = bars();
    others.removeAll(shown);
    return QCoreApplication::translate("InfoBarArea", "%1 more: %2").arg(others.size()).arg(kinds(others));
}

bool InfoBarArea::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        // Ordered again as Tab is about to walk the chain, for what the page made since.
        const int key = static_cast<QKeyEvent *>(e)->key();
        InfoBar *shown = shownBar();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && shown && m_host->isVisible()
            && static_cast<QWidget *>(watched)->window() == m_host->window())
            orderTabStops(shown);
        return false;
    }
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
    else if ((e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) && !bar->m_adjusting)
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

// Between the title and the content side by side.
constexpr int kTitleContentSpacing = 7;

// The fewest characters a line of content is wrapped to when a bar on show
// must be made narrower to fit its parent; the most ever.
constexpr double kNarrowestContentBudget = 20.0;
constexpr double kWidestContentBudget = 120.0;
// The same for the title, once the content is as narrow as it goes.
constexpr double kNarrowestTitleBudget = 10.0;

// The kind of the character that ends at `end` in `text`, and of the one that starts at `at`.
CharType typeBefore(const QString &text, qsizetype end)
{
    char32_t ch = text.at(end - 1).unicode();
    if (text.at(end - 1).isLowSurrogate() && end > 1 && text.at(end - 2).isHighSurrogate())
        ch = QChar::surrogateToUcs4(text.at(end - 2), text.at(end - 1));
    return TextWrap::get_char_type(ch);
}

CharType typeAt(const QString &text, qsizetype at)
{
    char32_t ch = text.at(at).unicode();
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        ch = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    return TextWrap::get_char_type(ch);
}

// Where in `text` its `count`th character that is not a blank ends (the
// wrap only changes blanks, so a wrapped line's characters are found so).
qsizetype endOfNonBlank(const QString &text, qsizetype count)
{
    qsizetype i = 0;
    for (; i < text.size() && count > 0; ++i) {
        if (typeAt(text, i) != CharType::SPACE)
            --count;
    }
    return i;
}

qsizetype nonBlanks(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        n += typeAt(text, i) != CharType::SPACE;
    return n;
}

// Whether `text` may be cut at `at` before an ellipsis: after a word (a
// blank follows), after a path's separator, or beside a wide character,
// between two of which CJK text breaks; never inside a word or a name.
bool breaksAt(const QString &text, qsizetype at)
{
    if (at <= 0)
        return false;
    if (at >= text.size())
        return true;
    const QChar before = text.at(at - 1);
    return typeAt(text, at) == CharType::SPACE || before == QLatin1Char('/') || before == QLatin1Char('\\')
        || typeBefore(text, at) == CharType::ASIAN || typeAt(text, at) == CharType::ASIAN;
}

// The start of a line as it stands before an ellipsis: without the blanks
// and the pause or stop that closed its last word ("status 1:" is "status 1…").
QString beforeEllipsis(QString start)
{
    static const QString closing = QStringLiteral(",;:.\u3001\u3002\uff0c\uff1a\uff1b");
    while (!start.isEmpty() && (closing.contains(start.back()) || start.back().isSpace()))
        start.chop(1);
    return start;
}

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
        textLayout->addSpacing(kTitleContentSpacing);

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
    // The layout's passes below resize the bar, which its band answers by
    // placing it, and placing may cut its text: once this pass is through.
    if (m_adjusting)
        return;
    {
        QScopedValueRollback<bool> adjusting(m_adjusting, true);
        fitTexts();
    }
    if (m_area)
        m_area->place();
}

void InfoBar::fitTexts()
{
    // A bar in a band wraps as a floating one as wide as the band would.
    const double w = m_area ? fitWidth() + 2 * InfoBarManager::MARGIN - 50
                            : (parentWidget() ? parentWidget()->width() - 50 : PARENTLESS_WIDTH);

    double titleBudget = std::max(std::min(w / 10, 120.0), 30.0);
    titleLabel->setText(TextWrap::wrap(title, titleBudget, false).first);

    // The layout first: it holds the bar at least as wide as the texts it
    // last laid out, and a narrower wrap would be measured as wide as those.
    const auto fit = [this] {
        layout()->activate();
        adjustSize();
    };
    QString wrapped;
    const auto wrapContent = [&](double budget) {
        wrapped = TextWrap::wrap(content, budget, false).first;
        contentLabel->setText(wrapped);
        fit();
    };
    double contentBudget = std::max(std::min(w / 9, 120.0), 30.0);
    wrapContent(contentBudget);

    // Side by side, the title, the content and the added widgets may ask for
    // more than the parent has at a large zoom: a bar on show wider than its
    // parent would be cut at both ends, its close button out of reach. The
    // content wraps tighter until the bar fits; in a band, whatever its orientation.
    if ((orient == Qt::Horizontal || m_area) && isVisible() && parentWidget()) {
        const int room = fitWidth();
        // Its lines take the bar's whole width: the widest wrap that fits the room.
        const auto widestFit = [&] {
            double fits = kNarrowestContentBudget;
            double wide = kWidestContentBudget + 1;
            while (wide - fits > 1) {
                const double mid = std::floor((fits + wide) / 2);
                wrapContent(mid);
                (width() <= room ? fits : wide) = mid;
            }
            contentBudget = fits;
            wrapContent(contentBudget);
        };
        const auto sideBySide = [&] {
            while (width() > room && contentBudget > kNarrowestContentBudget) {
                contentBudget = std::max(contentBudget - 10, kNarrowestContentBudget);
                wrapContent(contentBudget);
            }
            // Side by side, a long title alone can still be wider than the room.
            while (width() > room && titleBudget > kNarrowestTitleBudget) {
                titleBudget = std::max(titleBudget - 5, kNarrowestTitleBudget);
                titleLabel->setText(TextWrap::wrap(title, titleBudget, false).first);
                fit();
            }
        };
        if (m_area) {
            // In a band the bar's height is what counts.
            widestFit();
            sideBySide();
        } else if (orient == Qt::Horizontal) {
            // A bar of a moment squeezed beside its title into a narrow column
            // of many lines (a name broken inside) reads better with its title
            // above its text and its buttons below: stacked where that lies
            // over less of the page, or where beside its title the text would
            // take less than half of the bar's width in four lines or more.
            const double firstTitle = titleBudget;
            const double firstContent = contentBudget;
            const auto startWith = [&](bool stacked) {
                setStacked(stacked);
                titleBudget = firstTitle;
                contentBudget = firstContent;
                titleLabel->setText(TextWrap::wrap(title, titleBudget, false).first);
                wrapContent(contentBudget);
            };
            startWith(false);
            sideBySide();
            const int sideHeight = height();
            const bool column = wrapped.count(QLatin1Char('\n')) >= 3 && contentLabel->width() * 2 < width();
            startWith(true);
            widestFit();
            if (width() > room || (height() >= sideHeight && !column)) {
                startWith(false);
                sideBySide();
            }
        }
    }

    QStringList lines = wrapped.split(QLatin1Char('\n'));
    m_contentLineCount = content.isEmpty() ? 0 : int(lines.size());
    m_contentCut = m_contentLines > 0 && lines.size() > m_contentLines;
    if (!m_contentCut)
        return;
    // The end kept, below the start, where a line of the start shows above it.
    QStringList end;
    if (const qsizetype lastBreak = content.lastIndexOf(QLatin1Char('\n')); m_endKept && lastBreak >= 0) {
        // Each line of the content wraps alone: the end's lines close the whole's.
        const QString wrappedEnd = TextWrap::wrap(content.mid(lastBreak + 1), contentBudget, false).first;
        const qsizetype endLines = wrappedEnd.trimmed().isEmpty() ? 0 : wrappedEnd.count(QLatin1Char('\n')) + 1;
        if (endLines > 0 && m_contentLines > endLines)
            end = lines.mid(lines.size() - endLines);
    }
    lines = lines.mid(0, m_contentLines - end.size());
    // The ellipsis after as much of the last line as keeps the bar as wide
    // as it was, cut where the content breaks: after a whole word, a path's
    // separator or a wide character. A line of one run that never breaks
    // loses its last characters.
    const int before = width();
    const QString last = lines.last();
    const auto shows = [&](const QString &start) {
        lines.last() = start + QChar(0x2026);
        contentLabel->setText((lines + end).join(QLatin1Char('\n')));
        fit();
        return width() <= before;
    };
    qsizetype shownBefore = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        shownBefore += nonBlanks(lines.at(i));
    for (qsizetype end = last.size(); end > 0; --end) {
        if (last.at(end - 1).isHighSurrogate() || typeBefore(last, end) == CharType::SPACE)
            continue;
        const qsizetype at = endOfNonBlank(content, shownBefore + nonBlanks(last.left(end)));
        const QString start = beforeEllipsis(last.left(end));
        if (breaksAt(content, at) && !start.isEmpty() && shows(start))
            return;
    }
    QString start = last;
    do {
        if (start.size() > 1)
            start.chop(1);
    } while (!shows(start.trimmed()) && start.size() > 1);
}

void InfoBar::setStacked(bool stacked)
{
    if (orient != Qt::Horizontal || stacked == m_stacked)
        return;
    m_stacked = stacked;
    textLayout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The room between title and text, which stacked texts leave to the layout's spacing.
    for (int i = 0; i < textLayout->count(); ++i) {
        if (QSpacerItem *spacer = textLayout->itemAt(i)->spacerItem())
            spacer->changeSize(stacked ? 0 : kTitleContentSpacing, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    }
    // Below the text the buttons' row starts where the text does, without
    // the room kept before them beside it.
    qsizetype spacers = 0;
    for (int i = 0; i < widgetLayout->count() && !widgetLayout->itemAt(i)->widget(); ++i) {
        QSpacerItem *spacer = widgetLayout->itemAt(i)->spacerItem();
        if (!spacer)
            continue;
        if (stacked)
            m_leadRoom.append(spacer->sizeHint().width());
        spacer->changeSize(stacked ? 0 : m_leadRoom.value(spacers), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        ++spacers;
    }
    if (!stacked)
        m_leadRoom.clear();
    if (stacked) {
        hBoxLayout->removeItem(widgetLayout);
        textLayout->addLayout(widgetLayout);
    } else {
        textLayout->removeItem(widgetLayout);
        hBoxLayout->insertLayout(hBoxLayout->indexOf(textLayout) + 1, widgetLayout);
    }
    textLayout->invalidate();
}

void InfoBar::keepPartsAtTop(bool keep)
{
    // A text that stretches would take its share of the room below.
    for (QLabel *text : {titleLabel, contentLabel})
        textLayout->setStretchFactor(text, keep ? 0 : 1);
}

void InfoBar::setContentLineLimit(int lines)
{
    lines = std::max(lines, 0);
    if (lines == m_contentLines)
        return;
    m_contentLines = lines;
    adjustText();
}

int InfoBar::contentLineCount() const
{
    return m_contentLineCount;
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
    // Tab reads the bar as it is read: its buttons, then the close button.
    QList<QWidget *> stops = tabStops(this);
    if (stops.removeAll(closeButton) > 0 && !stops.isEmpty())
        chainInOrder({stops.last(), closeButton});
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

void InfoBar::setEndKept(bool kept)
{
    if (kept == m_endKept)
        return;
    m_endKept = kept;
    refit();
}

void InfoBar::setPinned(bool pinned)
{
    if (pinned == m_pinned)
        return;
    m_pinned = pinned;
    if (m_area)
        m_area->pinned(this);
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
