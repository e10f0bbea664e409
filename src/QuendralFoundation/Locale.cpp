#include "QuendralFoundation/Locale.h"

#include <unicode/locid.h>

namespace quendral::locale {

std::string currentLocale()
{
    return icu::Locale::getDefault().getName();
}

void setCurrentLocale(std::string_view localeId)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(std::string(localeId).c_str()), status);
}

} // namespace quendral::locale
