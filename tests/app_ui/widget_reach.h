#pragma once

// Whether what a screen shows can be reached: its controls and texts, each
// held whole by its parents or in a scroll area that lets it be scrolled to,
// and nothing lying over anything else; and the screen once it is still.

#include "support/seen_rect.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTextEdit>
#include <QWidget>
#include <QDeadlineTimer>
#include <QImage>
#include <QScreen>
#include <QtTest>

namespace widgetreach {

// What the user works with: anything that takes a click or a key, and text.
inline bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget);
}

inline bool isScrollBar(const QWidget *widget)
{
    return widget->inherits("ScrollBar") || qobject_cast<const QScrollBar *>(widget)
        || widget->objectName() == QLatin1String("qt_scrollarea_hcontainer")
        || widget->objectName() == QLatin1String("qt_scrollarea_vcontainer");
}

inline bool isLeaf(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    return isControl(widget) || (label && !label->text().isEmpty());
}

inline QString describe(const QWidget *widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text += QStringLiteral(" \"%1\"").arg(label->text());
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text += QStringLiteral(" \"%1\"").arg(button->text());
    else if (!widget->objectName().isEmpty())
        text += QLatin1Char(' ') + widget->objectName();
    return text;
}

// Whether a scroll area can move its content over the whole of its range in
// that direction: by a bar on show, or because there is nothing to scroll.
inline bool scrollsOver(const QAbstractScrollArea *area, Qt::Orientation orientation)
{
    const QScrollBar *qtBar = orientation == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    if (qtBar->maximum() <= 0)
        return true;
    for (const ScrollBar *bar : area->findChildren<ScrollBar *>(Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible() && bar->orientation() == orientation)
            return true;
    }
    return qtBar->isVisible();
}

// Why the leaf cannot be brought into sight on the page; empty when it can:
// each parent holds it whole, and a scroll area that holds it lets it be
// scrolled to.
inline QString unreachable(const QWidget *leaf, const QWidget *page)
{
    QRect area = leaf->rect();
    const QWidget *widget = leaf;
    while (widget != page) {
        const QWidget *parent = widget->parentWidget();
        area.translate(widget->pos());
        const auto *scrollArea = qobject_cast<const QAbstractScrollArea *>(parent ? parent->parentWidget() : nullptr);
        if (scrollArea && scrollArea->viewport() == parent) {
            // `widget` is the scrolled content; the leaf lies inside it.
            // In the content's own coordinates: where it lies unscrolled.
            const QRect inContent = area.translated(-widget->pos());
            const QSize viewport = parent->size();
            if (!scrollsOver(scrollArea, Qt::Horizontal) && inContent.right() >= viewport.width())
                return QStringLiteral("beyond the right edge, with no horizontal scrolling");
            if (!scrollsOver(scrollArea, Qt::Vertical) && inContent.bottom() >= viewport.height())
                return QStringLiteral("below the bottom edge, with no vertical scrolling");
            area = QRect(QPoint(0, 0), area.size().boundedTo(viewport));
        } else if (!parent->rect().contains(area)) {
            return QStringLiteral("cut by %1 at %2, it needs %3")
                .arg(describe(parent), QDebug::toString(parent->rect()), QDebug::toString(area));
        }
        widget = parent;
    }
    return QString();
}

// The visible leaves below the widget, not looking into controls (their parts
// are their own) or scroll bars.
inline void collectLeaves(const QWidget *widget, QList<const QWidget *> *leaves)
{
    for (const QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->isWindow() || isScrollBar(child))
            continue;
        if (isLeaf(child))
            leaves->append(child);
        if (!isControl(child))
            collectLeaves(child, leaves);
    }
}

// Visible siblings that lie over one another, below the widget: "a over b".
// A scroll area's viewport is left out (what stands over it, as a page's
// header or an empty-state card, is laid over it by design).
inline QStringList overlaps(const QWidget *widget)
{
    QStringList found;
    QList<const QWidget *> children;
    for (const QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A size grip stands in its window's corner by design.
        if (!child->isVisible() || child->isWindow() || isScrollBar(child) || child->geometry().isEmpty()
            || qobject_cast<const QSizeGrip *>(child))
            continue;
        if (!isControl(child))
            found += overlaps(child);
        const auto *area = qobject_cast<const QAbstractScrollArea *>(widget);
        if (!area || area->viewport() != child)
            children.append(child);
    }
    for (int i = 0; i < children.size(); ++i) {
        for (int j = i + 1; j < children.size(); ++j) {
            const QWidget *a = children.at(i);
            const QWidget *b = children.at(j);
            if (!a->geometry().intersects(b->geometry()))
                continue;
            // A band's line stands in the bar on show, beside its texts and buttons.
            const QWidget *bar = qobject_cast<const InfoBar *>(a) ? a : qobject_cast<const InfoBar *>(b) ? b : nullptr;
            const QWidget *other = bar == a ? b : a;
            if (bar && bar->geometry().contains(other->geometry())) {
                for (const QWidget *part : testsupport::coveredParts(bar, other))
                    found.append(describe(other) + QStringLiteral(" over ") + describe(part));
                continue;
            }
            found.append(describe(a) + QStringLiteral(" over ") + describe(b));
        }
    }
    return found;
}

// The window once two grabs in a row agree: animations have ended.
inline QImage stillImage(QWidget *window)
{
    QImage last;
    QImage next = window->screen()->grabWindow(window->winId()).toImage();
    QDeadlineTimer deadline(10000);
    while (next != last && !deadline.hasExpired()) {
        QTest::qWait(50);
        last = next;
        next = window->screen()->grabWindow(window->winId()).toImage();
    }
    return next;
}

} // namespace widgetreach
