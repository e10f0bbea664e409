#include "QuendralMornex/PhotoViewer/PhotoCardTexts.h"

#include "QuendralFoundation/Locale.h"

namespace quendral {

std::string PhotoCardTexts::importTimeText(Date importedAt)
{
    const std::string localeId = locale::currentLocale();
    return date::format(importedAt, locale::bestDatePattern("jmm", localeId), localeId);
}

QString PhotoCardTexts::importTime(const QDateTime& importedAt) const
{
    if (!importedAt.isValid()) return {};
    const auto importedDate = date::tryFromUnixSeconds(static_cast<double>(importedAt.toMSecsSinceEpoch()) / 1000.0);
    return importedDate ? QString::fromStdString(importTimeText(*importedDate)) : QString();
}

} // namespace quendral
