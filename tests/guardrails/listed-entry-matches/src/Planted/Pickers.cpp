// Planted pickers for the ListedEntryMatches guardrail; never compiled.

namespace planted {

std::string plantedKey(std::string_view text) { return text::keepingAlphanumerics(text); }

// Counted: containment of the text against an entry.
std::optional<std::string> policyInside(std::string_view text, const std::vector<std::string>& ids)
{
    for (const std::string& id : ids) {
        if (text::contains(text, id)) return id;
    }
    return std::nullopt;
}

// Counted: containment against a local made from an entry.
std::optional<Location> locationInside(std::string_view text, const std::vector<Location>& locations)
{
    for (const auto& location : locations) {
        const std::string name = text::trimmed(location.name);
        if (!name.empty() && text::localizedCaseInsensitiveContains(text, name)) return location;
    }
    return std::nullopt;
}

// Counted: a string's find inside a search's lambda.
std::optional<std::string> gradeInside(const std::string& text, const std::vector<std::string>& grades)
{
    const auto found = std::find_if(grades.begin(), grades.end(),
                                    [&](const std::string& grade) { return text.find(grade) != std::string::npos; });
    return found == grades.end() ? std::nullopt : std::optional(*found);
}

// Counted: containment in an any_of's lambda decides the pick.
std::optional<std::string> serviceAnyOf(std::string_view text, const std::vector<std::string>& services)
{
    if (std::any_of(services.begin(), services.end(),
                    [&](const std::string& service) { return text::contains(text, service); }))
        return services.front();
    return std::nullopt;
}

// Counted: containment in a std::ranges::none_of's lambda.
bool noGradeInside(const std::string& text, const std::vector<std::string>& grades)
{
    return std::ranges::none_of(grades,
                                [&](const std::string& grade) { return text.find(grade) != std::string::npos; });
}

bool holdsEntry(std::string_view text, std::string_view entry)
{
    return text::localizedCaseInsensitiveContains(text, entry);
}

// Counted: the containment moved into a small helper.
std::optional<std::string> durationInside(std::string_view text, const std::vector<std::string>& durations)
{
    for (const std::string& duration : durations) {
        if (holdsEntry(text, duration)) return duration;
    }
    return std::nullopt;
}

// Counted: a list of entries whose name holds "name" is read like any other.
std::optional<std::string> conditionInNames(std::string_view text, const std::vector<std::string>& conditionNames)
{
    for (const std::string& conditionName : conditionNames) {
        if (text::contains(text, conditionName)) return conditionName;
    }
    return std::nullopt;
}

// Counted: a letters-and-digits key against an entry's key.
std::optional<std::string> valueByKey(std::string_view text, const std::vector<std::string>& values)
{
    const std::string key = normalizedListingFieldKey(text);
    for (const std::string& value : values) {
        if (normalizedListingFieldKey(value) == key) return value;
    }
    return std::nullopt;
}

// Counted: the key made by a function that only wraps a key function.
std::optional<std::string> serviceByKey(std::string_view text, const std::vector<Service>& services)
{
    for (std::size_t index = 0; index < services.size(); ++index) {
        if (key == plantedKey(services[index].code)) return services[index].code;
    }
    return std::nullopt;
}

// Counted: a local key of an entry, skipped past when it differs.
std::optional<std::string> unitByKey(std::string_view text, const std::vector<std::string>& units)
{
    const std::string wanted = plantedKey(text);
    std::optional<std::string> found;
    for (const std::string& unit : units) {
        const std::string unitKey = normalizedListingFieldKey(unit);
        if (unitKey != wanted) continue;
        found = unit;
    }
    return found;
}

// Counted: an index by the entries' keys, searched with a text's key.
std::optional<std::string> pieceByKey(std::string_view piece, const std::vector<std::string>& allowedValues)
{
    std::map<std::string, std::string> allowedByKey;
    for (const std::string& allowed : allowedValues) allowedByKey[plantedKey(allowed)] = allowed;
    const auto found = allowedByKey.find(plantedKey(piece));
    return found == allowedByKey.end() ? std::nullopt : std::optional(found->second);
}

// Counted, and allowed: a looser rule of its own.
std::optional<std::string> colourInPhrase(std::string_view phrase, const std::vector<std::string>& colours)
{
    for (const std::string& colour : colours) {
        if (text::containsAny(phrase, wordsOf(colour))) return colour;
    }
    return std::nullopt;
}

// Not counted: field names, keywords of the rule's own, membership and a yes or no.
std::string fieldValue(const FieldValues& fieldValuesByName, std::string_view key)
{
    for (const auto& [name, value] : fieldValuesByName) {
        if (normalizedListingFieldKey(name) == key) return value;
    }
    for (std::string_view level : {"high", "medium", "low"}) {
        if (text::contains(key, level)) return std::string(level);
    }
    return {};
}

// Not counted: a table of the rule's own words, by its element's type.
bool namesAPart(std::string_view text)
{
    static constexpr std::array<std::string_view, 2> partWords = {"for parts", "not working"};
    return std::any_of(partWords.begin(), partWords.end(),
                       [&](std::string_view word) { return text::contains(text, word); });
}

bool mentionsAny(std::string_view message, const std::vector<std::string>& phrases, const std::set<std::string>& ids)
{
    for (const std::string& phrase : phrases) {
        if (text::contains(message, phrase)) return true;
        if (ids.contains(phrase)) return false;
        if (normalizedListingFieldKey(phrase) == "graded") return true;
    }
    return false;
}

} // namespace planted
