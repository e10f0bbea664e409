#pragma once
// The JSON shape every vision request asks for (one contract per operation),
// and the validators that hold an answer against its contract before it is
// read. A validator only judges: it returns the first problem as one sentence
// for the model and the run log, or none.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"

namespace quendral {

/// The provider-neutral schema of a structured answer: objects of named
/// properties, free strings, and strings from a list. Every leaf is a string.
/// Immutable; copies share the object's contents. Only ever written.
class LLMJSONSchema {
public:
    enum class Kind { object, stringEnum, string };
    struct ObjectSchema;

    /// `required` keeps its order and duplicates.
    static LLMJSONSchema object(std::map<std::string, LLMJSONSchema> properties, std::vector<std::string> required,
                                bool additionalProperties);
    /// The list may hold the empty text.
    static LLMJSONSchema stringEnum(std::vector<std::string> enumValues);
    static LLMJSONSchema string();

    Kind kind() const { return kind_; }
    /// The object's contents; null unless kind() is object.
    const ObjectSchema* objectSchema() const { return object_.get(); }
    /// The allowed texts of a stringEnum; empty otherwise.
    const std::vector<std::string>& enumValues() const { return enumValues_; }

    friend bool operator==(const LLMJSONSchema& a, const LLMJSONSchema& b);

private:
    Kind kind_ = Kind::string;
    std::shared_ptr<const ObjectSchema> object_;
    std::vector<std::string> enumValues_;
};

struct LLMJSONSchema::ObjectSchema {
    std::map<std::string, LLMJSONSchema> properties;
    std::vector<std::string> required;
    bool additionalProperties = false;

    friend bool operator==(const ObjectSchema&, const ObjectSchema&) = default;
};

/// {"type":"object","properties":{...},"required":[...],"additionalProperties":b},
/// {"type":"string","enum":[...]} or {"type":"string"}.
void to_json(nlohmann::json& json, const LLMJSONSchema& schema);

/// What a provider is told the answer must look like.
struct LLMStructuredOutputContract {
    std::string name;        ///< lower snake case with the prefix "quendral_"
    std::string description; ///< one sentence
    LLMJSONSchema schema;    ///< always an object without additional properties

    friend bool operator==(const LLMStructuredOutputContract&, const LLMStructuredOutputContract&) = default;
};

namespace ListingStructuredOutputCoordinator {

// ---------------------------------------------------------------------------
// Contracts

const LLMStructuredOutputContract& itemIdentificationContract();
const LLMStructuredOutputContract& fastIdentificationContract();
const LLMStructuredOutputContract& listingTextRefinementContract();
/// `fieldNames` are the cleaned target fields the prompt lists.
LLMStructuredOutputContract fieldValueExtractionContract(const std::vector<std::string>& fieldNames);
LLMStructuredOutputContract presetCategoryAnalysisContract(const std::vector<std::string>& fieldNames);
/// `candidatePaths` become the enumeration of "category_path", in order.
LLMStructuredOutputContract categorySelectionContract(const std::vector<std::string>& candidatePaths);

// ---------------------------------------------------------------------------
// Validators

/// What the model is told on the re-ask after a rejected answer.
inline constexpr std::string_view jsonRetryInstruction =
    "Return strict JSON only matching the requested schema. Do not include markdown or prose.";

std::optional<std::string> itemIdentificationValidationError(std::string_view answer);
std::optional<std::string> fastIdentificationValidationError(std::string_view answer);
std::optional<std::string> presetCategoryAnalysisValidationError(std::string_view answer,
                                                                 const std::vector<std::string>& fieldNames);
std::optional<std::string> fieldValuesValidationError(std::string_view answer,
                                                      const std::vector<std::string>& fieldNames);
std::optional<std::string> categorySelectionValidationError(std::string_view answer,
                                                            const EbayCategorySelectionPromptPreparation& preparation);
std::optional<std::string> listingTextRefinementValidationError(std::string_view answer);

/// The required names of the identification object: thirteen, or sixteen with
/// the fast pricing keys.
const std::vector<std::string>& identificationRequiredKeys(bool includeFastPricing);

} // namespace ListingStructuredOutputCoordinator
} // namespace quendral
