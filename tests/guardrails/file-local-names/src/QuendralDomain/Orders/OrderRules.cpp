#include "QuendralDomain/Orders/OrderRules.h"

namespace quendral::OrderRules {

namespace {

constexpr int maximumDepth = 16;

struct Entry {
    std::string name;
};

void from_json(const Json& json, Entry& value) { value.name = json.get<std::string>(); }

} // namespace

static std::string joined(std::string_view first, std::string_view second) { return std::string(first); }

std::string cleaned(int code) { return std::to_string(code); }

std::string orderTitle(std::string_view text) { return joined(text, text); }

} // namespace quendral::OrderRules
