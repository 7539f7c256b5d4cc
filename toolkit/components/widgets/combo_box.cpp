/*
 * Implements a drop-down choice twice over one shared item list: as a push button and as an
 * editable line. ComboBoxBase holds the items, the current index and the open menu, and reaches
 * the concrete widget through _comboWidget(), _setComboText() and the _emit functions. Each
 * opening builds a new menu from the items, and a clicked row is traced back to its item by text.
 * The button reports a selection from setCurrentIndex(), while the editable box works out its
 * index from its text whenever that changes. Signal receivers may delete the box, so several
 * methods check a QPointer between signals.
 */
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/scroll_area.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

#include "toolkit/base/config.h"
#include "toolkit/common/animation.h"
#include "toolkit/common/font.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/drop_down_button.h"

using namespace lumetta;

namespace {

// A menu row starts with one blank once any row up to it has an icon; an
// item's own text keeps its trailing blanks.
QString withoutLeadingSpace(const QString &text)
{
    // Strips every leading white-space character but nothing at the end: "  Red " becomes "Red ".
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

// ---------------------------------------------------------------- item

ComboItem::ComboItem(const QString &text, const IconValue &icon, const QVariant &userData, bool isEnabled)
    : text(text)
    , userData(userData)
    , isEnabled(isEnabled)
{
    // Goes through the setter so that constructed and later changed icons are stored in the same
    // form.
    setIcon(icon);
}

QIcon ComboItem::icon() const
{
    // A themed icon is asked for its QIcon at each call instead of being kept as a finished one.
    if (_icon.isThemed())
        return _icon.sorvelIcon()->icon();
    return _icon.qicon();
}

void ComboItem::setIcon(const IconValue &icon)
{
    // An absent icon and a file path are both turned into a QIcon here, so icon() has only two
    // cases to tell apart. An empty path gives a null icon.
    switch (icon.kind()) {
    case IconValue::Kind::None:
        _icon = IconValue(QIcon());
        break;
    case IconValue::Kind::Path:
        _icon = IconValue(icon.path().isEmpty() ? QIcon() : QIcon(icon.path()));
        break;
    default:
        _icon = icon;
        break;
    }
}

// ---------------------------------------------------------------- item model

ComboBoxBase::~ComboBoxBase() = default;

// Called from the constructors of the concrete boxes, because it needs the widget that
// _comboWidget() answers.
void ComboBoxBase::_setUpUi()
{
    isHover = false;
    isPressed = false;
    items.clear();
    _currentIndex = -1;
    _maxVisibleItems = -1;
    dropMenu = nullptr;
    _placeholderText.clear();
    QWidget *w = _comboWidget();
    SorvelStyleSheet::COMBO_BOX.apply(w);
    // The widget filters its own events; this is how _trackPointer() gets to see presses,
    // releases, enters and leaves.
    w->installEventFilter(w);
}

void ComboBoxBase::addItem(const QString &text, const IconValue &icon, const QVariant &userData)
{
    items.append(ComboItem(text, icon, userData));
    // Only the item that makes the list non-empty is selected automatically. Later additions leave
    // the selection alone, even when nothing is selected.
    if (items.size() == 1)
        setCurrentIndex(0);
}

void ComboBoxBase::addItems(const QStringList &texts)
{
    for (const QString &text : texts)
        addItem(text);
}

void ComboBoxBase::insertItem(int index, const QString &text, const IconValue &icon, const QVariant &userData)
{
    // Out-of-range positions are pulled in: -4 inserts at the front, 99 at the end.
    index = std::clamp(index, 0, count());
    items.insert(index, ComboItem(text, icon, userData));
    // Keeps the same item selected after it moved down: with index 1 current, an insertion at 0
    // makes it 2. Without a selection the index is -1 and the test fails, so inserting into an
    // empty box selects nothing, unlike addItem().
    if (index <= currentIndex())
        setCurrentIndex(currentIndex() + 1);
}

void ComboBoxBase::insertItems(int index, const QStringList &texts)
{
    index = std::clamp(index, 0, count());
    int pos = index;
    for (const QString &text : texts)
        items.insert(pos++, ComboItem(text));
    // pos - index is the number of inserted texts: two texts inserted at 1 move a current index of
    // 2 to 4. An empty list moves nothing.
    if (index <= currentIndex())
        setCurrentIndex(currentIndex() + pos - index);
}

void ComboBoxBase::removeItem(int index)
{
    if (!_isValidIndex(index))
        return;
    items.removeAt(index);

    // The items behind the removed one have moved up by one, so a current index of 2 becomes 1
    // when item 0 goes.
    if (index < currentIndex()) {
        setCurrentIndex(_currentIndex - 1);
    } else if (index == currentIndex()) {
        // Removing the current item selects the one before it.
        if (index > 0) {
            setCurrentIndex(_currentIndex - 1);
        } else {
            // With the first item gone the index stays 0 but stands for another item.
            // setCurrentIndex(0) would return early as unchanged, so the text and both signals are
            // handled by hand. If no item is left, the text is empty.
            QPointer<QWidget> guard(_comboWidget());
            _setComboText(itemText(0));
            _emitCurrentTextChanged(currentText());
            if (!guard)
                return;
            _emitCurrentIndexChanged(0);
            if (!guard)
                return;
        }
    }

    // Removing the only item leaves the index at 0; clear() brings it back to -1.
    if (count() == 0)
        clear();
}

void ComboBoxBase::_trackPointer(QObject *obj, QEvent *e)
{
    // A filter can be handed events of other objects; only those of the box itself count. The
    // event is merely observed, and the callers pass it on.
    if (obj != _comboWidget())
        return;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        isPressed = true;
        break;
    case QEvent::MouseButtonRelease:
        isPressed = false;
        break;
    case QEvent::Enter:
        isHover = true;
        break;
    case QEvent::Leave:
        isHover = false;
        break;
    default:
        break;
    }
}

void ComboBoxBase::clear()
{
    // Without a selection the face may be showing the placeholder, so it is left as it is.
    if (currentIndex() >= 0)
        _setComboText(QString());
    items.clear();
    _currentIndex = -1;
}

void ComboBoxBase::setCurrentIndex(int index)
{
    if (!_isValidIndex(index) || index == currentIndex())
        return;

    // Read before the index moves, to compare with the new text below.
    const QString oldText = currentText();
    _currentIndex = index;
    _setComboText(items.at(index).text);

    QPointer<QWidget> guard(_comboWidget());
    // Two items can share a text; moving between them reports the new index but no text change.
    if (oldText != currentText()) {
        _emitCurrentTextChanged(currentText());
        if (!guard)
            return;
    }
    _emitCurrentIndexChanged(index);
}

QString ComboBoxBase::currentText() const
{
    return itemText(currentIndex());
}

QVariant ComboBoxBase::currentData() const
{
    return itemData(currentIndex());
}

void ComboBoxBase::setCurrentText(const QString &text)
{
    // Keeps the current item when it already has this text, even if an earlier item has it too.
    if (text == currentText())
        return;
    const int index = findText(text);
    // A text that names no item leaves the selection unchanged.
    if (index >= 0)
        setCurrentIndex(index);
}

QString ComboBoxBase::itemText(int index) const
{
    return _isValidIndex(index) ? items.at(index).text : QString();
}

QVariant ComboBoxBase::itemData(int index) const
{
    return _isValidIndex(index) ? items.at(index).userData : QVariant();
}

QIcon ComboBoxBase::itemIcon(int index) const
{
    return _isValidIndex(index) ? items.at(index).icon() : QIcon();
}

void ComboBoxBase::setItemText(int index, const QString &text)
{
    if (!_isValidIndex(index))
        return;
    items[index].text = text;
    // The face holds its own copy of the current item's text and has to be updated along with it.
    if (currentIndex() == index)
        _setComboText(text);
}

void ComboBoxBase::setItemData(int index, const QVariant &value)
{
    if (_isValidIndex(index))
        items[index].userData = value;
}

void ComboBoxBase::setItemIcon(int index, const IconValue &icon)
{
    if (_isValidIndex(index))
        items[index].setIcon(icon);
}

void ComboBoxBase::setItemEnabled(int index, bool isEnabled)
{
    if (_isValidIndex(index))
        items[index].isEnabled = isEnabled;
}

int ComboBoxBase::findText(const QString &text) const
{
    // The comparison is exact and case-sensitive; the first match wins, and -1 means none.
    for (int i = 0; i < count(); ++i) {
        if (items.at(i).text == text)
            return i;
    }
    return -1;
}

int ComboBoxBase::findData(const QVariant &data) const
{
    for (int i = 0; i < count(); ++i) {
        if (sameValue(items.at(i).userData, data))
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------- drop-down list

RoundMenu *ComboBoxBase::_createComboMenu()
{
    return new ComboBoxMenu(_comboWidget());
}

void ComboBoxBase::_showComboMenu(bool byKeyboard)
{
    QWidget *box = _comboWidget();
    // A list that opened off the screen would take the wheel until Escape.
    if (items.isEmpty() || !lumetta::bringIntoSight(box))
        return;

    RoundMenu *menu = _createComboMenu();
    // The rows are made from the items as they are now, so later changes to the items show at the
    // next opening.
    for (const ComboItem &item : std::as_const(items)) {
        auto *action = new QAction(item.icon(), item.text, menu);
        // Before adding: the row of a disabled action gets no item flags.
        action->setEnabled(item.isEnabled);
        menu->addAction(action);
    }

    // The menu's own handler, connected first, has closed the menu by now.
    QObject::connect(menu->view, &QListWidget::itemClicked, box, [this](QListWidgetItem *row) {
        // The row text may carry the blank added for icon alignment: " Red" has to become "Red"
        // before it can match an item.
        _onItemClicked(findText(withoutLeadingSpace(row->text())));
    });

    menu->setMaxVisibleItems(maxVisibleItems());
    // The menu deletes itself on closing, so dropMenu must be reset then; the connection below
    // does that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(menu, &RoundMenu::closedSignal, box, [this] { _onDropMenuClosed(); });
    dropMenu = menu;

    // The actions were added in item order, so the item index also finds the action. value()
    // answers null when there is no such action.
    if (currentIndex() >= 0 && !items.isEmpty())
        menu->setDefaultAction(menu->menuActions().value(currentIndex()));

    // At least as wide as the box, centred under it, downwards unless the room
    // above is larger.
    showDropDownMenu(box, menu, byKeyboard);
}

void ComboBoxBase::_closeComboMenu()
{
    if (!dropMenu)
        return;
    dropMenu->close();
    // Makes dropMenu null on return whether or not the menu's closing signal has arrived by then.
    dropMenu = nullptr;
}

void ComboBoxBase::_toggleComboMenu(bool byKeyboard)
{
    // A non-null dropMenu stands for an open list, so a second click closes it instead of stacking
    // another menu.
    if (dropMenu)
        _closeComboMenu();
    else
        _showComboMenu(byKeyboard);
}

void ComboBoxBase::_onDropMenuClosed()
{
    dropMenu = nullptr;
}

void ComboBoxBase::_onItemClicked(int index)
{
    // A row whose text names no item (items changed while the list was open,
    // or an item text led by blanks) stands for nothing.
    if (!_isValidIndex(index) || !items.at(index).isEnabled)
        return;

    QPointer<QWidget> guard(_comboWidget());
    // Choosing the current row again changes no selection but still emits the activation signals
    // below.
    if (index != currentIndex()) {
        setCurrentIndex(index);
        if (!guard)
            return;
    }
    _emitActivated(index);
    if (!guard)
        return;
    _emitTextActivated(currentText());
}

// ---------------------------------------------------------------- menu

ComboBoxMenu::ComboBoxMenu(QWidget *parent) : RoundMenu(QString(), parent)
{
    view->setViewportMargins(0, kComboMenuListMarginTop, 0, kComboMenuListMarginBottom);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setItemDelegate(new IndicatorMenuItemDelegate(view));
    view->setObjectName(QStringLiteral("comboListWidget"));
    setItemHeight(kComboMenuItemHeight);
}

void ComboBoxMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    // The list is sized for the position and direction first, then the menu around it, before the
    // base class shows it.
    view->adjustSize(pos, aniType);
    adjustSize();
    RoundMenu::exec(pos, ani, aniType);
}

// ---------------------------------------------------------------- combo box

ComboBox::ComboBox(QWidget *parent) : QPushButton(parent)
{
    arrowAni = new TranslateYAnimation(this);
    _setUpUi();
    lumetta::setFont(this);
    setUpKeyboardButton(this);
}

void ComboBox::setPlaceholderText(const QString &text)
{
    _placeholderText = text;
    // With an item selected the placeholder is only stored; it appears once the selection is
    // dropped.
    if (currentIndex() < 0) {
        // The state goes first because it may re-polish the button, and the text is then fitted
        // with the resulting style.
        _updateTextState(true);
        _setComboText(text);
    }
}

void ComboBox::setCurrentIndex(int index)
{
    // A negative index drops the selection and brings back the placeholder without emitting a
    // signal. An index past the end is ignored.
    if (index < 0) {
        _currentIndex = -1;
        setPlaceholderText(_placeholderText);
    } else if (index < count()) {
        _updateTextState(false);
        ComboBoxBase::setCurrentIndex(index);
    }
}

void ComboBox::_updateTextState(bool isPlaceholder)
{
    const QVariant current = property("isPlaceholderText");
    // Skips the re-polish when nothing changes. An unset property also reads as false, so without
    // isValid() the first call with false would be skipped.
    if (current.isValid() && current.toBool() == isPlaceholder)
        return;
    setProperty("isPlaceholderText", isPlaceholder);
    // The sheet's rule for the property only applies after a re-polish.
    setStyle(QApplication::style());
}

bool ComboBox::eventFilter(QObject *obj, QEvent *e)
{
    _trackPointer(obj, e);
    return QPushButton::eventFilter(obj, e);
}

void ComboBox::mouseReleaseEvent(QMouseEvent *e)
{
    // A clicked() receiver may delete the box.
    QPointer<ComboBox> guard(this);
    // The base handler emits clicked() first, so its receivers run before the list opens.
    QPushButton::mouseReleaseEvent(e);
    if (guard)
        _toggleComboMenu();
}

void ComboBox::keyReleaseEvent(QKeyEvent *e)
{
    // Asked before the base handler runs, because that handler ends the button's pressed state.
    const bool pressedByKey = releaseClicks(this, e);
    QPointer<ComboBox> guard(this);
    QPushButton::keyReleaseEvent(e);
    if (guard && pressedByKey)
        _toggleComboMenu(true);
}

QSize ComboBox::sizeHint() const
{
    // Qt's hint is based on the displayed, perhaps shortened text. Exchanging its width for that
    // of the full text lets a layout give the room back: 40 pixels shown for a 90-pixel text adds
    // 50.
    QSize hint = QPushButton::sizeHint();
    const QFontMetrics metrics = fontMetrics();
    // Measured as the button measures its text.
    hint.rwidth() += metrics.size(Qt::TextShowMnemonic, _faceText).width()
        - metrics.size(Qt::TextShowMnemonic, text()).width();
    return hint;
}

void ComboBox::_setComboText(const QString &text)
{
    // The full text is kept apart from the button's text, so a box that grows again can show it
    // whole.
    _faceText = text;
    _fitFaceText();
}

void ComboBox::resizeEvent(QResizeEvent *e)
{
    QPushButton::resizeEvent(e);
    _fitFaceText();
}

void ComboBox::_fitFaceText()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style is asked about the full text, not the shortened one the button may hold at the
    // moment.
    option.text = _faceText;
    // A very narrow button can leave a negative width, hence the lower bound of 0 when eliding.
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    const QString shown = fontMetrics().horizontalAdvance(_faceText) <= room
        ? _faceText
        : fontMetrics().elidedText(_faceText, Qt::ElideRight, std::max(room, 0));
    // QPushButton::setText() repaints and invalidates the layout, so it is skipped when the shown
    // text stays the same.
    if (shown != text())
        QPushButton::setText(shown);
}

void ComboBox::paintEvent(QPaintEvent *e)
{
    QPushButton::paintEvent(e);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Hover is tested first, so a press with the pointer over the box keeps the hover opacity.
    if (isHover)
        painter.setOpacity(kArrowHoverOpacity);
    else if (isPressed)
        painter.setOpacity(kArrowPressedOpacity);
    drawDropDownArrow(&painter, dropDownArrowRect(this, arrowAni->getY()), false);
}

// ---------------------------------------------------------------- editable combo box

EditableComboBox::EditableComboBox(QWidget *parent) : LineEdit(parent)
{
    _setUpUi();
    dropButton = new LineEditButton(SorvelIcon::ARROW_DOWN, this);
    // Keeps the typed text from running under the drop button.
    setTextMargins(0, 0, kEditableComboTextRightMargin, 0);
    dropButton->setFixedSize(kComboDropButtonWidth, kComboDropButtonHeight);
    hBoxLayout->addWidget(dropButton, 0, Qt::AlignRight);

    // The lambda drops the checked flag of clicked(), which would otherwise arrive as byKeyboard.
    connect(dropButton, &QToolButton::clicked, this, [this] { _toggleComboMenu(); });
    connect(this, &QLineEdit::textChanged, this, &EditableComboBox::_onComboTextChanged);
    connect(this, &QLineEdit::returnPressed, this, &EditableComboBox::_onReturnPressed);
    SorvelStyleSheet::LINE_EDIT.apply(this);

    // The line edit clears its text from this button; here the index must be
    // forgotten too, and clear() would take the items.
    disconnect(clearButton, &QToolButton::clicked, nullptr, nullptr);
    connect(clearButton, &QToolButton::clicked, this, &EditableComboBox::_onClearButtonClicked);
}

void EditableComboBox::setCurrentIndex(int index)
{
    // Asking for -1 while nothing is selected also returns here, so typed text that matches no
    // item is kept.
    if (index >= count() || index == currentIndex())
        return;
    if (index < 0) {
        _currentIndex = -1;
        _setComboText(QString());
        setPlaceholderText(_placeholderText);
    } else {
        // Emits nothing itself; a resulting change of the line's text is reported by
        // _onComboTextChanged().
        _currentIndex = index;
        _setComboText(items.at(index).text);
    }
}

void EditableComboBox::setPlaceholderText(const QString &text)
{
    _placeholderText = text;
    // QLineEdit shows the placeholder only while the line is empty, so no separate text state is
    // needed here.
    QLineEdit::setPlaceholderText(text);
}

void EditableComboBox::setCompleterMenu(CompleterMenu *menu)
{
    LineEdit::setCompleterMenu(menu);
    // A null menu is still passed to the base class but has nothing to connect to.
    if (menu)
        connect(menu, &CompleterMenu::activated, this, &EditableComboBox::_onActivated);
}

bool EditableComboBox::eventFilter(QObject *obj, QEvent *e)
{
    _trackPointer(obj, e);
    return LineEdit::eventFilter(obj, e);
}

void EditableComboBox::_onComboTextChanged(const QString &text)
{
    // Forgotten before the text is reported, so receivers of currentTextChanged see -1. With the
    // items Red and Green, typing "Re" leaves it at -1 and "Red" then sets it to 0.
    _currentIndex = -1;
    QPointer<EditableComboBox> guard(this);
    emit currentTextChanged(text);
    if (!guard)
        return;
    const int index = findText(text);
    if (index >= 0) {
        _currentIndex = index;
        emit currentIndexChanged(index);
    }
}

void EditableComboBox::_onReturnPressed()
{
    const QString typed = text();
    if (typed.isEmpty())
        return;
    const int index = findText(typed);
    // Typing has usually set the index already. This catches an item added or renamed since: type
    // "Blue", append an item "Blue" to a filled list, and Return selects it.
    if (index >= 0 && index != currentIndex()) {
        _currentIndex = index;
        emit currentIndexChanged(index);
    } else if (index == -1) {
        // The text stays as it is, so neither step reports anything.
        addItem(typed);
        // If the list was empty, addItem() has already selected the new item and this call changes
        // nothing.
        setCurrentIndex(count() - 1);
    }
}

void EditableComboBox::_onClearButtonClicked()
{
    QPointer<EditableComboBox> guard(this);
    QLineEdit::clear();
    // Needed even after the text change was handled, because an item with an empty text would have
    // been matched there.
    if (guard)
        _currentIndex = -1;
}

void EditableComboBox::_onDropMenuClosed()
{
    dropMenu = nullptr;
}

void EditableComboBox::_onActivated(const QString &text)
{
    // A completion need not name an item; one that does not leaves the index alone.
    const int index = findText(text);
    if (index >= 0)
        setCurrentIndex(index);
}
