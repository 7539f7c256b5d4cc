#include "app/components/skipped_lines_bar.h"

#include "toolkit/components/widgets/info_bar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace cadmora {

namespace {

// Of a long list, the bar names so many.
constexpr int kListedLines = 10;

// "Line 4" or "Lines 4, 9, 12, …": numbers of lines, never read as how many.
QString linesNamed(const QList<int> &lines)
{
    QStringList numbers;
    for (int line : lines.mid(0, kListedLines))
        numbers << QString::number(line);
    if (lines.size() > kListedLines)
        numbers << QStringLiteral("\u2026");
    return lines.size() == 1
        ? QCoreApplication::translate("SkippedLinesBar", "Line %1").arg(numbers.first())
        : QCoreApplication::translate("SkippedLinesBar", "Lines %1").arg(numbers.join(QStringLiteral(", ")));
}

} // namespace

SkippedLinesBar::SkippedLinesBar(QWidget *page)
    : LastingBar(page, lumetta::InfoBarIcon::WARNING)
{
}

void SkippedLinesBar::tell(const QString &path, const BatchSkips &skips)
{
    // What was told of the file read before is no longer the news.
    close();
    if (skips.isEmpty())
        return;
    m_file = QFileInfo(path).fileName();
    m_skips = skips;
    // The title above the text: the lines' reasons take the bar's width.
    showBar(title(), content());
}

QString SkippedLinesBar::title() const
{
    return m_skips.unusable.size() + m_skips.tooLong.size() == 1
        ? QCoreApplication::translate("SkippedLinesBar", "Line skipped in %1").arg(m_file)
        : QCoreApplication::translate("SkippedLinesBar", "Lines skipped in %1").arg(m_file);
}

QString SkippedLinesBar::content() const
{
    QStringList parts;
    if (!m_skips.unusable.isEmpty())
        parts << QCoreApplication::translate("SkippedLinesBar", "%1: no usable file name or address")
                     .arg(linesNamed(m_skips.unusable));
    if (!m_skips.tooLong.isEmpty()) {
        const bool bytes = m_skips.limit.unit() == SaveNameLimit::Unit::Bytes;
        parts << (bytes ? QCoreApplication::translate(
                              "SkippedLinesBar", "%1: a file name too long for the save folder (at most %2 bytes)")
                        : QCoreApplication::translate(
                              "SkippedLinesBar",
                              "%1: a file name too long for the save folder (at most %2 characters)"))
                     .arg(linesNamed(m_skips.tooLong))
                     .arg(m_skips.limit.maxNewName());
    }
    return parts.join(QLatin1Char('\n'));
}

} // namespace cadmora
