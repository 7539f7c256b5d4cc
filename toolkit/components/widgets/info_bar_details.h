#pragma once

#include "toolkit/components/dialog_box/dialog.h"

// The whole text of a bar whose band had room only for its start, in a box
// over the window: its title and its content (a path in it too), which the
// mouse can select and Copy puts on the clipboard. Deleted once closed.
class InfoBarDetails : public MessageBox
{
    Q_OBJECT
public:
    InfoBarDetails(const QString &title, const QString &content, QWidget *parent);
};
