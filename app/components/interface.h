#pragma once

#include "toolkit/components/widgets/scroll_area.h"

class QVBoxLayout;
class TitleLabel;

namespace cadmora {

inline constexpr QSize kInterfaceInitialSize{1000, 800};
inline constexpr int kInterfaceTitleFontSize = 23;

// A titled scrolling page: the title and any widget added to vBoxLayout stay
// fixed in the header, while view scrolls below them. A subclass gives the
// viewport a top margin that clears the header.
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
