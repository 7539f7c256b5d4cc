#pragma once

#include <QPainterPath>
#include <QPoint>

#include <utility>

#include "toolkit/components/material/acrylic_widget.h"
#include "toolkit/components/widgets/acrylic_label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/menu.h"

class QShowEvent;

namespace lumetta {

constexpr int kAcrylicMenuBlurRadius = 35;
constexpr QColor kAcrylicMenuTintDark{32, 32, 32, 200};
constexpr QColor kAcrylicMenuLuminosityDark{0, 0, 0, 0};
constexpr QColor kAcrylicMenuTintLight{255, 255, 255, 160};
constexpr QColor kAcrylicMenuLuminosityLight{255, 255, 255, 50};
// Heights of the rows that stand above and below the items.
constexpr int kAcrylicMenuPlaceholderHeight = 6;
constexpr qreal kAcrylicMenuClipRadius = 8;
// The clip leaves the list's right and bottom border uncovered.
constexpr qreal kAcrylicMenuClipInset = 2.5;

} // namespace lumetta

// A menu list painted on acrylic. Its viewport has no margins: an empty row
// above and below the items takes their place, so the acrylic fills the
// whole inside of the list.
class AcrylicMenuActionListWidget : public MenuActionListWidget
{
    Q_OBJECT
public:
    explicit AcrylicMenuActionListWidget(QWidget *parent = nullptr);

    // Between the two empty rows.
    void addItem(QListWidgetItem *item) override;
    // Item rows without a widget, separators included; the empty rows keep theirs.
    void setItemHeight(int height) override;
    // No text, icon, data or flags: the menu ignores a click on it.
    QListWidgetItem *createPlaceholderItem(int height = 2) const;
    virtual QPainterPath clipPath() const;

    int _topMargin() const { return m_topMargin; }
    int _bottomMargin() const { return m_bottomMargin; }

    lumetta::AcrylicBrush acrylicBrush;

protected:
    // For lists whose empty rows have other heights.
    AcrylicMenuActionListWidget(QWidget *parent, int topMargin, int bottomMargin);

    void _updateAcrylicColor();
    void paintEvent(QPaintEvent *e) override;

private:
    int m_topMargin;
    int m_bottomMargin;
};

namespace lumetta {

// Puts the acrylic list into the menu in place of its own (whose rows are not
// carried over; the old list goes at the next turn of the event loop).
void setUpAcrylicMenu(RoundMenu *menu, AcrylicMenuActionListWidget *view);
// False, with a warning, for a type without manager. Menus open from slots,
// where the manager's exception would end the program.
bool canOpenAcrylicMenu(RoundMenu *menu, MenuAnimationType aniType);
// Grabs the screen where the menu will stand once opened for pos and type,
// at the size of the whole menu window. Throws std::invalid_argument for a
// type without manager, before grabbing.
void grabAcrylicMenuBackdrop(RoundMenu *menu, const QPoint &pos, MenuAnimationType aniType);

// Turns a RoundMenu class into an acrylic one: the list swap, and a grab of
// the screen just before every opening. Arguments go to the menu class.
template <class Base>
class AcrylicMenuBase : public Base
{
public:
    template <class... Args, std::enable_if_t<!isCopyOf<AcrylicMenuBase, Args...>, int> = 0>
    explicit AcrylicMenuBase(Args &&...args) : Base(std::forward<Args>(args)...)
    {
    }

    // Call in the constructor, before any row is added.
    void setUpMenu(AcrylicMenuActionListWidget *view) { setUpAcrylicMenu(this, view); }

    // An unknown type is logged; nothing is grabbed or shown.
    void exec(const QPoint &pos, bool ani = true, MenuAnimationType aniType = MenuAnimationType::DROP_DOWN) override
    {
        if (!canOpenAcrylicMenu(this, aniType))
            return;
        grabAcrylicMenuBackdrop(this, pos, aniType);
        Base::exec(pos, ani, aniType);
    }

    AcrylicMenuActionListWidget *acrylicView() const
    {
        return static_cast<AcrylicMenuActionListWidget *>(this->view);
    }
};

} // namespace lumetta

class AcrylicMenu : public lumetta::AcrylicMenuBase<RoundMenu>
{
    Q_OBJECT
public:
    explicit AcrylicMenu(const QString &title = QString(), QWidget *parent = nullptr);
    explicit AcrylicMenu(QWidget *parent) : AcrylicMenu(QString(), parent) {}
};

// The completion list: square corners on the side that faces the line edit.
class AcrylicCompleterMenuActionListWidget : public AcrylicMenuActionListWidget
{
    Q_OBJECT
public:
    using AcrylicMenuActionListWidget::AcrylicMenuActionListWidget;
    QPainterPath clipPath() const override;
};

class AcrylicCompleterMenu : public lumetta::AcrylicMenuBase<CompleterMenu>
{
    Q_OBJECT
public:
    explicit AcrylicCompleterMenu(QLineEdit *lineEdit);

    // The texts between a fresh pair of empty rows, each one row high.
    void setItems(const QStringList &items) override;
};

// The edit rows are built before the grab, so the backdrop has the size of
// the menu that opens.
class AcrylicLineEditMenu : public lumetta::AcrylicMenuBase<LineEditMenu>
{
    Q_OBJECT
public:
    explicit AcrylicLineEditMenu(QLineEdit *parent);

    void exec(const QPoint &pos, bool ani = true,
              lumetta::MenuAnimationType aniType = lumetta::MenuAnimationType::DROP_DOWN) override;
};

class AcrylicCheckableMenu : public lumetta::AcrylicMenuBase<CheckableMenu>
{
    Q_OBJECT
public:
    explicit AcrylicCheckableMenu(const QString &title = QString(), QWidget *parent = nullptr,
                                  lumetta::MenuIndicatorType indicatorType = lumetta::MenuIndicatorType::CHECK);
};

// Shown by the tray: kept on the screen, and grabs its backdrop at every show.
class AcrylicSystemTrayMenu : public AcrylicMenu
{
    Q_OBJECT
public:
    using AcrylicMenu::AcrylicMenu;

protected:
    void showEvent(QShowEvent *e) override;
};

// Kept on the screen when shown; its backdrop comes only from exec.
class AcrylicCheckableSystemTrayMenu : public AcrylicCheckableMenu
{
    Q_OBJECT
public:
    using AcrylicCheckableMenu::AcrylicCheckableMenu;

protected:
    void showEvent(QShowEvent *e) override;
};
