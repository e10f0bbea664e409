#pragma once

// Leans on an earlier file of a unity batch for <string>.

namespace quendral {

inline std::string greeting() { return "hello"; }

} // namespace quendral
