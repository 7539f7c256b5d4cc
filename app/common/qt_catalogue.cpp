#include "qt_catalogue.h"

#include <QTranslator>

namespace cadmora {

namespace {

const QString kQtBase = QStringLiteral("qtbase");

} // namespace

bool loadQtCatalogue(QTranslator &translator, const QLocale &locale, const QString &folder)
{
    if (translator.load(locale, kQtBase, QStringLiteral("_"), folder))
        return true;
    // Qt names its Chinese catalogues by region only: a locale's own search
    // (zh_Hant_HK, zh_HK, zh) never meets zh_TW.
    if (locale.language() == QLocale::Chinese) {
        const QLocale nearest(QLocale::Chinese, locale.script(),
                              locale.script() == QLocale::TraditionalHanScript ? QLocale::Taiwan : QLocale::China);
        if (nearest != locale)
            return translator.load(nearest, kQtBase, QStringLiteral("_"), folder);
    }
    return false;
}

} // namespace cadmora
