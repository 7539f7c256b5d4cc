/*
 * Builds the single-line fields, their buttons and completion menu, and the decoration shared by
 * the text editors. Typing starts a delayed completion run: the field gives its text to the
 * completer, the menu takes over the matches and opens above or below the field, and a choice is
 * written back and passed on through activated. Buttons sit in one horizontal layout inside the
 * field, and the text margins keep the text clear of them. The text editors get an overlay child
 * that paints their focus underline.
 */
#include "toolkit/components/widgets/line_edit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/components/widgets/tool_tip.h"

using namespace lumetta;

namespace {

constexpr int kLineEditButtonTooltipDelay = 700;

} // namespace

QColor lumetta::underlineColor(bool isError)
{
    if (isError)
        return isDarkTheme() ? kErrorBorderDark : kErrorBorderLight;
    return themeColor();
}

// Cuts a rounded box down to its lowest strip, so the line follows the field's rounded corners.
// For a widget 33 high and height 2, the box spans y 23 to 33, the cut removes 23 to 31 and the
// strip 31 to 33 is filled.
void lumetta::paintUnderline(QWidget *widget, qreal height, const QColor &color)
{
    QPainter painter(widget);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QMargins m = widget->contentsMargins();
    const qreal left = m.left();
    const qreal width = widget->width() - m.left() - m.right();
    const qreal bottom = widget->height();

    QPainterPath path;
    path.addRoundedRect(QRectF(left, bottom - 10, width, 10), 5, 5);
    QPainterPath cut;
    cut.addRect(QRectF(left, bottom - 10, width, 10 - height));
    painter.fillPath(path.subtracted(cut), color);
}

// ---------------------------------------------------------------- button

LineEditButton::LineEditButton(const IconValue &icon, QWidget *parent) : QToolButton(parent), _icon(icon)
{
    isPressed = false;
    setFixedSize(31, 23);
    setIconSize(QSize(10, 10));
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("lineEditButton"));
    SorvelStyleSheet::LINE_EDIT.apply(this);
}

// Wires both ways without a loop, since setChecked emits nothing when the state is unchanged.
// Meant for one call per button, as a second would add further connections and another filter.
// LineEdit::addAction turns null away beforehand.
void LineEditButton::setAction(QAction *action)
{
    _action = action;
    _onActionChanged();
    connect(this, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::toggled, this, &QToolButton::setChecked);
    connect(action, &QAction::changed, this, &LineEditButton::_onActionChanged);
    installEventFilter(new ToolTipFilter(this, kLineEditButtonTooltipDelay));
}

void LineEditButton::_onActionChanged()
{
    QAction *action = this->action();
    if (!action)
        return;
    setIcon(actionIcon(action));
    setToolTip(action->toolTip());
    setEnabled(action->isEnabled());
    // Has to precede setChecked, which a button that is not checkable ignores.
    setCheckable(action->isCheckable());
    setChecked(action->isChecked());
}

// Kept in _icon and not given to QToolButton, whose paintEvent then draws the bare button and
// leaves the icon, its tint and its pressed opacity to this class.
void LineEditButton::setIcon(const IconValue &icon)
{
    _icon = icon;
    update();
}

void LineEditButton::mousePressEvent(QMouseEvent *e)
{
    isPressed = true;
    QToolButton::mousePressEvent(e);
}

void LineEditButton::mouseReleaseEvent(QMouseEvent *e)
{
    isPressed = false;
    QToolButton::mouseReleaseEvent(e);
}

void LineEditButton::paintEvent(QPaintEvent *e)
{
    QToolButton::paintEvent(e);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    const qreal iw = iconSize().width();
    const qreal ih = iconSize().height();
    const QRectF rect((width() - iw) / 2, (height() - ih) / 2, iw, ih);
    if (isPressed)
        painter.setOpacity(kLineEditButtonPressedOpacity);
    if (isDarkTheme())
        drawIcon(_icon, &painter, rect);
    else
        drawIcon(_icon, &painter, rect, QIcon::Off, {{QStringLiteral("fill"), kLineEditButtonLightIcon.name()}});
}

// ---------------------------------------------------------------- line edit

LineEdit::LineEdit(QWidget *parent) : QLineEdit(parent)
{
    setProperty("transparent", true);
    SorvelStyleSheet::LINE_EDIT.apply(this);
    setFixedHeight(kLineEditHeight);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    lumetta::setFont(this);

    hBoxLayout = new QHBoxLayout(this);
    clearButton = new LineEditButton(SorvelIcon::CLOSE, this);
    clearButton->setFixedSize(29, 25);
    clearButton->hide();

    hBoxLayout->setSpacing(3);
    hBoxLayout->setContentsMargins(4, 4, 4, 4);
    hBoxLayout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hBoxLayout->addWidget(clearButton, 0, Qt::AlignRight);

    connect(clearButton, &QToolButton::clicked, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &LineEdit::_onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &LineEdit::_onTextEdited);
}

LineEdit::~LineEdit()
{
    // The menu has no Qt parent. Later, not now: this may run inside one of
    // the menu's own handlers (a receiver of activated deleting the field).
    if (_completerMenu) {
        _completerMenu->hide();
        _completerMenu->deleteLater();
    }
}

void LineEdit::setError(bool isError)
{
    if (isError == _isError)
        return;
    _isError = isError;
    update();
}

QColor LineEdit::focusedBorderColor() const
{
    return underlineColor(_isError);
}

void LineEdit::setClearButtonEnabled(bool enable)
{
    _isClearButtonEnabled = enable;
    _adjustTextMargins();
}

// Not handed on to QLineEdit, whose own popup would otherwise open as well as the CompleterMenu.
void LineEdit::setCompleter(QCompleter *completer)
{
    _completer = completer;
    _forwardMenuToCompleter();
}

// The field takes charge of the menu: a replaced one is hidden and deleted here, the last one in
// the destructor. Passing the current menu again keeps it alive.
void LineEdit::setCompleterMenu(CompleterMenu *menu)
{
    if (menu != _completerMenu && _completerMenu) {
        _completerMenu->hide();
        _completerMenu->deleteLater();
    }
    _completerMenu = menu;
    _forwardMenuToCompleter();
}

// Lets listeners of the QCompleter hear choices made in the menu. Both setters call it, so they
// may come in either order, and the old link is cut first, or a choice would be reported twice.
void LineEdit::_forwardMenuToCompleter()
{
    disconnect(_menuForward);
    if (_completerMenu && _completer)
        _menuForward = connect(_completerMenu.data(), &CompleterMenu::activated, _completer.data(),
                               qOverload<const QString &>(&QCompleter::activated));
}

void LineEdit::addAction(QAction *action, QLineEdit::ActionPosition position)
{
    if (!action)
        return;
    QWidget::addAction(action);

    auto *button = new LineEditButton(actionIcon(action));
    button->setAction(action);
    button->setFixedWidth(kLineEditButtonWidth);

    if (position == QLineEdit::LeadingPosition) {
        // The first leading button brings a stretch along that holds the two groups apart: [A,
        // stretch, clear]. A second one goes in at index 1, before the stretch: [A, B, stretch,
        // clear].
        const bool first = leftButtons.isEmpty();
        hBoxLayout->insertWidget(int(leftButtons.size()), button, 0, Qt::AlignLeading);
        if (first)
            hBoxLayout->insertStretch(1, 1);
        leftButtons.append(button);
    } else {
        rightButtons.append(button);
        hBoxLayout->addWidget(button, 0, Qt::AlignRight);
    }
    _adjustTextMargins();
}

void LineEdit::addActions(const QList<QAction *> &actions, QLineEdit::ActionPosition position)
{
    for (QAction *action : actions)
        addAction(action, position);
}

// Reserves room for the clear button even while it is hidden, so the text does not shift when it
// appears. The vertical margins are kept.
void LineEdit::_adjustTextMargins()
{
    const int left = int(leftButtons.size()) * kLineEditActionMargin;
    const int right = int(rightButtons.size()) * kLineEditActionMargin + (isClearButtonEnabled() ? kLineEditClearMargin : 0);
    const QMargins m = textMargins();
    setTextMargins(left, m.top(), right, m.bottom());
}

void LineEdit::_onTextChanged(const QString &text)
{
    if (isClearButtonEnabled())
        clearButton->setVisible(!text.isEmpty() && hasFocus());
}

void LineEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (isClearButtonEnabled())
        clearButton->setVisible(!text().isEmpty());
}

void LineEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    clearButton->hide();
}

// textEdited reports user input and not setText, so filling the field from code opens no menu.
// Quick edits leave several timers running; the later ones find the list unchanged, which
// setCompletion turns into no popup. With this as context, a timer dies with the field.
void LineEdit::_onTextEdited(const QString &)
{
    if (!completer())
        return;
    if (!text().isEmpty())
        QTimer::singleShot(kCompletionDelay, this, &LineEdit::_showCompleterMenu);
    else if (_completerMenu)
        _completerMenu->close();
}

void LineEdit::_showCompleterMenu()
{
    if (!completer() || text().isEmpty())
        return;
    if (!_completerMenu)
        setCompleterMenu(new CompleterMenu(this));
    CompleterMenu *menu = _completerMenu;
    if (!menu)
        return;

    // The prefix comes first, as completionModel then holds the matches for it; the row limit is
    // set before popup sizes the view.
    completer()->setCompletionPrefix(text());
    const bool changed = menu->setCompletion(completer()->completionModel());
    menu->setMaxVisibleItems(completer()->maxVisibleItems());
    if (changed)
        menu->popup();
}

void LineEdit::contextMenuEvent(QContextMenuEvent *e)
{
    execContextMenu(new LineEditMenu(this), e);
}

void LineEdit::paintEvent(QPaintEvent *e)
{
    QLineEdit::paintEvent(e);
    if (hasFocus())
        paintUnderline(this, kLineEditUnderlineHeight, focusedBorderColor());
}

// ---------------------------------------------------------------- completer menu

CompleterMenu::CompleterMenu(QLineEdit *lineEdit) : RoundMenu(QString(), nullptr), lineEdit(lineEdit)
{
    view->setViewportMargins(0, 2, 0, 6);
    view->setObjectName(QStringLiteral("completerListWidget"));
    view->setItemDelegate(new IndicatorMenuItemDelegate(view));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    installEventFilter(this);
    setItemHeight(kCompleterItemHeight);
}

// Flattens the model row by row: 2 rows of 2 columns give (0,0), (0,1), (1,0), (1,1). An unchanged
// list returns false while visible; hidden, it must still be opened again. A null model yields an
// empty list, on which popup closes the menu.
bool CompleterMenu::setCompletion(QAbstractItemModel *model)
{
    QStringList texts;
    if (model) {
        for (int i = 0; i < model->rowCount(); ++i)
            for (int j = 0; j < model->columnCount(); ++j)
                texts.append(model->data(model->index(i, j)).toString());
    }
    if (texts == items && isVisible())
        return false;
    setItems(texts);
    return true;
}

void CompleterMenu::setItems(const QStringList &texts)
{
    view->clear();
    items = texts;
    view->addItems(texts);
    for (int i = 0; i < view->count(); ++i)
        view->item(i)->setSizeHint(QSize(1, itemHeight));
}

// The text is copied before anything can clear the list and delete the item. Selecting comes last,
// as a receiver of activated may delete this menu.
void CompleterMenu::_onItemClicked(QListWidgetItem *item)
{
    const QString text = item->text();
    _hideMenu(false);
    _onItemSelected(text);
}

bool CompleterMenu::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return RoundMenu::eventFilter(obj, e);

    // Typing goes on in the field, navigation in the list.
    if (lineEdit)
        lineEdit->event(e);
    view->listWidgetEvent(e);

    const auto *keyEvent = static_cast<QKeyEvent *>(e);
    if (keyEvent->key() == Qt::Key_Escape)
        close();
    if (isEnterKey(keyEvent) && view->currentRow() >= 0) {
        // A receiver of activated may delete the menu, so the pointer is checked before close
        // touches it.
        QPointer<CompleterMenu> guard(this);
        _onItemSelected(view->currentItem()->text());
        if (!guard)
            return true;
        close();
    }
    // Taken here: the menus' own keys move over rows of actions, which this list has none of.
    return true;
}

// The field is filled first, so that receivers of activated read the new text. setText does not
// emit textEdited, hence no new completion run follows.
void CompleterMenu::_onItemSelected(const QString &text)
{
    if (lineEdit)
        lineEdit->setText(text);
    emit activated(text);
}

void CompleterMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    RoundMenu::exec(pos, ani, aniType);
}

void CompleterMenu::popup()
{
    if (items.isEmpty()) {
        close();
        return;
    }
    QLineEdit *p = lineEdit;
    if (!p)
        return;

    if (view->width() < p->width()) {
        view->setMinimumWidth(p->width());
        adjustSize();
    }

    const QMargins m = layout()->contentsMargins();
    // Centres the menu on the field, moved by the left margin: a menu 224 wide with margin 12 over
    // a field 200 wide gives -112 + 12 + 100 = 0.
    const int x = floorHalf(-width()) + m.left() + floorHalf(p->width());
    const QPoint pd = p->mapToGlobal(QPoint(x, p->height() - m.top() + 2));
    const QPoint pu = p->mapToGlobal(QPoint(x, 7));
    const int hd = view->heightForAnimation(pd, MenuAnimationType::FADE_IN_DROP_DOWN);
    const int hu = view->heightForAnimation(pu, MenuAnimationType::FADE_IN_PULL_UP);

    // The larger of the two heights wins, and a tie opens downwards.
    const bool down = hd >= hu;
    const QPoint pos = down ? pd : pu;
    const MenuAnimationType aniType = down ? MenuAnimationType::FADE_IN_DROP_DOWN : MenuAnimationType::FADE_IN_PULL_UP;

    view->adjustSize(pos, aniType);
    view->setProperty("dropDown", down);
    // Re-polished, so that the "dropDown" rules take effect at once.
    view->setStyle(QApplication::style());
    adjustSize();
    exec(pos, true, aniType);

    view->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::NoFocus);
    p->setFocus();
}

// ---------------------------------------------------------------- search

SearchLineEdit::SearchLineEdit(QWidget *parent) : LineEdit(parent)
{
    searchButton = new LineEditButton(SorvelIcon::SEARCH, this);
    hBoxLayout->addWidget(searchButton, 0, Qt::AlignRight);
    setClearButtonEnabled(true);
    setTextMargins(0, 0, 59, 0);

    connect(searchButton, &QToolButton::clicked, this, &SearchLineEdit::search);
    // Connected after the clear slot of the LineEdit constructor and so called after it: receivers
    // find the field already empty.
    connect(clearButton, &QToolButton::clicked, this, &SearchLineEdit::clearSignal);
}

void SearchLineEdit::search()
{
    const QString text = this->text().trimmed();
    if (!text.isEmpty())
        emit searchSignal(text);
    else
        emit clearSignal();
}

void SearchLineEdit::setClearButtonEnabled(bool enable)
{
    _isClearButtonEnabled = enable;
    // The search button is not in rightButtons, so its share of the margin is added here, with the
    // clear button or without; false counts as 0 in the product.
    setTextMargins(0, 0, kLineEditClearMargin * enable + kLineEditActionMargin, 0);
}

// ---------------------------------------------------------------- password

PasswordLineEdit::PasswordLineEdit(QWidget *parent) : LineEdit(parent)
{
    viewButton = new LineEditButton(SorvelIcon::VIEW, this);
    setEchoMode(QLineEdit::Password);
    setContextMenuPolicy(Qt::NoContextMenu);
    hBoxLayout->addWidget(viewButton, 0, Qt::AlignRight);
    setClearButtonEnabled(false);
    viewButton->installEventFilter(this);
    viewButton->setIconSize(QSize(13, 13));
    viewButton->setFixedSize(29, 25);
}

void PasswordLineEdit::setPasswordVisible(bool isVisible)
{
    setEchoMode(isVisible ? QLineEdit::Normal : QLineEdit::Password);
}

void PasswordLineEdit::setClearButtonEnabled(bool enable)
{
    _isClearButtonEnabled = enable;
    // isHidden and not isVisible: in a window not yet shown, as during construction, isVisible is
    // false although the button will appear and needs its room.
    if (viewButton->isHidden())
        setTextMargins(0, 0, kLineEditClearMargin * enable, 0);
    else
        setTextMargins(0, 0, kLineEditClearMargin * enable + kLineEditActionMargin, 0);
}

void PasswordLineEdit::setViewPasswordButtonVisible(bool isVisible)
{
    viewButton->setVisible(isVisible);
}

// Shows the password for as long as the button is held. The events are passed on, so the button
// still reacts as usual; a disabled field reveals nothing.
bool PasswordLineEdit::eventFilter(QObject *obj, QEvent *e)
{
    if (obj != viewButton || !isEnabled())
        return LineEdit::eventFilter(obj, e);
    if (e->type() == QEvent::MouseButtonPress)
        setPasswordVisible(true);
    else if (e->type() == QEvent::MouseButtonRelease)
        setPasswordVisible(false);
    return LineEdit::eventFilter(obj, e);
}

QVariant PasswordLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Keeps input methods off in both echo modes, thus also while the password is shown in plain
    // text.
    if (query == Qt::ImEnabled)
        return false;
    return LineEdit::inputMethodQuery(query);
}

// ---------------------------------------------------------------- text edits

EditLayer::EditLayer(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No layout sizes the layer, so it copies the editor's size from its resize events. A parent
    // is required: it is used without a check here and in paintEvent.
    parent->installEventFilter(this);
}

bool EditLayer::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == parent() && e->type() == QEvent::Resize)
        resize(static_cast<QResizeEvent *>(e)->size());
    return QWidget::eventFilter(obj, e);
}

void EditLayer::setError(bool isError)
{
    if (isError == _isError)
        return;
    _isError = isError;
    update();
}

void EditLayer::paintEvent(QPaintEvent *)
{
    if (parentWidget()->hasFocus())
        paintUnderline(this, kTextEditUnderlineHeight, underlineColor(_isError));
}

namespace lumetta {

template <class QtEditor>
TextEditorBase<QtEditor>::TextEditorBase(QWidget *parent) : QtEditor(parent)
{
    layer = new EditLayer(this);
    scrollDelegate = new SmoothScrollDelegate(this);
    SorvelStyleSheet::LINE_EDIT.apply(this);
    lumetta::setFont(this);
}

template <class QtEditor>
void TextEditorBase<QtEditor>::contextMenuEvent(QContextMenuEvent *e)
{
    execContextMenu(new TextEditMenu(static_cast<QtEditor *>(this)), e);
}

// The template's bodies are in this source file, so another editor class needs a line here too, or
// its members are missing at link time.
template class TextEditorBase<QTextEdit>;
template class TextEditorBase<QPlainTextEdit>;
template class TextEditorBase<QTextBrowser>;

} // namespace lumetta
