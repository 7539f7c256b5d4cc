/*
 * Shows one cell per column on a push button and lets the user pick new values in a pop-up of
 * looping lists. A click builds a fresh panel from the visible columns, selects their present
 * texts in it and opens it over the button. The panel knows only texts: accepting sends back one
 * per list, and the picker deals them out to its visible cells in the same order. Each cell's
 * formatter turns stored values into text, both for display and for the lists. During a reveal or
 * a fade, the panel's window mask grows or shrinks around its middle row.
 */
#include "toolkit/components/date_time/picker_base.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRegion>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "toolkit/common/popup_shadow.h"
#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/screen.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/cycle_list_widget.h"
#include "toolkit/components/widgets/scroll_area.h"
#include "toolkit/components/widgets/scroll_bar.h"

using namespace lumetta;

namespace lumetta {

// A last below first gives an empty list: for 5 to 3 the size hint is clamped from -1 to 0 and the
// loop never runs.
QVariantList pickerRange(int first, int last)
{
    QVariantList values;
    values.reserve(std::max(0, last - first + 1));
    for (int v = first; v <= last; ++v)
        values.append(v);
    return values;
}

// Strings are returned before any number parsing, so "05" keeps its leading zero instead of
// becoming "5".
QString pickerValueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // A floating-point value also converts to an integer without error, losing its fraction. The
    // type test sends it on to toString(), so 2.5 stays "2.5".
    if (ok && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
        return QString::number(number);
    return value.toString();
}

// Half of the width difference hangs over each side: a 300 px panel over a 240 px picker starts at
// x = -30, a narrower panel at a positive x.
QPoint pickerPanelOffset(int viewHintWidth, int pickerWidth)
{
    return QPoint(floorHalf(-(viewHintWidth - pickerWidth)), kPickerPanelTop);
}

// Gives one text per value even where there is none, so positions keep matching the columns;
// PickerPanel::setValue() ignores a list of any other length.
QStringList pickerTexts(const QVariantList &values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (const QVariant &v : values)
        texts.append(v.isValid() ? v.toString() : QString());
    return texts;
}

} // namespace lumetta

namespace {

// Qt does not re-evaluate style sheet property selectors when a dynamic property changes. Setting
// the style again polishes the widget anew, so every change to properties such as "hasBorder",
// "enter" or "pressed" has to be followed by this.
void restyle(QWidget *widget)
{
    widget->setStyle(QApplication::style());
}

} // namespace

// ---------------------------------------------------------------- formatters

PickerColumnFormatter::PickerColumnFormatter() : QObject(nullptr) {}

std::optional<QString> PickerColumnFormatter::encode(const QVariant &value) const
{
    return pickerValueText(value);
}

std::optional<QVariant> PickerColumnFormatter::decode(const QString &value) const
{
    return QVariant(value);
}

std::optional<QVariant> DigitFormatter::decode(const QString &value) const
{
    bool ok = false;
    // Base 10 is fixed, so "08" reads as 8 and " 12 " as 12, while an empty text or "1a" gives
    // nothing.
    const int number = value.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return QVariant(number);
}

// ---------------------------------------------------------------- cell

PickerColumnButton::PickerColumnButton(const QString &name, const QVariantList &items, int width,
                                       Qt::Alignment align, PickerFormatterPtr formatter, QWidget *parent)
    : QPushButton(name, parent)
    , _name(name)
{
    setItems(items);
    setAlignment(align);
    // Turns a null formatter into the default one. Until this has run _formatter is null, and
    // items() or value() would dereference it.
    setFormatter(std::move(formatter));
    setFixedSize(width, kPickerCellHeight);
    setObjectName(QStringLiteral("pickerButton"));
    setProperty("hasBorder", false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The sheet sees only an exact left or right flag; a combination such as left with vertical
// centring is styled as "center". The flags themselves are kept as given, because the panel's list
// receives them through align().
void PickerColumnButton::setAlignment(Qt::Alignment align)
{
    if (align == Qt::AlignLeft)
        setProperty("align", QStringLiteral("left"));
    else if (align == Qt::AlignRight)
        setProperty("align", QStringLiteral("right"));
    else
        setProperty("align", QStringLiteral("center"));
    _align = align;
    refreshStyle();
}

// An invalid QVariant stands both for a missing value and for one the formatter refuses. An empty
// text is different: it comes back as a valid QVariant.
QVariant PickerColumnButton::encoded(const QVariant &value) const
{
    if (!value.isValid())
        return QVariant();
    const std::optional<QString> text = _formatter->encode(value);
    return text ? QVariant(*text) : QVariant();
}

QVariant PickerColumnButton::value() const
{
    return encoded(_value);
}

void PickerColumnButton::setValue(const QVariant &value)
{
    _value = value;
    if (!value.isValid()) {
        setText(name());
        setProperty("hasValue", false);
    } else {
        const std::optional<QString> text = _formatter->encode(value);
        // A value the formatter cannot write leaves the cell as it was.
        if (!text)
            return;
        setText(*text);
        setProperty("hasValue", true);
    }
    refreshStyle();
}

QVariant PickerColumnButton::initialValue() const
{
    return encoded(_initialValue);
}

void PickerColumnButton::setInitialValue(const QVariant &value)
{
    _initialValue = value;
}

// An item the formatter refuses still yields an empty text, so the result has as many rows as
// there are items.
QStringList PickerColumnButton::items() const
{
    QStringList texts;
    texts.reserve(_items.size());
    for (const QVariant &item : _items)
        texts.append(_formatter->encode(item).value_or(QString()));
    return texts;
}

void PickerColumnButton::setItems(const QVariantList &items)
{
    _items = items;
}

// Takes effect at once for value() and items(), which encode on each call, but the text on the
// cell stays until the next setValue().
void PickerColumnButton::setFormatter(PickerFormatterPtr formatter)
{
    _formatter = formatter ? std::move(formatter) : std::make_shared<PickerColumnFormatter>();
}

void PickerColumnButton::setName(const QString &name)
{
    // A text equal to the old title is taken to mean that the title is showing; a cell showing
    // something else keeps its text.
    if (text() == _name)
        setText(name);
    _name = name;
}

void PickerColumnButton::refreshStyle()
{
    restyle(this);
}

// ---------------------------------------------------------------- picker

PickerBase::PickerBase(QWidget *parent) : QPushButton(parent)
{
    hBoxLayout = new QHBoxLayout(this);
    hBoxLayout->setSpacing(0);
    hBoxLayout->setContentsMargins(0, 0, 0, 0);
    // Ties the picker's size to its cells, so hiding or resizing a column resizes the whole
    // button.
    hBoxLayout->setSizeConstraint(QLayout::SetFixedSize);

    SorvelStyleSheet::TIME_PICKER.apply(this);
    connect(this, &QPushButton::clicked, this, &PickerBase::_showPanel);
}

void PickerBase::addColumn(const QString &name, const QVariantList &items, int width, Qt::Alignment align,
                           PickerFormatterPtr formatter)
{
    auto *button = new PickerColumnButton(name, items, width, align, std::move(formatter), this);
    columns.append(button);
    hBoxLayout->addWidget(button, 0, Qt::AlignLeft);

    // Every cell but the last carries a border. The newcomer starts without one, and the cell that
    // was last until now gains its own: with three columns, 0 and 1 have it.
    for (int i = 0; i < columns.size() - 1; ++i) {
        columns[i]->setProperty("hasBorder", true);
        restyle(columns[i]);
    }
}

// Each cell leaves the list and the layout and loses its parent at once, while its destruction
// waits for the event loop, so a cell whose code is still running stays valid until then.
void PickerBase::clearColumns()
{
    while (!columns.isEmpty()) {
        PickerColumnButton *button = columns.takeLast();
        hBoxLayout->removeWidget(button);
        button->setParent(nullptr);
        button->deleteLater();
    }
}

bool PickerBase::checkColumnIndex(int index) const
{
    return index >= 0 && index < columns.size();
}

void PickerBase::setColumnAlignment(int index, Qt::Alignment align)
{
    if (checkColumnIndex(index))
        columns[index]->setAlignment(align);
}

void PickerBase::setColumnWidth(int index, int width)
{
    if (checkColumnIndex(index))
        columns[index]->setFixedWidth(width);
}

// Measures the encoded texts with the picker's font, so items and formatter have to be set first;
// later changes are not measured again. A widest text of 42 px gives a column of 72 px.
void PickerBase::setColumnTight(int index)
{
    if (!checkColumnIndex(index))
        return;
    const QStringList texts = columns[index]->items();
    // Nothing to measure: the column keeps its width.
    if (texts.isEmpty())
        return;
    const QFontMetrics fm = fontMetrics();
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, fm.horizontalAdvance(text));
    setColumnWidth(index, widest + kPickerTightPadding);
}

void PickerBase::setColumnVisible(int index, bool isVisible)
{
    if (checkColumnIndex(index))
        columns[index]->setVisible(isVisible);
}

void PickerBase::setColumnValue(int index, const QVariant &value)
{
    if (checkColumnIndex(index))
        columns[index]->setValue(value);
}

void PickerBase::setColumnInitialValue(int index, const QVariant &value)
{
    if (checkColumnIndex(index))
        columns[index]->setInitialValue(value);
}

void PickerBase::setColumnFormatter(int index, PickerFormatterPtr formatter)
{
    if (checkColumnIndex(index))
        columns[index]->setFormatter(std::move(formatter));
}

void PickerBase::setColumnItems(int index, const QVariantList &items)
{
    if (checkColumnIndex(index))
        columns[index]->setItems(items);
}

// An empty result means either an index out of range or a value the column's formatter cannot
// write.
std::optional<QString> PickerBase::encodeValue(int index, const QVariant &value) const
{
    if (!checkColumnIndex(index))
        return std::nullopt;
    return columns[index]->formatter()->encode(value);
}

std::optional<QVariant> PickerBase::decodeValue(int index, const QString &value) const
{
    if (!checkColumnIndex(index))
        return std::nullopt;
    return columns[index]->formatter()->decode(value);
}

void PickerBase::setColumn(int index, const QString &name, const QVariantList &items, int width,
                           Qt::Alignment align)
{
    if (!checkColumnIndex(index))
        return;
    PickerColumnButton *button = columns[index];
    button->setText(name);
    button->setItems(items);
    button->setFixedWidth(width);
    button->setAlignment(align);
}

// isVisible() is also false while the picker itself is not shown, so the list is empty until then.
QVariantList PickerBase::value() const
{
    QVariantList values;
    for (PickerColumnButton *button : columns) {
        if (button->isVisible())
            values.append(button->value());
    }
    return values;
}

QVariantList PickerBase::initialValue() const
{
    QVariantList values;
    for (PickerColumnButton *button : columns) {
        if (button->isVisible())
            values.append(button->initialValue());
    }
    return values;
}

void PickerBase::setResetEnabled(bool isEnabled)
{
    _isResetEnabled = isEnabled;
}

void PickerBase::reset()
{
    for (int i = 0; i < columns.size(); ++i)
        setColumnValue(i, QVariant());
}

// Skips hidden columns just as _showPanel() does when it fills the panel. An override has to
// return the same number of texts, or the panel keeps its own start rows.
QStringList PickerBase::panelInitialValue()
{
    return pickerTexts(value());
}

// The position advances only on visible columns. With the middle one of three hidden, {"3", "PM"}
// puts "3" in column 0 and "PM" in column 2. Texts are stored without decoding, so the formatter's
// encode() receives a string here.
void PickerBase::_onConfirmed(const QStringList &value)
{
    int position = 0;
    for (int i = 0; i < columns.size() && position < value.size(); ++i) {
        if (!columns[i]->isVisible())
            continue;
        setColumnValue(i, value[position++]);
    }
}

void PickerBase::_onColumnValueChanged(PickerPanel *, int, const QString &) {}

// Each opening gets a new panel. A leftover hidden one is deleted first, unless isExpanded says it
// is fading out: that panel deletes itself when its animation ends. The QPointer turns null by
// itself in either case.
void PickerBase::_showPanel()
{
    if (!lumetta::bringIntoSight(this))
        return;
    // An outside click only hides a panel; without this each opening would
    // leave one more hidden panel behind.
    if (_panel && !_panel->isVisible() && !_panel->isExpanded)
        delete _panel.data();

    auto *panel = new PickerPanel(this);
    for (PickerColumnButton *button : columns) {
        if (button->isVisible())
            panel->addColumn(button->items(), button->width(), button->align());
    }
    // Has to follow the addColumn() calls, because the panel accepts only as many texts as it has
    // columns.
    panel->setValue(panelInitialValue());
    panel->setResetEnabled(isRestEnabled());

    // Connected after setValue, so the panel's own start values reach no handler.
    connect(panel, &PickerPanel::confirmed, this, &PickerBase::_onConfirmed);
    connect(panel, &PickerPanel::resetted, this, &PickerBase::reset);
    // The handler needs the panel as an argument; a weak pointer in the lambda turns null with the
    // panel instead of dangling.
    QPointer<PickerPanel> guard(panel);
    connect(panel, &PickerPanel::columnValueChanged, this, [this, guard](int index, const QString &text) {
        if (guard)
            _onColumnValueChanged(guard.data(), index, text);
    });
    _panel = panel;

    // The panel has no real width before exec() shows it, so the layout's size hint is used for
    // centring.
    const QPoint offset = pickerPanelOffset(panel->vBoxLayout->sizeHint().width(), width());
    panel->exec(mapToGlobal(offset));
}

// Hover and press arrive at the picker, since the cells let mouse events through, but the sheet
// styles the cells; the state is therefore copied to each of them.
void PickerBase::_setButtonProperty(const char *name, const QVariant &value)
{
    for (PickerColumnButton *button : columns) {
        button->setProperty(name, value);
        restyle(button);
    }
}

void PickerBase::enterEvent(QEnterEvent *)
{
    _setButtonProperty("enter", true);
}

void PickerBase::leaveEvent(QEvent *)
{
    _setButtonProperty("enter", false);
}

void PickerBase::mousePressEvent(QMouseEvent *e)
{
    _setButtonProperty("pressed", true);
    QPushButton::mousePressEvent(e);
}

void PickerBase::mouseReleaseEvent(QMouseEvent *e)
{
    // Cleared before the base call, because that emits clicked() and opens the panel; the cells
    // should no longer look pressed by then.
    _setButtonProperty("pressed", false);
    QPushButton::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------- separator

SeparatorWidget::SeparatorWidget(Qt::Orientation orient, QWidget *parent) : QWidget(parent)
{
    if (orient == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
    // A plain QWidget subclass does not paint a style sheet background without this attribute, and
    // the line is nothing but background.
    setAttribute(Qt::WA_StyledBackground);
    SorvelStyleSheet::TIME_PICKER.apply(this);
}

// ---------------------------------------------------------------- tool button

void PickerToolButton::_drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State state)
{
    // Set before the base draws, so a lower opacity already on the painter does not reach the
    // glyph.
    if (isPressed)
        painter->setOpacity(1);
    TransparentToolButton::_drawIcon(icon, painter, rect, state);
}

// ---------------------------------------------------------------- item mask

ItemMaskWidget::ItemMaskWidget(const QList<CycleListWidget *> *lists, QWidget *parent)
    : QWidget(parent)
    , listWidgets(lists)
{
    setFixedHeight(kPickerItemHeight);
    SorvelStyleSheet::TIME_PICKER.apply(this);
}

void ItemMaskWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintMask(&painter);
}

void ItemMaskWidget::paintMask(QPainter *painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    painter->setPen(Qt::NoPen);
    painter->setBrush(themeColor());
    painter->drawRoundedRect(rect().adjusted(4, 0, -3, 0), kPickerMaskRadius, kPickerMaskRadius);

    painter->setPen(isDarkTheme() ? Qt::black : Qt::white);
    painter->setFont(font());
    const int h = height();
    const int mx = x();
    const int my = y();
    // Left edge of the current column within the mask, summed up from the columns already drawn.
    int w = 0;
    if (!listWidgets)
        return;
    for (CycleListWidget *p : *listWidgets) {
        painter->save();

        // The mask's place in the panel stands in for a point of the column's
        // viewport: both put the middle row at the same height.
        const int px = p->itemSize.width() / 2 + 4 + mx;
        // Between two stops a pair of rows shares the mask. This probe, 6 px below the mask's top,
        // finds the upper one; the probe 6 px above its bottom finds the lower.
        QListWidgetItem *upper = p->itemAt(QPoint(px, my + 6));
        if (!upper) {
            painter->restore();
            continue;
        }

        const int iw = upper->sizeHint().width();
        const int top = p->visualItemRect(upper).y();
        // The text follows the row's live position, which makes it move with the list: a row at y
        // = 148 under a mask at y = 156 is drawn from 148 - 156 + 7 = -1.
        painter->translate(w, top - my + 7);
        _drawText(upper, painter, 0);

        // Drawn one mask height below the upper text. This fits because the mask is exactly as
        // high as a row; whatever falls outside the mask is clipped.
        if (QListWidgetItem *lower = p->itemAt(QPoint(px, my + h - 6)))
            _drawText(lower, painter, h);

        painter->restore();
        // Comes after restore(), so that each column's translation starts again from the mask's
        // own left edge.
        w += iw + kCycleExtraWidth;
    }
}

// Flags are tested in the order left, right, centre, and the first match wins. For an item of 80
// by 37, left gives x = 15 and width 80, right gives x = 4 and width 65, centre gives x = 4 and
// width 80.
std::optional<QRectF> ItemMaskWidget::textRect(const QListWidgetItem *item, int y)
{
    const Qt::Alignment align(item->textAlignment());
    const int iw = item->sizeHint().width();
    const int ih = item->sizeHint().height();
    if (align & Qt::AlignLeft)
        return QRectF(15, y, iw, ih);
    if (align & Qt::AlignRight)
        return QRectF(4, y, iw - 15, ih);
    if (align & (Qt::AlignHCenter | Qt::AlignVCenter))
        return QRectF(4, y, iw, ih);
    return std::nullopt;
}

void ItemMaskWidget::_drawText(QListWidgetItem *item, QPainter *painter, int y)
{
    if (const std::optional<QRectF> rect = textRect(item, y))
        painter->drawText(*rect, int(item->textAlignment()), item->text());
}

// ---------------------------------------------------------------- panel

PickerPanel::PickerPanel(QWidget *parent) : QWidget(parent)
{
    itemHeight = kPickerItemHeight;
    view = new QFrame(this);
    // Created after the view, its sibling, and therefore stacked above it. It holds a pointer to
    // the panel's list, so columns added later are included.
    itemMaskWidget = new ItemMaskWidget(&listWidgets, this);
    hSeparatorWidget = new SeparatorWidget(Qt::Horizontal, view);
    yesButton = new PickerToolButton(SorvelIcon::ACCEPT, view);
    resetButton = new PickerToolButton(SorvelIcon::CANCEL, view);
    cancelButton = new PickerToolButton(SorvelIcon::CLOSE, view);

    hBoxLayout = new QHBoxLayout(this);
    // Made without a parent; _initWidget() hands both inner layouts to the view's layout, which
    // then owns them.
    listLayout = new QHBoxLayout();
    buttonLayout = new QHBoxLayout();
    vBoxLayout = new QVBoxLayout(view);

    _initWidget();
}

void PickerPanel::_initWidget()
{
    // The popup type makes a click outside close the window. The system shadow is turned off
    // because the panel draws its own, in transparent margins around the view.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    setShadowEffect();
    yesButton->setIconSize(QSize(16, 16));
    resetButton->setIconSize(QSize(16, 16));
    cancelButton->setIconSize(QSize(13, 13));
    for (PickerToolButton *button : {yesButton, cancelButton, resetButton}) {
        button->setFixedHeight(33);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    // Room for the shadow. exec(), resizeEvent() and _onAniValueChanged() read these margins back,
    // so position, mask and reveal follow a change here.
    hBoxLayout->setContentsMargins(12, 8, 12, 20);
    hBoxLayout->addWidget(view, 1, Qt::AlignCenter);
    hBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);

    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->setSpacing(0);
    vBoxLayout->addLayout(listLayout, 1);
    vBoxLayout->addWidget(hSeparatorWidget);
    vBoxLayout->addLayout(buttonLayout, 1);
    vBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);

    buttonLayout->setContentsMargins(3, 3, 3, 3);
    buttonLayout->setSpacing(6);
    buttonLayout->addWidget(yesButton);
    buttonLayout->addWidget(resetButton);
    buttonLayout->addWidget(cancelButton);

    // Accept starts the fade before it reports; reset reports first.
    connect(yesButton, &QToolButton::clicked, this, &PickerPanel::_fadeOut);
    // The lists can still be read although the fade has begun, since the panel is deleted only
    // once the animation has finished.
    connect(yesButton, &QToolButton::clicked, this, [this] { emit confirmed(value()); });
    connect(cancelButton, &QToolButton::clicked, this, &PickerPanel::_fadeOut);
    connect(resetButton, &QToolButton::clicked, this, &PickerPanel::resetted);
    connect(resetButton, &QToolButton::clicked, this, &PickerPanel::_fadeOut);

    setResetEnabled(false);
    view->setObjectName(QStringLiteral("view"));
    SorvelStyleSheet::TIME_PICKER.apply(this);
}

void PickerPanel::setShadowEffect(int blurRadius, const QPoint &offset, const QColor &color)
{
    shadowEffect = installPopupShadow(this, view, blurRadius, offset, color);
}

void PickerPanel::setResetEnabled(bool isEnabled)
{
    resetButton->setVisible(isEnabled);
}

bool PickerPanel::isResetEnabled() const
{
    return resetButton->isVisible();
}

void PickerPanel::addColumn(const QStringList &items, int width, Qt::Alignment align)
{
    // The line goes in front of a new column, so there is none before the first or after the last.
    if (!listWidgets.isEmpty())
        listLayout->addWidget(new SeparatorWidget(Qt::Vertical));

    auto *column = new CycleListWidget(items, QSize(width, itemHeight), align, this);
    // The sheet takes the list's frame away; polished now, an entry selected
    // before the panel shows is centred on the final viewport.
    column->ensurePolished();
    // The mask paints copies of the rows beneath it, so each scroll step has to repaint it or the
    // copies would lag behind the list.
    connect(column->vScrollBar, &ScrollBar::valueChanged, itemMaskWidget, qOverload<>(&QWidget::update));

    // Read before the append, so it is the new column's own index. The lambda keeps it by value
    // and reports it with each change.
    const int n = int(listWidgets.size());
    connect(column, &CycleListWidget::currentItemChanged, this,
            [this, n](QListWidgetItem *item) { emit columnValueChanged(n, item ? item->text() : QString()); });

    listWidgets.append(column);
    // The layout sits inside the view's layout, so this also moves the column from the panel into
    // the view, below the mask.
    listLayout->addWidget(column);
}

QStringList PickerPanel::value() const
{
    QStringList texts;
    for (CycleListWidget *column : listWidgets) {
        QListWidgetItem *item = column->currentItem();
        texts.append(item ? item->text() : QString());
    }
    return texts;
}

void PickerPanel::setValue(const QStringList &value)
{
    if (value.size() != listWidgets.size())
        return;
    for (int i = 0; i < value.size(); ++i)
        listWidgets[i]->setSelectedItem(value[i]);
}

// No result means a bad index; a null text means that the column exists but has no current item.
std::optional<QString> PickerPanel::columnValue(int index) const
{
    if (index < 0 || index >= listWidgets.size())
        return std::nullopt;
    QListWidgetItem *item = listWidgets[index]->currentItem();
    return item ? item->text() : QString();
}

void PickerPanel::setColumnValue(int index, const QString &value)
{
    if (index < 0 || index >= listWidgets.size())
        return;
    listWidgets[index]->setSelectedItem(value);
}

CycleListWidget *PickerPanel::column(int index) const
{
    if (index < 0 || index >= listWidgets.size())
        return nullptr;
    return listWidgets[index];
}

void PickerPanel::resizeEvent(QResizeEvent *)
{
    const QMargins m = hBoxLayout->contentsMargins();
    itemMaskWidget->resize(view->width() - 3, itemHeight);
    // 148 is four rows of 37 px and also the distance kPickerPanelTop lifts the panel. For a
    // picker at y = 500, exec() is given 352 and moves the panel to 348; the mask, 8 + 148 further
    // down, lands at 504, over the picker.
    itemMaskWidget->move(m.left() + 2, m.top() + 148);
}

// Only prepares the animation; the caller starts it, which leaves time to connect to finished()
// first. Every value also goes to _onAniValueChanged(), whatever the target.
QPropertyAnimation *PickerPanel::_startAnimation(QObject *target, qreal from, qreal to)
{
    auto *animation = new QPropertyAnimation(target, "windowOpacity", this);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { _onAniValueChanged(v.toReal()); });
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(kPickerPanelAniDuration);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    ani = animation;
    return animation;
}

void PickerPanel::exec(const QPoint &pos, bool animate)
{
    if (isVisible())
        return;

    // Shown before it is placed, because only then has the layout given the panel the width and
    // height used below.
    show();

    const QRect rect = getCurrentScreenGeometry();
    const int w = width() + 5;
    const int h = height();
    // The left margin is subtracted so that the view, not its shadow, lines up with the point.
    // With pos.x() = 1900, a right edge of 1919 and w = 255, x becomes min(1888, 1664) = 1664.
    const int x = std::min(pos.x() - hBoxLayout->contentsMargins().left(), rect.right() - w);
    // The bottom limit is applied first and the top last, so a panel taller than the screen keeps
    // its upper edge in sight.
    const int y = std::max(rect.top(), std::min(pos.y() - 4, rect.bottom() - h + 5));
    move(x, y);

    if (!animate)
        return;

    // Selects the opening form of the mask, which starts from nothing.
    isExpanded = false;
    // The view is no window, so nothing fades: the values only drive the reveal.
    _startAnimation(view, 0, 1)->start();
}

// Cuts y pixels from the top and from the bottom. With h = 360, opening starts at y = 180 with
// nothing visible, shows the middle 180 px at 0.5 and everything at 1. Closing cuts at most a
// third, so at 0 the middle 120 px remain and the window's opacity hides the rest.
void PickerPanel::_onAniValueChanged(qreal opacity)
{
    const QMargins m = hBoxLayout->contentsMargins();
    const int w = view->width() + m.left() + m.right() + 120;
    const int h = view->height() + m.top() + m.bottom() + 12;
    const qreal part = isExpanded ? h / 3.0 : h / 2.0;
    const int y = int(part * (1 - opacity));
    setPopupMask(this, QRegion(0, y, w, h - y * 2));
}

void PickerPanel::_fadeOut()
{
    // Set before the first animation value, which already needs the closing form of the mask; it
    // also keeps _showPanel() from deleting a panel that is about to delete itself.
    isExpanded = true;
    // Here the target is the panel, a real window, so its opacity does change, unlike in the
    // opening.
    QPropertyAnimation *animation = _startAnimation(this, 1, 0);
    connect(animation, &QAbstractAnimation::finished, this, &QObject::deleteLater);
    animation->start();
}
