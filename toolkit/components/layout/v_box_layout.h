#pragma once

#include <QList>
#include <QPointer>
#include <QVBoxLayout>

namespace lumetta {

// A vertical box layout that records the widgets added through it, shows each
// one and aligns it to the top unless told otherwise.
class VBoxLayout : public QVBoxLayout
{
    Q_OBJECT
public:
    explicit VBoxLayout(QWidget *parent);

    void addWidgets(const QList<QWidget *> &widgets, int stretch = 0, Qt::Alignment alignment = Qt::AlignTop);
    // QLayout's versions are not virtual: these act for callers of this class.
    void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment alignment = Qt::AlignTop);
    // Throws std::invalid_argument for a widget not recorded here, after the
    // Qt layout has let it go.
    void removeWidget(QWidget *widget);
    // Removes, hides and deletes the widget later; throws as removeWidget.
    void deleteWidget(QWidget *widget);
    // Lets every recorded widget go, alive and where it was.
    void removeAllWidget();

    // One entry per addWidget call, in call order; destroyed ones read as null.
    QList<QPointer<QWidget>> widgets;
};

} // namespace lumetta
