#pragma once

#include <chrono>

// Leans on an earlier file of a unity batch for `using namespace std::chrono_literals`.

namespace quendral {

inline std::chrono::milliseconds aMoment() { return 1ms; }

} // namespace quendral
