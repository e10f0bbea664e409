#include "QuendralFoundation/CountedWords.h"

namespace quendral::text {

std::string counted(std::size_t count, std::string_view singular, std::string_view plural)
{
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

} // namespace quendral::text
