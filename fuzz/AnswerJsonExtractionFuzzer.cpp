// Feeds arbitrary model answers to the answer parser and the validators. They
// must never throw, crash or hang, whatever a provider sends back: prose, code
// fences, truncated or deeply nested JSON, invalid UTF-8, wrong types.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Json.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"

namespace {

namespace P = quendral::LLMResponseParsingCoordinator;
namespace S = quendral::ListingStructuredOutputCoordinator;

// Built on the first call and kept for the whole process, so each input is checked against the
// same names and pays nothing to make them again.
const std::vector<std::string>& fieldNames()
{
    static const std::vector<std::string> names = {"Brand", "Color", "Size/Type", "Card Condition", "Description"};
    return names;
}

const quendral::EbayCategorySelectionPromptPreparation& preparation()
{
    static const quendral::EbayCategorySelectionPromptPreparation prepared = [] {
        quendral::EbayCategorySelectionPromptPreparation p;
        p.candidatePaths = {"Toys & Hobbies \\ Games", "Collectibles \\ Trading Cards \\ Singles"};
        p.cleanedCategoryPaths = {"Books \\ Fiction", "Toys & Hobbies \\ Games"};
        return p;
    }();
    return prepared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view answer(reinterpret_cast<const char*>(data), size);

    if (const auto object = P::parseJSONObject(answer)) {
        // A value handed back must be an object, since the walk over its members below counts on
        // it. The trap turns a broken promise into a crash the fuzzer records.
        if (!object->is_object()) __builtin_trap();
        P::firstNonEmptyValue(&*object, {"item_name", "itemName", "name"});
        P::resolvedIdentificationObject(&*object);
        // Member values of every JSON type go through the text conversion, nested arrays and
        // objects included.
        for (const auto& [key, value] : object->items()) P::detail::stringValueFromAny(value);
    }

    // From here on the raw answer goes to each reader whether or not it parsed above. The results
    // are dropped: an exception that escapes, a crash or a hang is the failure looked for.
    P::extractSuggestions(answer);
    P::extractFastItemIdentificationSuggestions(answer);
    P::extractedFieldValues(answer, fieldNames());
    P::extractPresetCategoryVisionAnalysis(answer, fieldNames());
    P::extractListingTextRefinement(answer);
    P::normalizedIdentifierForLookup(answer, "isbn");

    S::itemIdentificationValidationError(answer);
    S::fastIdentificationValidationError(answer);
    S::presetCategoryAnalysisValidationError(answer, fieldNames());
    S::fieldValuesValidationError(answer, fieldNames());
    S::categorySelectionValidationError(answer, preparation());
    S::listingTextRefinementValidationError(answer);
    return 0;
}
