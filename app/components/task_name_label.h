#pragma once

#include "toolkit/components/widgets/label.h"

#include <QStringList>

namespace cadmora {

// A task's name on its card: wrapped at its words, and a word wider than the
// card broken where it must, so that the whole name shows however long it
// is. It asks for no more width than a character, so a long name never
// widens the card past its list; the card grows in height instead.
class TaskNameLabel : public BodyLabel
{
    Q_OBJECT
    LUMETTA_LABEL_FORMS(TaskNameLabel, BodyLabel)

public:
    // The lines shown at the given width of text.
    QStringList shownLines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QRect textArea(const QRect &rect) const;
    int heightOfLines(qsizetype lines) const;
};

} // namespace cadmora
