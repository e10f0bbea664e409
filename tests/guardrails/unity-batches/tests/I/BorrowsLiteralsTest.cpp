#include <chrono>

namespace {

// Brings no literals of its own: `1ms` reads only after a file that does.
std::chrono::milliseconds anotherMoment() { return 1ms; }

} // namespace
