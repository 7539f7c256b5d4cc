#pragma once

#include <QFrame>
#include <QHBoxLayout>

#include "toolkit/components/widgets/stacked_widget.h"


// The framed page area of the main windows: one pop-up page stack whose
// switches either slide the chosen page in or pop the current page out.
class StackedWidget : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kSlideInDuration = 300;
    static constexpr int kPopOutDuration = 200;
    // A page whose dynamic property of this name is true is shown again
    // where it was scrolled to, not from its top: a form half filled in.
    static constexpr char KEEPS_PLACE[] = "keepsPlace";

    explicit StackedWidget(QWidget *parent = nullptr);

    void addWidget(QWidget *widget);
    void removeWidget(QWidget *widget);
    QWidget *widget(int index) const;

    int currentIndex() const;
    QWidget *currentWidget() const;
    // Invokable, so that the navigation history can tell a page from a descendant.
    Q_INVOKABLE int indexOf(QWidget *widget) const;
    int count() const;

    QHBoxLayout *hBoxLayout;
    PopUpAniStackedWidget *view;

public slots:
    // Slides the page in (popOut false) or pops the current page out (true).
    // A scroll-area page is first scrolled to its top, unless it keeps its
    // place (KEEPS_PLACE). Throws the stack's
    // illegal-index error for a widget that is no page.
    void setCurrentWidget(QWidget *widget, bool popOut = true);
    void setCurrentIndex(int index, bool popOut = true);

signals:
    void currentChanged(int index);
};
