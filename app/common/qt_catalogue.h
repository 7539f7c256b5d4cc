#pragma once

#include <QLibraryInfo>
#include <QLocale>
#include <QString>

class QTranslator;

namespace cadmora {

// Loads Qt's own texts (its file and folder choosers, its buttons, its error
// descriptions) for `locale` from `folder`: the catalogue of the locale, or,
// where Qt ships none of that region, the nearest of the same script
// (Hong Kong reads the traditional characters of Taiwan's). False when Qt
// ships none there.
bool loadQtCatalogue(QTranslator &translator, const QLocale &locale,
                     const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace cadmora
