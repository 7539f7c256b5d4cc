/*
 * Sets up a page whose header layout lies on the scroll area itself while a second layout fills
 * the scrolled view. What goes into the first stays put, and what goes into the second moves with
 * the scroll bar.
 */
#include "app/components/interface.h"

#include "toolkit/common/font.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"

#include <QVBoxLayout>

namespace cadmora {

Interface::Interface(QWidget *parent)
    : ScrollArea(parent)
    , view(new QWidget(this))
    , titleLabel(new TitleLabel(view))
    , vBoxLayout(new QVBoxLayout(this))
    , viewLayout(new QVBoxLayout(view))
{
    _initWidget();
}

void Interface::setTitle(const QString &title)
{
    titleLabel->setText(title);
    // A new title also renames the object, so a lookup by the old name no longer finds the page.
    setObjectName(title);
}

void Interface::_initWidget()
{
    resize(kInterfaceInitialSize);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(view);
    // The view follows the width of the viewport, which matters because there is no horizontal
    // scroll bar to reach anything wider.
    setWidgetResizable(true);

    vBoxLayout->setContentsMargins(kInterfaceSideMargin, 33, kInterfaceSideMargin, 10);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    // Moves the title from the view, its first parent, to the scroll area, so it does not scroll.
    vBoxLayout->addWidget(titleLabel);
    vBoxLayout->setSpacing(20);
    vBoxLayout->setAlignment(Qt::AlignTop);
    lumetta::setFont(titleLabel, kInterfaceTitleFontSize, QFont::DemiBold);

    enableTransparentBackground();
    // The page's lasting messages stand below its view, in line with what it shows.
    enableInfoBarArea()->setMargins(QMargins(kInterfaceSideMargin, kInterfaceBarGap, kInterfaceSideMargin, 0));
    setFocusKeptInSight(true);
}

} // namespace cadmora
