#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "toolkit/base/icon.h"
#include "toolkit/common/animation.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/menu.h"

namespace lumetta {

constexpr int kComboMenuItemHeight = 33;
constexpr int kComboMenuListMarginTop = 2;
constexpr int kComboMenuListMarginBottom = 6;
constexpr int kComboDropButtonWidth = 30;
constexpr int kComboDropButtonHeight = 25;
// Keeps an editable box's text clear of its drop button.
constexpr int kEditableComboTextRightMargin = 29;

} // namespace lumetta

// One entry of a combo box. The icon is kept as given (a QIcon or a themed
// icon) and read as a QIcon; a themed one is read in the theme of the moment.
class ComboItem
{
public:
    explicit ComboItem(const QString &text, const lumetta::IconValue &icon = lumetta::IconValue(),
                       const QVariant &userData = QVariant(), bool isEnabled = true);

    QIcon icon() const;
    // Nothing, an empty path and a null QIcon are all stored as a null QIcon;
    // a path is read into a QIcon at once.
    void setIcon(const lumetta::IconValue &icon);

    QString text;
    QVariant userData;
    bool isEnabled = true;

private:
    lumetta::IconValue _icon;
};

// The item list and selection shared by the combo boxes, and the drop-down
// list opened from them. Not a QObject: the concrete box (a Qt widget listed
// first among its bases) reaches it through the hooks below, declares the
// signals and is the context of every connection made here.
class ComboBoxBase
{
public:
    virtual ~ComboBoxBase();

    void addItem(const QString &text, const lumetta::IconValue &icon = lumetta::IconValue(),
                 const QVariant &userData = QVariant());
    void addItems(const QStringList &texts);
    // A negative index counts as 0, one past the end as an append.
    void insertItem(int index, const QString &text, const lumetta::IconValue &icon = lumetta::IconValue(),
                    const QVariant &userData = QVariant());
    void insertItems(int index, const QStringList &texts);
    void removeItem(int index);
    virtual void clear();

    int count() const { return int(items.size()); }
    int currentIndex() const { return _currentIndex; }
    virtual void setCurrentIndex(int index);
    virtual QString currentText() const;
    QVariant currentData() const;
    void setCurrentText(const QString &text);

    QString itemText(int index) const;
    QVariant itemData(int index) const;
    QIcon itemIcon(int index) const;
    void setItemText(int index, const QString &text);
    void setItemData(int index, const QVariant &value);
    void setItemIcon(int index, const lumetta::IconValue &icon);
    void setItemEnabled(int index, bool isEnabled);

    int findText(const QString &text) const;
    // Compares by value and type: data "1" is not a match for 1.
    int findData(const QVariant &data) const;

    void setMaxVisibleItems(int num) { _maxVisibleItems = num; }
    int maxVisibleItems() const { return _maxVisibleItems; }

    bool isHover = false;
    bool isPressed = false;
    QList<ComboItem> items;
    // The open list; it deletes itself once closed.
    QPointer<RoundMenu> dropMenu;

protected:
    ComboBoxBase() = default;
    ComboBoxBase(const ComboBoxBase &) = delete;
    ComboBoxBase &operator=(const ComboBoxBase &) = delete;

    // The concrete box's widget, text setter and signals.
    virtual QWidget *_comboWidget() = 0;
    virtual void _setComboText(const QString &text) = 0;
    virtual void _emitCurrentIndexChanged(int index) = 0;
    virtual void _emitCurrentTextChanged(const QString &text) = 0;
    virtual void _emitActivated(int index) = 0;
    virtual void _emitTextActivated(const QString &text) = 0;

    // Called once by the concrete constructor, after its widget base is built.
    void _setUpUi();
    // The hover and press flags, from the events the box's filter sees of itself.
    void _trackPointer(QObject *obj, QEvent *e);

    virtual RoundMenu *_createComboMenu();
    // Opened by a key, the current item (else the first) is highlighted.
    void _showComboMenu(bool byKeyboard = false);
    void _closeComboMenu();
    void _toggleComboMenu(bool byKeyboard = false);
    virtual void _onDropMenuClosed();
    void _onItemClicked(int index);

    bool _isValidIndex(int index) const { return index >= 0 && index < count(); }

    int _currentIndex = -1;
    int _maxVisibleItems = -1;
    QString _placeholderText;
};

// The list a combo box opens: taller rows and an accent bar on the current one.
class ComboBoxMenu : public RoundMenu
{
    Q_OBJECT
public:
    explicit ComboBoxMenu(QWidget *parent = nullptr);

    void exec(const QPoint &pos, bool ani = true,
              lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN) override;
};

// A push button that shows the current item, or a placeholder, with a drop-down
// arrow; any mouse release on it opens or closes the list. Held narrower than
// its text, it shows the text's start and an ellipsis; its list shows it whole.
class ComboBox : public QPushButton, public ComboBoxBase
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);

    // As wide as its whole text asks.
    QSize sizeHint() const override;

    void setPlaceholderText(const QString &text);
    // A negative index shows the placeholder, silently.
    void setCurrentIndex(int index) override;

    bool eventFilter(QObject *obj, QEvent *e) override;

    lumetta::TranslateYAnimation *arrowAni = nullptr;

signals:
    void currentIndexChanged(int index);
    void currentTextChanged(const QString &text);
    void activated(int index);
    void textActivated(const QString &text);

protected:
    void _updateTextState(bool isPlaceholder);

    void mouseReleaseEvent(QMouseEvent *e) override;
    // Space, and Enter as Space, open and close the list as a click does.
    void keyReleaseEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

    QWidget *_comboWidget() override { return this; }
    void _setComboText(const QString &text) override;
    void _emitCurrentIndexChanged(int index) override { emit currentIndexChanged(index); }
    void _emitCurrentTextChanged(const QString &text) override { emit currentTextChanged(text); }
    void _emitActivated(int index) override { emit activated(index); }
    void _emitTextActivated(const QString &text) override { emit textActivated(text); }

private:
    // The face's text cut to the button's room, or whole where it fits.
    void _fitFaceText();

    QString _faceText;
};

// A line edit with a drop button that opens the item list. The current index
// follows the text: the text of an item makes that item current, any other
// text none; Return on a new text appends it as an item.
class EditableComboBox : public LineEdit, public ComboBoxBase
{
    Q_OBJECT
public:
    explicit EditableComboBox(QWidget *parent = nullptr);

    // The field's text, also when it is no item's text.
    QString currentText() const override { return text(); }
    // Emits nothing itself: the change of the text does.
    void setCurrentIndex(int index) override;
    // Removes the items; the text alone is cleared by QLineEdit::clear.
    void clear() override { ComboBoxBase::clear(); }
    void setPlaceholderText(const QString &text);
    void setCompleterMenu(CompleterMenu *menu) override;

    bool eventFilter(QObject *obj, QEvent *e) override;

    LineEditButton *dropButton = nullptr;

signals:
    void currentIndexChanged(int index);
    void currentTextChanged(const QString &text);
    void activated(int index);
    void textActivated(const QString &text);

protected:
    void _onComboTextChanged(const QString &text);
    void _onReturnPressed();
    void _onClearButtonClicked();
    void _onDropMenuClosed() override;

    QWidget *_comboWidget() override { return this; }
    void _setComboText(const QString &text) override { QLineEdit::setText(text); }
    void _emitCurrentIndexChanged(int index) override { emit currentIndexChanged(index); }
    void _emitCurrentTextChanged(const QString &text) override { emit currentTextChanged(text); }
    void _emitActivated(int index) override { emit activated(index); }
    void _emitTextActivated(const QString &text) override { emit textActivated(text); }

private:
    void _onActivated(const QString &text);
};
