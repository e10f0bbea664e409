#pragma once
// A count and the noun it counts, in the number the count takes: "1 draft",
// "36 drafts", "0 drafts".

#include <cstddef>
#include <string>
#include <string_view>

namespace quendral::text {

std::string counted(std::size_t count, std::string_view singular, std::string_view plural);

} // namespace quendral::text
