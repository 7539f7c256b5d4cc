#pragma once

#include <QLayout>
#include <QList>

namespace lumetta {

// One row of a card: a lead (an icon) and a text block, then the row's
// controls. Where the text fits on one line beside the controls, the
// controls stand at the right end, the text's line free of them; where the
// row is narrower, the text wraps at the row's width and the controls move
// below it, at its left edge, so the row never needs more width than its
// widest control. Give the text block labels that wrap.
class CardRowLayout : public QLayout
{
    Q_OBJECT
public:
    explicit CardRowLayout(QWidget *parent = nullptr);
    ~CardRowLayout() override;

    // Each part once, in any order; a part set again replaces the old one.
    void setLead(QWidget *lead);
    void setText(QLayout *text);
    void setControls(QLayout *controls);

    // Whether the controls stand beside the text at the given width of the row.
    bool isSideBySide(int width) const;
    // The width at which the text and the controls still stand side by side.
    int sideBySideWidth() const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    enum Part { Lead, Text, Controls, PartCount };

    struct Placement
    {
        QRect lead;
        QRect text;
        QRect controls;
        int height = 0;
    };
    // Where each part goes in a row of this width, its top-left at (0, 0)
    // and margins included.
    Placement place(int width) const;
    void setPart(Part part, QLayoutItem *item);
    bool shown(Part part) const;
    QSize hint(Part part) const;

    QLayoutItem *m_parts[PartCount] = {};
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};

} // namespace lumetta
