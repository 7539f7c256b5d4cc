/*
 * Builds fonts from one family list and tells Qt which installed faces to use where those families
 * are missing. getFont just names the families; the substitutions that installFontStandIns
 * registers are application-wide and apply when Qt matches such a name, so code that asks for a
 * font need not know which face is drawn.
 */
#include "toolkit/common/font.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace lumetta {

namespace {

const char *const kLatinFamily = "Segoe UI";
const char *const kHanFamilies[] = {"Microsoft YaHei", "PingFang SC"};
// Han families that come with a bold face of their own, as Linux desktops ship them.
const char *const kBoldHanFamilies[] = {"Noto Sans CJK SC", "Source Han Sans SC"};

// Looks at each style the font database lists for the family; a semibold face is enough, as the
// bar is DemiBold and not Bold.
bool hasBoldFace(const QString &family)
{
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.cbegin(), styles.cend(), [&family](const QString &style) {
        return QFontDatabase::weight(family, style) >= QFont::DemiBold;
    });
}

} // namespace

QStringList fontFamilies()
{
    return {QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC")};
}

bool installFontStandIns()
{
    // Qt draws Han text in the first face fontconfig offers for it; one
    // without a bold face would leave every Chinese heading plain.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QString boldHan;
    for (const char *family : kBoldHanFamilies) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)) && hasBoldFace(QString::fromLatin1(family))) {
            boldHan = QString::fromLatin1(family);
            break;
        }
    }
    // Without such a family nothing is substituted, the Latin name included.
    if (boldHan.isEmpty())
        return false;

    const QString latin = QString::fromLatin1(kLatinFamily);
    const QString desktopSans = QFontInfo(QGuiApplication::font()).family();
    // The Latin name yields to a substitution already present; a Han name gets the chosen family
    // unless its list holds it. Both tests keep a repeated call from adding entries.
    if (!QFontDatabase::hasFamily(latin) && hasBoldFace(desktopSans) && QFont::substitutes(latin).isEmpty())
        QFont::insertSubstitution(latin, desktopSans);
    for (const char *family : kHanFamilies) {
        const QString han = QString::fromLatin1(family);
        if (!QFontDatabase::hasFamily(han) && !QFont::substitutes(han).contains(boldHan))
            QFont::insertSubstitution(han, boldHan);
    }
    return true;
}

QFont getFont(int fontSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(fontFamilies());
    font.setPixelSize(fontSize);
    font.setWeight(weight);
    return font;
}

void setFont(QWidget *widget, int fontSize, QFont::Weight weight)
{
    if (widget)
        widget->setFont(getFont(fontSize, weight));
}

} // namespace lumetta
