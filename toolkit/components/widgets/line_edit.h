#pragma once

#include <QAction>
#include <QColor>
#include <QCompleter>
#include <QLineEdit>
#include <QList>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>

#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/menu.h"

class QAbstractItemModel;

class QHBoxLayout;

namespace lumetta {
class SmoothScrollDelegate;

constexpr int kLineEditHeight = 33;
constexpr int kLineEditButtonWidth = 29;
constexpr int kLineEditActionMargin = 30;
constexpr int kLineEditClearMargin = 28;
constexpr int kCompletionDelay = 50;
constexpr int kCompleterItemHeight = 33;
constexpr double kLineEditButtonPressedOpacity = 0.7;
constexpr double kLineEditUnderlineHeight = 2;
constexpr double kTextEditUnderlineHeight = 2.5;
inline const QColor kLineEditButtonLightIcon{0x65, 0x65, 0x65};
inline const QColor kErrorBorderLight{0xc4, 0x2b, 0x1c};
inline const QColor kErrorBorderDark{0xff, 0x99, 0xa4};

// The colour of an edit field's underline: the accent, or the theme's error red.
QColor underlineColor(bool isError);

// Fills an underline `height` high along the bottom edge of `widget`, inside its
// contents margins, whose lower corners follow the box's 5-pixel rounding.
void paintUnderline(QWidget *widget, qreal height, const QColor &color);
} // namespace lumetta

// The small flat icon button inside a line edit; it can mirror and trigger an action.
class LineEditButton : public QToolButton
{
    Q_OBJECT
public:
    explicit LineEditButton(const lumetta::IconValue &icon, QWidget *parent = nullptr);

    // Follows the action's icon, tooltip, enabled, checkable and checked state
    // and triggers it when clicked. A second call adds to the first binding.
    void setAction(QAction *action);
    QAction *action() const { return _action.data(); }
    // The button's own icon; the QAbstractButton icon stays empty.
    void setIcon(const lumetta::IconValue &icon);
    const lumetta::IconValue &storedIcon() const { return _icon; }

    bool isPressed = false;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

protected slots:
    void _onActionChanged();

private:
    lumetta::IconValue _icon;
    QPointer<QAction> _action;
};

class CompleterMenu;

// The toolkit's single-line field: a clear button, action buttons at either
// end, an error state, a painted focus underline and a completion pop-up.
// QLineEdit's own completer, clear button and action positions are never used.
class LineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool clearButtonEnabled READ isClearButtonEnabled WRITE setClearButtonEnabled)
public:
    explicit LineEdit(QWidget *parent = nullptr);
    ~LineEdit() override;

    bool isError() const { return _isError; }
    void setError(bool isError);
    QColor focusedBorderColor() const;

    virtual void setClearButtonEnabled(bool enable);
    bool isClearButtonEnabled() const { return _isClearButtonEnabled; }

    // The line edit does not own the completer; null turns completion off.
    virtual void setCompleter(QCompleter *completer);
    QCompleter *completer() const { return _completer.data(); }
    // The line edit owns the menu from now on (a replaced one is deleted).
    // Its choices reach the current completer's activated signal.
    virtual void setCompleterMenu(CompleterMenu *menu);
    CompleterMenu *completerMenu() const { return _completerMenu.data(); }

    void addAction(QAction *action, QLineEdit::ActionPosition position = QLineEdit::TrailingPosition);
    void addActions(const QList<QAction *> &actions, QLineEdit::ActionPosition position = QLineEdit::TrailingPosition);

    QHBoxLayout *hBoxLayout = nullptr;
    LineEditButton *clearButton = nullptr;
    QList<LineEditButton *> leftButtons;
    QList<LineEditButton *> rightButtons;

protected:
    void _adjustTextMargins();
    void _showCompleterMenu();

    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

    bool _isClearButtonEnabled = false;

private slots:
    void _onTextChanged(const QString &text);
    void _onTextEdited(const QString &text);

private:
    void _forwardMenuToCompleter();

    QPointer<QCompleter> _completer;
    QPointer<CompleterMenu> _completerMenu;
    bool _isError = false;
    QMetaObject::Connection _menuForward;
};

// The completion pop-up of a line edit: a rounded menu of plain texts. While
// it is open the keys still edit the field; arrows move the highlight; Return,
// Enter or a click choose.
class CompleterMenu : public RoundMenu
{
    Q_OBJECT
public:
    // No Qt parent: the line edit that uses the menu deletes it.
    explicit CompleterMenu(QLineEdit *lineEdit);

    // Takes every cell's display text, row by row. False, with nothing
    // changed, when the texts are those already shown while the menu is open.
    bool setCompletion(QAbstractItemModel *model);
    virtual void setItems(const QStringList &items);
    void _onItemClicked(QListWidgetItem *item) override;
    bool eventFilter(QObject *obj, QEvent *e) override;
    void exec(const QPoint &pos, bool ani = true,
              lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN) override;
    // Below the field, or above it where there is more room, at least as wide
    // as the field; the focus stays in the field.
    void popup();

    QStringList items;
    QPointer<QLineEdit> lineEdit;

signals:
    void activated(const QString &text);

private:
    void _onItemSelected(const QString &text);
};

// A field with a search button: a click asks for a search with the trimmed
// text, or announces clearing when nothing is left.
class SearchLineEdit : public LineEdit
{
    Q_OBJECT
public:
    explicit SearchLineEdit(QWidget *parent = nullptr);

    void search();
    void setClearButtonEnabled(bool enable) override;

    LineEditButton *searchButton = nullptr;

signals:
    void searchSignal(const QString &text);
    void clearSignal();
};

// A masked field whose view button shows the text while it is held down.
class PasswordLineEdit : public LineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool passwordVisible READ isPasswordVisible WRITE setPasswordVisible)
public:
    explicit PasswordLineEdit(QWidget *parent = nullptr);

    void setPasswordVisible(bool isVisible);
    bool isPasswordVisible() const { return echoMode() == QLineEdit::Normal; }
    void setClearButtonEnabled(bool enable) override;
    // The margins follow at the next setClearButtonEnabled.
    void setViewPasswordButtonVisible(bool isVisible);

    bool eventFilter(QObject *obj, QEvent *e) override;
    using QLineEdit::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    LineEditButton *viewButton = nullptr;
};

// ---------------------------------------------------------------- text edits

// Paints the underline along the bottom edge of its editor; lets every mouse
// event through and keeps the editor's size.
class EditLayer : public QWidget
{
    Q_OBJECT
public:
    explicit EditLayer(QWidget *parent);

    bool eventFilter(QObject *obj, QEvent *e) override;

    // The underline shows the error colour while the owner's text is refused.
    bool isError() const { return _isError; }
    void setError(bool isError);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool _isError = false;
};

namespace lumetta {

// What the three multi-line editors share over their Qt base: the focus
// layer, smooth scrolling, the line-edit sheet, the toolkit font and the
// toolkit's edit menu.
template <class QtEditor>
class TextEditorBase : public QtEditor
{
public:
    EditLayer *layer = nullptr;
    SmoothScrollDelegate *scrollDelegate = nullptr;

    // As the line edit's error state: the underline turns the theme's error red.
    bool isError() const { return layer->isError(); }
    void setError(bool isError) { layer->setError(isError); }

protected:
    explicit TextEditorBase(QWidget *parent);

    void contextMenuEvent(QContextMenuEvent *e) override;
};

extern template class TextEditorBase<QTextEdit>;
extern template class TextEditorBase<QPlainTextEdit>;
extern template class TextEditorBase<QTextBrowser>;

} // namespace lumetta

class TextEdit : public lumetta::TextEditorBase<QTextEdit>
{
    Q_OBJECT
public:
    explicit TextEdit(QWidget *parent = nullptr) : TextEditorBase(parent) {}
};

class PlainTextEdit : public lumetta::TextEditorBase<QPlainTextEdit>
{
    Q_OBJECT
public:
    explicit PlainTextEdit(QWidget *parent = nullptr) : TextEditorBase(parent) {}
};

class TextBrowser : public lumetta::TextEditorBase<QTextBrowser>
{
    Q_OBJECT
public:
    explicit TextBrowser(QWidget *parent = nullptr) : TextEditorBase(parent) {}
};
