#include "QuendralWorkflowCore/ListingText/ListingMeasurementEvidenceCoordinator.h"

#include <set>

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"

namespace quendral::ListingMeasurementEvidenceCoordinator {

namespace {

const std::set<std::string, std::less<>>& measurementFieldKeys()
{
    static const std::set<std::string, std::less<>> keys = {
        "dimensions", "itemdimensions", "itemheight", "itemlength", "itemwidth", "height", "length", "width",
    };
    return keys;
}

const Regex& measurementUnit()
{
    static const Regex expression(
        R"re(\b\d+(?:[./]\d+)?\s*(?:in(?:ch(?:es)?)?\.?|cm|centimeters?|mm|millimeters?|ft|feet|foot)\b)re",
        RegexOption::caseInsensitive);
    return expression;
}

std::string trimmedOfSentenceMarks(std::string_view input)
{
    const std::size_t begin = input.find_first_not_of(".!?");
    if (begin == std::string_view::npos) return {};
    const std::size_t end = input.find_last_not_of(".!?");
    return std::string(input.substr(begin, end - begin + 1));
}

} // namespace

std::optional<std::string> validatedMeasurementSentence(std::string_view measurement, std::string_view confidence)
{
    const std::string level = text::lowercased(text::trimmed(confidence));
    if (level != "high" && level != "medium") return std::nullopt;

    static const Regex whitespaceRun(R"re(\s+)re");
    const std::string flat = text::trimmed(whitespaceRun.replaceAll(text::replacingAll(measurement, "\n", " "), " "));
    if (flat.empty() || text::graphemeCount(flat) > 240) return std::nullopt;
    if (!measurementUnit().matches(flat)) return std::nullopt;
    static const Regex hedge(
        R"re((?i)\b(?:unclear|uncertain|estimated from scale|appears to be|possibly|roughly)\b)re");
    if (hedge.matches(flat)) return std::nullopt;

    const std::string stated = trimmedOfSentenceMarks(flat);
    static const Regex opensWithVerb(R"re((?i)^measures?\b)re");
    if (opensWithVerb.matches(stated)) return stated + ".";
    const std::u32string points = text::codePoints(stated);
    if (points.empty()) return std::nullopt;
    return "Measures " + text::lowercased(text::fromCodePoint(points.front())) +
           text::fromCodePoints(std::u32string_view(points).substr(1)) + ".";
}

FieldSanitizationResult sanitizedFieldValues(const FieldSanitizationRequest& request)
{
    FieldSanitizationResult result{.fieldValuesByName = request.fieldValues};
    if (!request.validatedMeasurement && !request.rejectUnvalidatedMeasurements) return result;

    std::set<std::string, std::less<>> protectedKeys;
    for (const std::string& name : request.protectedFieldNames) {
        protectedKeys.insert(EvidenceTextRules::letterNumberFieldKey(name));
    }
    const std::string sentence = request.validatedMeasurement
                                     ? EvidenceTextRules::comparableText(*request.validatedMeasurement)
                                     : std::string();
    for (const auto& [name, value] : request.fieldValues) {
        const std::string key = EvidenceTextRules::letterNumberFieldKey(name);
        if (!measurementFieldKeys().contains(key) || protectedKeys.contains(key)) continue;
        if (request.validatedMeasurement) {
            const std::string comparableValue = EvidenceTextRules::comparableText(value);
            if (sentence.find(comparableValue) != std::string::npos ||
                comparableValue.find(sentence) != std::string::npos) {
                continue;
            }
        }
        result.fieldValuesByName.erase(name);
        result.removedFieldNames.push_back(name);
    }
    text::sortLocalizedCaseInsensitive(result.removedFieldNames);
    return result;
}

std::string sanitizedDescription(const DescriptionSanitizationRequest& request)
{
    std::string out = request.description;
    const bool sellerMeasured = measurementUnit().matches(request.sellerEvidenceText);
    if (request.rejectUnvalidatedMeasurements && !request.measurementSentence && !sellerMeasured) {
        static const Regex measurementStatement(
            R"re((?i)(?:\b(?:the\s+item|it)\s+)?\b(?:measures?|dimensions?\s+(?:are|is))\b[^.!?]*(?:[.!?]|$))re");
        static const Regex sentenceWithNumberAndUnit(
            R"re((?i)(?:^|(?<=[.!?])\s+)[^.!?]*\b\d+(?:[./]\d+)?\s*(?:in(?:ch(?:es)?)?\.?|cm|centimeters?|mm|millimeters?|ft|feet|foot)\b[^.!?]*(?:[.!?]|$))re");
        out = measurementStatement.replaceAll(out, "");
        out = sentenceWithNumberAndUnit.replaceAll(out, " ");
    }
    static const Regex repeatedWhitespace(R"re(\s{2,})re");
    out = text::trimmed(repeatedWhitespace.replaceAll(out, " "));
    return ensuringMeasurement(out, request.measurementSentence);
}

std::string ensuringMeasurement(std::string_view description, const std::optional<std::string>& measurementSentence)
{
    if (!measurementSentence) return std::string(description);
    if (EvidenceTextRules::comparableText(description).find(EvidenceTextRules::comparableText(*measurementSentence)) !=
        std::string::npos) {
        return std::string(description);
    }
    static const Regex closingLineAtEnd(R"re((?i)\s*See pictures for exact condition\.?\s*$)re");
    const std::string rest = text::trimmed(closingLineAtEnd.replaceAll(description, ""));
    std::string out = rest.empty() ? *measurementSentence : rest + " " + *measurementSentence;
    out += " ";
    out += ListingDescriptionPostprocessingCoordinator::closingSentence;
    return out;
}

} // namespace quendral::ListingMeasurementEvidenceCoordinator
