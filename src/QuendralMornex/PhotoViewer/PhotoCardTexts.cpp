#include "QuendralMornex/PhotoViewer/PhotoCardTexts.h"

#include <optional>

#include "QuendralFoundation/Locale.h"

namespace quendral {

std::string PhotoCardTexts::importTimeText(Date importedAt)
{
    // A photo grid asks once per card as it scrolls, and making the formatter
    // costs far more than formatting: one is kept per thread until the locale changes.
    thread_local std::string formatterLocale;
    thread_local std::optional<date::PatternFormatter> formatter;
    const std::string localeId = locale::currentLocale();
    if (!formatter || formatterLocale != localeId) {
        formatter.emplace(locale::bestDatePattern("jmm", localeId), localeId);
        formatterLocale = localeId;
    }
    return (*formatter)(importedAt);
}

QString PhotoCardTexts::importTime(const QDateTime& importedAt) const
{
    if (!importedAt.isValid()) return {};
    const auto importedDate = date::tryFromUnixSeconds(static_cast<double>(importedAt.toMSecsSinceEpoch()) / 1000.0);
    return importedDate ? QString::fromStdString(importTimeText(*importedDate)) : QString();
}

} // namespace quendral
