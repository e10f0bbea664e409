#include "QuendralWorkflowCore/RunSetup/RunSetupFieldStateCoordinator.h"

#include "QuendralFoundation/Text.h"

namespace quendral::RunSetupFieldStateCoordinator {

namespace {

bool isLineBreak(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

/// Line breaks removed from both ends; spaces and tabs stay.
std::string withoutOuterLineBreaks(std::string_view value)
{
    std::u32string points = text::codePoints(value);
    std::size_t begin = 0;
    std::size_t end = points.size();
    while (begin < end && isLineBreak(points[begin])) ++begin;
    while (end > begin && isLineBreak(points[end - 1])) --end;
    return text::fromCodePoints(std::u32string_view(points).substr(begin, end - begin));
}

} // namespace

std::string value(std::string_view fieldName, const RunSetupFieldState& state, const Dependencies& dependencies)
{
    const std::string key = dependencies.normalizeFieldKey(fieldName);
    if (key.empty()) return {};
    for (const auto& [name, stored] : state.fieldValuesByName) {
        if (dependencies.normalizeFieldKey(name) == key) return stored;
    }
    return {};
}

RunSetupFieldState updatedState(const RunSetupFieldState& state, std::string_view fieldName, std::string_view newValue,
                                const Dependencies& dependencies)
{
    const std::string key = dependencies.normalizeFieldKey(fieldName);
    if (key.empty()) return state;
    const std::string value = withoutOuterLineBreaks(newValue);

    RunSetupFieldState next;
    for (const auto& [name, stored] : state.fieldValuesByName) {
        if (dependencies.normalizeFieldKey(name) != key) next.fieldValuesByName.emplace(name, stored);
    }
    for (const auto& name : state.clearedFieldNames) {
        if (dependencies.normalizeFieldKey(name) != key) next.clearedFieldNames.insert(name);
    }
    if (text::isBlank(value)) {
        next.clearedFieldNames.insert(std::string(fieldName));
    } else {
        next.fieldValuesByName.insert_or_assign(std::string(fieldName), value);
    }
    return next;
}

std::string effectiveDraftDefaultValue(std::string_view fieldName, const RunSetupFieldState& state,
                                       const std::map<std::string, std::string>& initialValues,
                                       const Dependencies& dependencies)
{
    const auto matches = [&](const std::string& name) {
        return dependencies.normalizeFieldKey(name) == dependencies.normalizeFieldKey(fieldName);
    };
    for (const auto& name : state.clearedFieldNames) {
        if (matches(name)) return {};
    }
    for (const auto& [name, stored] : state.fieldValuesByName) {
        if (!matches(name)) continue;
        std::string edited = text::trimmed(stored);
        if (!edited.empty()) return edited;
        break;
    }
    for (const auto& [name, seeded] : initialValues) {
        if (matches(name)) return text::trimmed(seeded);
    }
    return {};
}

} // namespace quendral::RunSetupFieldStateCoordinator
