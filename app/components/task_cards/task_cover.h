#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace cadmora {

// The picture of a finished task's card: its size, its corners and the one
// shown while the task has no cover of its own.
inline constexpr QSize kTaskCoverSize{112, 63};
inline constexpr int kTaskCoverRadius = 4;
inline constexpr auto kDefaultCoverPath = ":/app/images/DefaultCover.jpg";

// The default cover, decoded once at the size a card shows it and shared by
// every card (the picture is implicitly shared).
QImage defaultTaskCover();
// The image at `path` decoded straight to the size a card shows it; null when
// it cannot be read.
QImage readTaskCover(const QString &path);

} // namespace cadmora
