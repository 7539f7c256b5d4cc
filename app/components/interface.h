#pragma once

#include "toolkit/components/widgets/scroll_area.h"

class QVBoxLayout;
class TitleLabel;

namespace cadmora {

inline constexpr QSize kInterfaceInitialSize{1000, 800};
inline constexpr int kInterfaceTitleFontSize = 23;
inline constexpr int kInterfaceSideMargin = 30;
// Between the page's view and its bars.
inline constexpr int kInterfaceBarGap = 10;

// A titled scrolling page: the title and any widget added to vBoxLayout stay
// fixed in the header, while view scrolls below them, and the page's lasting
// bars stand at its foot, below the view. A subclass gives the viewport a top margin
// that clears the header.
class Interface : public ScrollArea
{
    Q_OBJECT
public:
    explicit Interface(QWidget *parent = nullptr);

    // The title is also the page's object name: its route key in the window.
    void setTitle(const QString &title);

    QWidget *view;
    TitleLabel *titleLabel;
    QVBoxLayout *vBoxLayout;
    QVBoxLayout *viewLayout;

private:
    void _initWidget();
};

} // namespace cadmora
