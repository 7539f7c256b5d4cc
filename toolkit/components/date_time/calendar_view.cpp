/*
 * Builds the calendar pop-up and its year, month and day pages. Each page is a frame with header
 * buttons above a list, and the list holds the whole range of years as cells that carry their date
 * in Qt::UserRole. Header buttons and the wheel lead to scrollToPage, which moves the scroll bar,
 * tells the delegate which dates belong to the page and emits pageChanged, from which the frame
 * renews its title. A clicked cell travels up as the frame's itemClicked signal. The list
 * constructors must call _finishInit themselves, since it relies on overrides that a base
 * constructor cannot reach.
 */
#include "toolkit/components/date_time/calendar_view.h"

#include "toolkit/common/popup_shadow.h"
#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/screen.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QCalendar>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <map>

using namespace lumetta;

namespace {

// How many years, months and pages of twelve months the range holds.
constexpr int kYearCount = 2 * kCalendarYearSpan + 1;
// A span of 100 gives 201 years, the current one in the middle, and 2412 months.
constexpr int kMonthCount = kYearCount * 12;
// The year page counts a page's decade over the 16 years in view.
constexpr int kYearsInView = 16;

QDate itemDate(const QModelIndex &index)
{
    // A cell without a stored date, such as a blank one on the day page, gives a null date.
    return index.data(Qt::UserRole).toDate();
}

} // namespace

// ---------------------------------------------------------------- helpers

namespace lumetta {

// Puts a row of equally stretched labels at the top of the view, one for each text. The layout
// belongs to the view itself and not to its viewport, so the caller has to free a strip above the
// cells with a viewport margin.
WeekDayHeader buildWeekDayHeader(QWidget *view, const QStringList &weekDays)
{
    WeekDayHeader header{};
    header.vBoxLayout = new QHBoxLayout(view);
    header.weekDayGroup = new QWidget(view);
    header.weekDayLayout = new QHBoxLayout(header.weekDayGroup);
    header.weekDayGroup->setObjectName(QStringLiteral("weekDayGroup"));
    for (const QString &text : weekDays) {
        auto *label = new QLabel(text);
        label->setObjectName(QStringLiteral("weekDayLabel"));
        // The label was made without a parent; adding it to the group's layout gives it one, and
        // with it an owner.
        header.weekDayLayout->addWidget(label, 1, Qt::AlignHCenter);
    }
    header.vBoxLayout->setAlignment(Qt::AlignTop);
    header.vBoxLayout->setContentsMargins(0, 0, 0, 0);
    header.weekDayLayout->setSpacing(0);
    header.weekDayLayout->setContentsMargins(3, 12, 3, 12);
    header.vBoxLayout->addWidget(header.weekDayGroup);
    return header;
}

namespace calendar {

QRectF ScrollButton::glyphRect() const
{
    // The glyph changes size while the button is pressed but stays centred. Dividing by 2.0 keeps
    // half pixels: a size of 9 in a width of 32 starts at 11.5.
    const int size = isPressed ? kCalendarPressedGlyphSize : kCalendarGlyphSize;
    return QRectF((width() - size) / 2.0, (height() - size) / 2.0, size, size);
}

void ScrollButton::_drawIcon(const IconValue &, QPainter *, const QRectF &, QIcon::State)
{
    // The glyph is drawn by paintEvent, in the header's own colour and size.
}

void ScrollButton::paintEvent(QPaintEvent *e)
{
    TransparentToolButton::paintEvent(e);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The theme is asked at each paint, so a repaint is enough to follow a theme change.
    const QString fill = QString::fromLatin1(isDarkTheme() ? kCalendarGlyphDark : kCalendarGlyphLight);
    drawIcon(_icon, &painter, glyphRect(), QIcon::Off, {{QStringLiteral("fill"), fill}});
}

} // namespace calendar

} // namespace lumetta

// ---------------------------------------------------------------- cell painters

ScrollItemDelegate::ScrollItemDelegate(const QDate &min, const QDate &max, QObject *parent)
    : QStyledItemDelegate(parent)
{
    setRange(min, max);
    font = getFont();
}

// Both ends belong to the range. Dates outside it are drawn faded by _drawText.
void ScrollItemDelegate::setRange(const QDate &min, const QDate &max)
{
    this->min = min;
    this->max = max;
}

void ScrollItemDelegate::setPressedIndex(const QModelIndex &index)
{
    pressedIndex = index;
}

void ScrollItemDelegate::setCurrentIndex(const QModelIndex &index)
{
    // Current means the cell of today, or of this month or year, which gets the accent disc. It is
    // not the view's currentIndex(); the cell picked by the user is kept as selectedIndex.
    currentIndex = index;
}

void ScrollItemDelegate::setSelectedIndex(const QModelIndex &index)
{
    selectedIndex = index;
}

void ScrollItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // No selection highlight, focus frame or decoration: the cell is all ours.
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    _drawBackground(painter, option, index);
    _drawText(painter, option, index);
}

void ScrollItemDelegate::_drawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // An index that was never set is invalid and equals no painted cell, so such a mark simply
    // does not show.
    _paintBackground(painter, option, index == currentIndex, index == pressedIndex, index == selectedIndex);
}

void ScrollItemDelegate::_drawText(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QDate date = itemDate(index);
    // On the page of March, 31 March is inside and 1 April is outside. A blank cell's null date
    // sorts before any valid date and so counts as outside too.
    _paintText(painter, option, index, index == currentIndex, index == pressedIndex, !(min <= date && date <= max));
}

int ScrollItemDelegate::_itemMargin() const
{
    return 0;
}

void ScrollItemDelegate::_paintBackground(QPainter *painter, const QStyleOptionViewItem &option, bool isCurrent,
                                          bool isPressed, bool isSelected) const
{
    painter->save();
    // The selection is an accent outline, independent of the fill, so today's cell can show its
    // disc and the outline together.
    if (isSelected)
        painter->setPen(themeColor());
    else
        painter->setPen(Qt::NoPen);

    const bool isHover = option.state & QStyle::State_MouseOver;
    QColor fill(Qt::transparent);
    if (isCurrent) {
        // Pressed is tested before hover because the mouse is normally over a cell while pressing
        // it.
        if (isPressed)
            fill = color(ThemeColor::LIGHT_2);
        else if (isHover)
            fill = color(ThemeColor::LIGHT_1);
        else
            fill = themeColor();
    } else {
        // Other cells get a wash of white on the dark theme or black on the light one; its alpha
        // tells pressed from hovered.
        const int c = isDarkTheme() ? 255 : 0;
        if (isPressed)
            fill = QColor(c, c, c, kCalendarPressedAlpha);
        else if (isHover)
            fill = QColor(c, c, c, kCalendarHoverAlpha);
    }
    painter->setBrush(fill);

    // The margin comes from the delegate's subclass: 3 on each side turns a cell of 44 by 44 into
    // a disc 38 across.
    const int m = _itemMargin();
    painter->drawEllipse(option.rect.adjusted(m, m, -m, -m));
    painter->restore();
}

void ScrollItemDelegate::_paintText(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index, bool isCurrent, bool isPressed, bool isOutside) const
{
    // One painter serves cell after cell. Without the save and restore pair, the opacity set for a
    // faded cell would carry over to the next.
    painter->save();
    painter->setFont(font);
    const bool dark = isDarkTheme();
    if (isCurrent) {
        // On the accent disc: the opposite of the theme's text colour, never faded.
        painter->setPen(dark ? Qt::black : Qt::white);
    } else {
        painter->setPen(dark ? Qt::white : Qt::black);
        const bool isHover = option.state & QStyle::State_MouseOver;
        // Hovering brings an outside date back to full strength, while a pressed cell is faded
        // wherever it lies.
        if ((isOutside && !isHover) || isPressed)
            painter->setOpacity(kCalendarFadedOpacity);
    }
    painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

int YearScrollItemDelegate::_itemMargin() const
{
    return 8;
}

int DayScrollItemDelegate::_itemMargin() const
{
    return 3;
}

// ---------------------------------------------------------------- scroll view base

ScrollViewBase::ScrollViewBase(ScrollItemDelegate *delegate, QWidget *parent, DeferInit) : QListWidget(parent)
{
    vScrollBar = new SmoothScrollBar(Qt::Vertical, this);
    this->delegate = delegate;
    // The view takes ownership of the delegate, which the page constructors create without a
    // parent.
    delegate->setParent(this);
    // Today is read once, here. The year range, the accent cell and the first page all derive from
    // this value, so a view that stays open past midnight keeps the old day.
    currentDate = DateTimeClock::today();
    date = currentDate;
    minYear = currentDate.year() - kCalendarYearSpan;
    maxYear = currentDate.year() + kCalendarYearSpan;
    // Tells the list that all cells share one size, so it need not measure each of them.
    setUniformItemSizes(true);
}

void ScrollViewBase::_finishInit()
{
    // The cells must exist first: _initWidget ends up in setDate, which looks for a page and, on
    // the day page, for a row.
    _initItems();
    _initWidget();
}

void ScrollViewBase::_initWidget()
{
    setSpacing(0);
    // Before the view mode, so that the icon mode keeps the static movement.
    setMovement(QListView::Static);
    setGridSize(gridSize());
    setViewportMargins(0, 0, 0, 0);
    setItemDelegate(delegate);
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);

    // Connected before setDate starts the first scroll. When an animation first finishes, the slot
    // replaces the opening duration with the one used from then on.
    _firstScrollConnection = connect(vScrollBar->ani, &QPropertyAnimation::finished, this,
                                     &ScrollViewBase::_onFirstScrollFinished);
    vScrollBar->setScrollAnimation(kCalendarFirstScrollDuration);
    setDate(date);

    vScrollBar->setForceHidden(true);
    // scrollToPage works out its offsets in pixels, so the list has to scroll by pixels and not by
    // items. The native bars stay off, and vScrollBar does the moving while hidden.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ScrollViewBase::scrollUp()
{
    scrollToPage(currentPage - 1);
}

void ScrollViewBase::scrollDown()
{
    scrollToPage(currentPage + 1);
}

void ScrollViewBase::scrollToPage(int page)
{
    const int size = pageRows * cols;
    // Rounds up, so that a partly filled last page counts: 201 cells at 12 a page make 17 pages,
    // numbered 0 to 16. A page outside them is ignored, which is what stops scrollUp and
    // scrollDown at the ends.
    const int pages = (count() + size - 1) / size;
    if (page < 0 || page > pages - 1)
        return;

    // Set before currentPageRange is called, since the overrides work out their dates from it.
    currentPage = page;
    // The offset is whole pages of rows: page 2 with three rows of 76 pixels lies at 456.
    vScrollBar->setValue(gridSize().height() * pageRows * page, _animated);
    const auto [first, last] = currentPageRange();
    delegate->setRange(first, last);
    // Emitted last, so that the frame's title slot finds the new page in place.
    emit pageChanged(page);
}

std::pair<QDate, QDate> ScrollViewBase::currentPageRange() const
{
    // The base knows no dates; the page lists override this with their own span.
    return {QDate(), QDate()};
}

void ScrollViewBase::setDate(const QDate &value)
{
    // For years and months, setting a date only turns to its page. DayScrollView overrides this to
    // mark the day as well.
    scrollToDate(value);
}

void ScrollViewBase::scrollToDate(const QDate &)
{
}

QSize ScrollViewBase::gridSize() const
{
    return QSize(kCalendarCellSize, kCalendarCellSize);
}

void ScrollViewBase::_setPressedIndex(const QModelIndex &index)
{
    delegate->setPressedIndex(index);
    // The index lives in the delegate, outside the model, so the view does not notice the change
    // and must be told to repaint.
    viewport()->update();
}

void ScrollViewBase::_setSelectedIndex(const QModelIndex &index)
{
    delegate->setSelectedIndex(index);
    viewport()->update();
}

void ScrollViewBase::wheelEvent(QWheelEvent *e)
{
    // Whole pages only, one per event; a turn during the animation is dropped.
    // The event stays accepted and goes no further.
    if (vScrollBar->ani->state() == QAbstractAnimation::Running)
        return;
    if (e->angleDelta().y() < 0)
        scrollDown();
    else
        scrollUp();
}

void ScrollViewBase::mousePressEvent(QMouseEvent *e)
{
    // The base handler runs first because it moves the current index, with which _pressHitCurrent
    // then compares. A press on a disabled blank cell leaves the current index elsewhere, so no
    // cell gets the pressed look.
    QListWidget::mousePressEvent(e);
    _pressIndex = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && _pressIndex.row() >= 0 && _pressHitCurrent())
        _setPressedIndex(currentIndex());
}

bool ScrollViewBase::_pressHitCurrent() const
{
    // Only an enabled cell becomes current when pressed.
    return _pressIndex.isValid() && _pressIndex == currentIndex();
}

void ScrollViewBase::mouseReleaseEvent(QMouseEvent *e)
{
    QListWidget::mouseReleaseEvent(e);
    // An invalid index matches no cell, which clears the pressed look wherever the mouse was
    // released.
    _setPressedIndex(QModelIndex());
}

void ScrollViewBase::showEvent(QShowEvent *e)
{
    QListWidget::showEvent(e);
    // Only the first show places the page. Later ones, as when the page comes back to the front,
    // keep the scroll position.
    if (_isPlaced)
        return;
    _isPlaced = true;

    // The view was positioned while it was built, before it had a layout, so
    // that scroll could not move: now that the cells are placed, go to the
    // page at once. This placing stands for the first animation, whether it
    // was cut short or never ran (a page that clamps its scroll to the empty
    // range starts none), so the next page change glides.
    executeDelayedItemsLayout();
    _animated = false;
    scrollToPage(currentPage);
    _animated = true;
    // A connection that is still set means that no animation has finished yet, so the switch to
    // the regular duration is made by hand.
    if (_firstScrollConnection)
        _onFirstScrollFinished();
}

void ScrollViewBase::_onFirstScrollFinished()
{
    vScrollBar->setScrollAnimation(kCalendarScrollDuration, QEasingCurve::OutQuad);
    // The switch is needed once. Clearing the handle also tells showEvent that it has been made.
    disconnect(_firstScrollConnection);
    _firstScrollConnection = {};
}

// ---------------------------------------------------------------- page titles

namespace lumetta::calendar {

QString rangeTitle(const ScrollViewBase *view)
{
    const auto [first, second] = view->currentPageRange();
    // The year page ends its range on the first day of the next decade, so the twenties read "2020
    // - 2030".
    return QStringLiteral("%1 - %2").arg(first.year()).arg(second.year());
}

QString yearTitle(const ScrollViewBase *view)
{
    return QString::number(view->currentPageRange().first.year());
}

// Takes the year from the page and the month from the list's current cell, which may belong to
// another year. With March 2024 picked and the page turned to 2026, the result is 1 March 2026;
// with nothing picked it is 1 January 2026.
QDate monthPageDate(const ScrollViewBase *view)
{
    const int year = view->currentPageRange().first.year();
    const QListWidgetItem *current = view->currentItem();
    const QDate picked = current ? current->data(Qt::UserRole).toDate() : QDate();
    return QDate(year, picked.isValid() ? picked.month() : 1, 1);
}

QString monthTitle(const QWidget *page, const QDate &month)
{
    // The month is named in the page's own locale, not the application's default.
    const QString name = QCalendar().monthName(page->locale(), month.month(), month.year());
    return name + QLatin1Char(' ') + QString::number(month.year());
}

} // namespace lumetta::calendar

// ---------------------------------------------------------------- page frame

CalendarViewBase::CalendarViewBase(QWidget *parent) : QFrame(parent)
{
    titleButton = new QPushButton(this);
    resetButton = new calendar::ScrollButton(SorvelIcon::CANCEL, this);
    upButton = new calendar::ScrollButton(SorvelIcon::CARE_UP_SOLID, this);
    downButton = new calendar::ScrollButton(SorvelIcon::CARE_DOWN_SOLID, this);
    // Created without a parent; vBoxLayout adopts it in _initWidget.
    hBoxLayout = new QHBoxLayout();
    vBoxLayout = new QVBoxLayout(this);
    _initWidget();
}

void CalendarViewBase::_initWidget()
{
    setFixedSize(kCalendarFrameWidth, kCalendarFrameHeight);
    for (QWidget *button : {static_cast<QWidget *>(upButton), static_cast<QWidget *>(downButton),
                            static_cast<QWidget *>(resetButton)})
        button->setFixedSize(kCalendarHeaderButtonWidth, kCalendarHeaderButtonHeight);
    titleButton->setFixedHeight(kCalendarHeaderButtonHeight);

    hBoxLayout->setContentsMargins(9, 8, 9, 8);
    hBoxLayout->setSpacing(kCalendarHeaderSpacing);
    hBoxLayout->addWidget(titleButton, 1, Qt::AlignVCenter);
    hBoxLayout->addWidget(resetButton, 0, Qt::AlignVCenter);
    hBoxLayout->addWidget(upButton, 0, Qt::AlignVCenter);
    hBoxLayout->addWidget(downButton, 0, Qt::AlignVCenter);
    // The reset button starts hidden and takes no room in the header until it is enabled.
    setResetEnabled(false);

    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->setSpacing(0);
    vBoxLayout->addLayout(hBoxLayout);
    vBoxLayout->setAlignment(Qt::AlignTop);

    // Named before the sheet is applied, so that rules addressing the button by this name match at
    // once.
    titleButton->setObjectName(QStringLiteral("titleButton"));
    SorvelStyleSheet::CALENDAR_PICKER.apply(this);

    connect(titleButton, &QPushButton::clicked, this, &CalendarViewBase::titleClicked);
    connect(resetButton, &QToolButton::clicked, this, &CalendarViewBase::resetted);
    connect(upButton, &QToolButton::clicked, this, &CalendarViewBase::_onScrollUp);
    connect(downButton, &QToolButton::clicked, this, &CalendarViewBase::_onScrollDown);
}

// Called from the constructor body of each concrete page, where the virtual _updateTitle already
// reaches that page's version. Until then scrollView is null, which the other methods check for.
void CalendarViewBase::setScrollView(ScrollViewBase *view)
{
    scrollView = view;
    connect(view, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The blank cells before the first day carry no date: nothing to report.
        const QDate date = item ? item->data(Qt::UserRole).toDate() : QDate();
        if (date.isValid())
            emit itemClicked(date);
    });
    vBoxLayout->addWidget(view);
    connect(view, &ScrollViewBase::pageChanged, this, &CalendarViewBase::_updateTitle);
    // The list went to its first page while it was built, before pageChanged was connected, so the
    // first title has to be set here.
    _updateTitle();
}

void CalendarViewBase::setResetEnabled(bool isEnabled)
{
    resetButton->setVisible(isEnabled);
}

bool CalendarViewBase::isResetEnabled() const
{
    return resetButton->isVisible();
}

void CalendarViewBase::setDate(const QDate &date)
{
    if (!scrollView)
        return;
    scrollView->setDate(date);
    _updateTitle();
}

void CalendarViewBase::scrollToDate(const QDate &date)
{
    if (!scrollView)
        return;
    scrollView->scrollToDate(date);
    _updateTitle();
}

void CalendarViewBase::setTitle(const QString &title)
{
    titleButton->setText(title);
}

QDate CalendarViewBase::currentPageDate() const
{
    // No page date is known here; the month and day pages override this.
    return QDate();
}

void CalendarViewBase::_onScrollUp()
{
    if (!scrollView)
        return;
    scrollView->scrollUp();
    _updateTitle();
}

void CalendarViewBase::_onScrollDown()
{
    if (!scrollView)
        return;
    scrollView->scrollDown();
    _updateTitle();
}

// Empty in the base: the year, month and day pages each write their own title.
void CalendarViewBase::_updateTitle()
{
}

// ---------------------------------------------------------------- year page

YearScrollView::YearScrollView(QWidget *parent)
    : ScrollViewBase(new YearScrollItemDelegate(QDate(), QDate()), parent, DeferInit{})
{
    _finishInit();
}

void YearScrollView::_initItems()
{
    QStringList years;
    for (int year = minYear; year <= maxYear; ++year)
        years << QString::number(year);
    addItems(years);

    // The view's own size hint is larger than a grid cell: each cell fills its grid cell.
    const QSize hint = sizeHint();
    for (int row = 0; row < count(); ++row) {
        // Row and year stay a fixed distance apart. scrollToDate and currentPageRange rely on
        // this, so no cell may be inserted or left out.
        const int year = minYear + row;
        QListWidgetItem *cell = item(row);
        cell->setData(Qt::UserRole, QDate(year, 1, 1));
        cell->setSizeHint(hint);
        if (year == currentDate.year())
            delegate->setCurrentIndex(model()->index(row, 0));
    }
}

void YearScrollView::scrollToDate(const QDate &value)
{
    // With minYear at 1924 and 12 cells a page, 2024 is row 100 and lands on page 8, whose first
    // cell is 2020.
    scrollToPage(floorDiv(value.year() - minYear, pageRows * cols));
}

std::pair<QDate, QDate> YearScrollView::currentPageRange() const
{
    // Pages do not start on decades, so the page is given the decade with most of the years in
    // view. From 2020 the view reaches 2035: ten years of the twenties against six of the thirties
    // give 2020. From 2022 it is eight against eight, and the earlier decade stays because the
    // comparison below is strict.
    const int left = currentPage * (pageRows * cols) + minYear;
    std::map<int, int> counts;
    for (int year = left; year < left + kYearsInView; ++year)
        ++counts[floorDiv(year, 10) * 10];
    // Decades in increasing order: on a tie the earlier one wins.
    int decade = counts.begin()->first;
    int most = 0;
    for (const auto &[d, n] : counts) {
        if (n > most) {
            most = n;
            decade = d;
        }
    }
    // The end is the first day of the next decade. As the range includes it, the cell of that year
    // is not faded.
    return {QDate(decade, 1, 1), QDate(decade + 10, 1, 1)};
}

YearCalendarView::YearCalendarView(QWidget *parent) : CalendarViewBase(parent)
{
    setScrollView(new YearScrollView(this));
    // A disabled button emits no click, so this page never asks for a coarser one.
    titleButton->setEnabled(false);
}

void YearCalendarView::_updateTitle()
{
    if (scrollView)
        setTitle(calendar::rangeTitle(scrollView));
}

// ---------------------------------------------------------------- month page

MonthScrollView::MonthScrollView(QWidget *parent)
    : ScrollViewBase(new YearScrollItemDelegate(QDate(), QDate()), parent, DeferInit{})
{
    _finishInit();
}

void MonthScrollView::_initItems()
{
    months = {tr("Jan"), tr("Feb"), tr("Mar"), tr("Apr"), tr("May"), tr("Jun"),
              tr("Jul"), tr("Aug"), tr("Sep"), tr("Oct"), tr("Nov"), tr("Dec")};
    QStringList texts;
    texts.reserve(kMonthCount);
    for (int i = 0; i < kYearCount; ++i)
        texts += months;
    // Texts go in as one batch, and the loop below then gives each cell its date and size.
    addItems(texts);

    for (int i = 0; i < kMonthCount; ++i) {
        // Cell 14 is in the second year of the range (14 / 12 = 1) and stands for March (14 % 12 +
        // 1 = 3).
        const int year = minYear + i / 12;
        const int month = i % 12 + 1;
        QListWidgetItem *cell = item(i);
        cell->setData(Qt::UserRole, QDate(year, month, 1));
        cell->setSizeHint(gridSize());
        if (year == currentDate.year() && month == currentDate.month())
            delegate->setCurrentIndex(model()->index(i, 0));
    }
}

void MonthScrollView::scrollToDate(const QDate &value)
{
    // One page is one year. This holds only while pageRows * cols is 12, because the base scrolls
    // by that many cells.
    scrollToPage(value.year() - minYear);
}

std::pair<QDate, QDate> MonthScrollView::currentPageRange() const
{
    const int year = minYear + currentPage;
    // The whole year is in range, so cells of a neighbouring year that show on the page are faded.
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

MonthCalendarView::MonthCalendarView(QWidget *parent) : CalendarViewBase(parent)
{
    setScrollView(new MonthScrollView(this));
}

void MonthCalendarView::_updateTitle()
{
    if (scrollView)
        setTitle(calendar::yearTitle(scrollView));
}

QDate MonthCalendarView::currentPageDate() const
{
    return scrollView ? calendar::monthPageDate(scrollView) : QDate();
}

// ---------------------------------------------------------------- day page

DayScrollView::DayScrollView(QWidget *parent)
    : ScrollViewBase(new DayScrollItemDelegate(QDate(), QDate()), parent, DeferInit{})
{
    _finishInit();
    // Seven columns make each row a week. scrollToPage divides by cols to find the row of a month,
    // and the placing in showEvent runs after this value is set.
    cols = 7;
    pageRows = 4;

    weekDays = {tr("Mo"), tr("Tu"), tr("We"), tr("Th"), tr("Fr"), tr("Sa"), tr("Su")};
    const WeekDayHeader header = buildWeekDayHeader(this, weekDays);
    vBoxLayout = header.vBoxLayout;
    weekDayGroup = header.weekDayGroup;
    weekDayLayout = header.weekDayLayout;
    // Keeps the cells below the weekday labels, which would otherwise cover the first row.
    setViewportMargins(0, kCalendarWeekDayHeight, 0, 0);
}

QSize DayScrollView::gridSize() const
{
    return QSize(kCalendarDayCellSize, kCalendarDayCellSize);
}

void DayScrollView::_initItems()
{
    const QDate start(minYear, 1, 1);
    const QDate end(maxYear, 12, 31);
    // Weeks start on Monday, which dayOfWeek() numbers 1. 1 January 1924 was a Tuesday (2), so one
    // blank cell pushes it into the second column. Blanks have no flags, so they can be neither
    // pressed nor selected.
    const int blanks = start.dayOfWeek() - 1;
    for (int i = 0; i < blanks; ++i)
        (new QListWidgetItem(this))->setFlags(Qt::NoItemFlags);

    QStringList texts;
    texts.reserve(int(start.daysTo(end)) + 1);
    for (QDate day = start; day <= end; day = day.addDays(1))
        texts << QString::number(day.day());
    // Added before the model's signals are blocked below, because the view has to hear about the
    // new rows.
    addItems(texts);

    // Not laid out yet, the list reads every cell at its first layout: the
    // change signal of each of the 73,000 cells would only cost time.
    const QSignalBlocker quiet(model());
    const QSize grid = gridSize();
    for (int row = blanks; row < count(); ++row) {
        QListWidgetItem *cell = item(row);
        // The reverse of _dateToRow: the blanks are taken off the row to get the days since the
        // start.
        cell->setData(Qt::UserRole, start.addDays(row - blanks));
        cell->setSizeHint(grid);
    }
    // Today gets the accent disc; the row already allows for the blank cells.
    delegate->setCurrentIndex(model()->index(_dateToRow(currentDate), 0));
}

void DayScrollView::setDate(const QDate &value)
{
    scrollToDate(value);
    // Out of the list the index is invalid: no current and no selected cell.
    setCurrentIndex(model()->index(_dateToRow(value), 0));
    delegate->setSelectedIndex(currentIndex());
}

void DayScrollView::scrollToDate(const QDate &value)
{
    // A page is a month counted from January of minYear: with 1924, March 2024 is 100 * 12 + 3 - 1
    // = 1202.
    scrollToPage((value.year() - minYear) * 12 + value.month() - 1);
}

// Replaces the base's arithmetic, because months begin at varying rows and cannot be reached by
// multiplying a fixed page height.
void DayScrollView::scrollToPage(int page)
{
    if (page < 0 || page > kLastPage)
        return;

    // Comes first because _pageToDate and currentPageRange both read it.
    currentPage = page;
    const int index = _dateToRow(_pageToDate());
    // The integer division finds the week that holds the first of the month. With a start in 1924,
    // 1 March 2024 is cell 36586, so the list scrolls to row 5226 and the day stands in the fifth
    // column, Friday.
    vScrollBar->scrollTo(index / cols * gridSize().height(), _isAnimated());
    const auto [first, last] = currentPageRange();
    delegate->setRange(first, last);
    emit pageChanged(page);
}

std::pair<QDate, QDate> DayScrollView::currentPageRange() const
{
    const QDate first = _pageToDate();
    // Going a month on and a day back finds the last day whatever the month's length: February
    // 2024 ends on the 29th.
    return {first, first.addMonths(1).addDays(-1)};
}

QDate DayScrollView::_pageToDate() const
{
    // Undoes the sum in scrollToDate: page 1202 gives 1924 + 100 and month 2 + 1, so 1 March 2024.
    return QDate(minYear + currentPage / 12, currentPage % 12 + 1, 1);
}

int DayScrollView::_dateToRow(const QDate &value) const
{
    const QDate start(minYear, 1, 1);
    // Days since the start plus the blank cells before it. The blanks are counted here just as in
    // _initItems, and the two must agree or dates and cells drift apart.
    return int(start.daysTo(value)) + start.dayOfWeek() - 1;
}

void DayScrollView::mouseReleaseEvent(QMouseEvent *e)
{
    ScrollViewBase::mouseReleaseEvent(e);
    // The outline follows the current cell at release. After a press on a blank cell the current
    // one is unchanged, so the outline stays where it was.
    _setSelectedIndex(currentIndex());
}

DayCalendarView::DayCalendarView(QWidget *parent) : CalendarViewBase(parent)
{
    setScrollView(new DayScrollView(this));
}

void DayCalendarView::_updateTitle()
{
    if (scrollView)
        setTitle(calendar::monthTitle(this, currentPageDate()));
}

QDate DayCalendarView::currentPageDate() const
{
    return scrollView ? scrollView->currentPageRange().first : QDate();
}

// ---------------------------------------------------------------- pop-up

CalendarView::CalendarView(QWidget *parent) : CalendarLevels(parent)
{
    hBoxLayout = new QHBoxLayout(this);
    _createPages();
    opacityAni = new QPropertyAnimation(this, "windowOpacity", this);
    slideAni = new QPropertyAnimation(this, "geometry", this);
    aniGroup = new QParallelAnimationGroup(this);
    _initWidget();
}

void CalendarView::_initWidget()
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing destroys the pop-up, so it can be shown only once and callers must not keep the
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);

    _stackPages();
    // The margins leave room inside the translucent window for the shadow around the pages.
    hBoxLayout->setContentsMargins(kCalendarPopupMarginLeft, kCalendarPopupMarginTop, kCalendarPopupMarginRight,
                                   kCalendarPopupMarginBottom);
    hBoxLayout->addWidget(stackedWidget);
    setShadowEffect();
    // The pop-up starts at today; a caller that wants another date sets it before exec.
    dayView->setDate(DateTimeClock::today());

    aniGroup->addAnimation(opacityAni);
    aniGroup->addAnimation(slideAni);
    _connectPages();
}

void CalendarView::setShadowEffect(double blurRadius, const QPointF &offset, const QColor &color)
{
    shadowEffect = installPopupShadow(this, stackedWidget, blurRadius, offset, color);
}

// Shows the pop-up and returns at once, without waiting for a choice as QDialog::exec does.
// Results come through the signals. A call while it is already visible changes nothing.
void CalendarView::exec(const QPoint &pos, bool ani)
{
    if (isVisible())
        return;

    const QSize hint = sizeHint();
    // The fitted position can differ from the one asked for, so the move and the animation both
    // use it and not pos.
    const QPoint at = fitPopupPosition(pos, hint);
    move(at);

    if (!ani) {
        show();
        return;
    }

    opacityAni->setStartValue(0.0);
    opacityAni->setEndValue(1.0);
    opacityAni->setDuration(kCalendarPopupDuration);
    opacityAni->setEasingCurve(QEasingCurve::OutQuad);
    // Both rectangles have the same size, so the window only slides down into place while it fades
    // in.
    slideAni->setStartValue(QRect(at - QPoint(0, kCalendarPopupSlide), hint));
    slideAni->setEndValue(QRect(at, hint));
    slideAni->setDuration(kCalendarPopupDuration);
    slideAni->setEasingCurve(QEasingCurve::OutQuad);
    // Started before show(), so that the window first appears transparent and does not flash at
    // full opacity.
    aniGroup->start();
    show();
}

void CalendarView::_closeCalendar()
{
    // With WA_DeleteOnClose this also schedules the pop-up's destruction.
    close();
}

void CalendarView::_emitDateChanged(const QDate &value)
{
    emit dateChanged(value);
}

void CalendarView::_emitResetted()
{
    emit resetted();
}
