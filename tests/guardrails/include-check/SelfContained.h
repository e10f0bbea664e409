#pragma once

#include <string>

namespace quendral {

inline std::string greeting() { return "hello"; }

} // namespace quendral
