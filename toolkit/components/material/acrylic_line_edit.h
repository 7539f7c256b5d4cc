#pragma once

#include <QCompleter>
#include <QContextMenuEvent>

#include <utility>

#include "toolkit/components/material/acrylic_menu.h"
#include "toolkit/components/widgets/line_edit.h"

namespace lumetta {

// Gives a line edit class acrylic pop-ups: the completion list and the
// right-click menu. Arguments go to the line edit class.
template <class Base>
class AcrylicLineEditBase : public Base
{
public:
    template <class... Args, std::enable_if_t<!isCopyOf<AcrylicLineEditBase, Args...>, int> = 0>
    explicit AcrylicLineEditBase(Args &&...args) : Base(std::forward<Args>(args)...)
    {
    }

    // The acrylic completion list is made at once, for every completer set.
    void setCompleter(QCompleter *completer) override
    {
        Base::setCompleter(completer);
        if (completer)
            this->setCompleterMenu(new AcrylicCompleterMenu(this));
    }

protected:
    // A fresh menu for every request, freed once it has closed.
    void contextMenuEvent(QContextMenuEvent *e) override
    {
        execContextMenu(new AcrylicLineEditMenu(this), e);
    }
};

} // namespace lumetta

class AcrylicLineEdit : public lumetta::AcrylicLineEditBase<LineEdit>
{
    Q_OBJECT
public:
    explicit AcrylicLineEdit(QWidget *parent = nullptr) : AcrylicLineEditBase(parent) {}
};

class AcrylicSearchLineEdit : public lumetta::AcrylicLineEditBase<SearchLineEdit>
{
    Q_OBJECT
public:
    explicit AcrylicSearchLineEdit(QWidget *parent = nullptr) : AcrylicLineEditBase(parent) {}
};
