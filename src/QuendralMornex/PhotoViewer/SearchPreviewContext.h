#pragma once
// One presentation of the marketplace search preview sheet.

#include <string>

#include "QuendralFoundation/Url.h"

namespace quendral {

struct SearchPreviewContext {
    Url url{};
    std::string query{};

    /// Two contexts with the same address and search text are one presentation.
    std::string id() const { return url.string() + "|" + query; }

    friend bool operator==(const SearchPreviewContext&, const SearchPreviewContext&) = default;
};

} // namespace quendral
