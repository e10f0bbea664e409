#include <chrono>

namespace {

using namespace std::chrono_literals;

std::chrono::milliseconds aMoment() { return 5ms; }

} // namespace
