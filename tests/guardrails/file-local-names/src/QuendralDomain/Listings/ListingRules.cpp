#include "QuendralDomain/Listings/ListingRules.h"

namespace quendral {

namespace {

constexpr int maximumDepth = 8;

struct Entry {
    int value = 0;
};

std::string cleaned(std::string_view text) { return std::string(text); }
std::string cleaned(const std::string& text, int depth) { return depth > maximumDepth ? text : text; }

void from_json(const Json& json, Entry& value) { value.value = json.get<int>(); }

} // namespace

static std::string joined(const std::vector<std::string>& parts)
{
    return parts.empty() ? std::string() : parts.front();
}

std::string listingTitle(std::string_view text) { return cleaned(text); }

} // namespace quendral
