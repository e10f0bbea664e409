#include "QuendralWorkflowCore/DraftEditing/ListingEditorDraft.h"

#include <array>
#include <string_view>
#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

// Field values are a flat object and nothing below its members is read; a
// text nested deeper than this is not a model's answer.
constexpr std::size_t listingDraftFieldValuesDepth = 64;
constexpr std::size_t listingDraftTitleLength = 80;
constexpr std::string_view listingDraftDefaultDescription = "Please see photos for condition details.";

std::map<std::string, std::string> listingDraftFieldValueMap(std::string_view text)
{
    std::map<std::string, std::string> values;
    const std::string trimmedText = text::trimmed(text);
    if (trimmedText.empty() || !text::isValidUtf8(trimmedText)) return values;
    const std::optional<Json> parsed = tryParseJson(trimmedText, listingDraftFieldValuesDepth);
    if (!parsed || !parsed->is_object()) return values;
    for (const auto& [name, value] : parsed->items()) {
        std::string trimmedName = text::trimmed(name);
        if (trimmedName.empty()) continue;
        std::string valueText;
        if (value.is_string()) {
            valueText = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            valueText = scalarText(value);
        } else {
            continue;
        }
        std::string trimmedValue = text::trimmed(valueText);
        if (trimmedValue.empty()) continue;
        values.insert_or_assign(std::move(trimmedName), std::move(trimmedValue));
    }
    return values;
}

bool isListingDraftPlaceholderText(std::string_view value)
{
    std::string key = text::trimmed(text::lowercased(value));
    key = text::trimmed(text::replacingAll(text::replacingAll(key, "(", ""), ")", ""));
    static constexpr std::array<std::string_view, 6> placeholders = {"unavailable", "-",  "none",
                                                                     "n/a",         "na", "not applicable"};
    if (key.empty()) return true;
    for (const std::string_view placeholder : placeholders) {
        if (key == placeholder) return true;
    }
    return key.find("skipped due stop request") != std::string::npos;
}

std::vector<std::string> listingDraftFieldNameList(std::string_view text)
{
    const std::string trimmedText = text::trimmed(text);
    if (isListingDraftPlaceholderText(trimmedText)) return {};
    std::vector<std::string> pieces;
    std::string current;
    // The separators are ASCII, so a byte walk never cuts a character.
    for (const char c : trimmedText) {
        if (c == ',' || c == ';' || c == '\n' || c == '|') {
            if (!current.empty()) pieces.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) pieces.push_back(std::move(current));
    if (pieces.size() < 2) pieces = {trimmedText};

    std::vector<std::string> names;
    for (const std::string& piece : pieces) {
        std::string name = text::trimmed(piece);
        if (!isListingDraftPlaceholderText(name)) names.push_back(std::move(name));
    }
    return names;
}

const std::set<std::string>& listingDraftExcludedFieldKeys()
{
    static const std::set<std::string> keys = [] {
        std::set<std::string> built = {"title",         "condition",          "description",     "price",
                                       "listprice",     "suggestedlistprice", "category",        "itemcategory",
                                       "categoryid",    "identifiertype",     "identifiervalue", "sku",
                                       "customlabelsku"};
        for (const std::string& key : EbayDraftPublishFieldKey::all()) built.insert(normalizedListingFieldKey(key));
        return built;
    }();
    return keys;
}

/// The value of the first field whose name has `key`; "" when none has.
std::string listingDraftValueWithKey(const std::map<std::string, std::string>& values, std::string_view key)
{
    for (const auto& [name, value] : values) {
        if (normalizedListingFieldKey(name) == key) return value;
    }
    return {};
}

std::string runResultCondition(const RowRunResult& result, const std::map<std::string, std::string>& fieldValues)
{
    if (!result.ebayConditionGuess.empty()) return result.ebayConditionGuess;
    if (std::string fromFields = listingDraftValueWithKey(fieldValues, "condition"); !fromFields.empty())
        return fromFields;
    // The market's usual condition is a hint only where the model said
    // nothing; over words that named no listed condition it would put a
    // guess in the model's place.
    if (result.ebayConditionLeftForSeller) return {};
    return result.ebayDominantCondition;
}

} // namespace

std::string ListingEditorDraft::preferredPriceValue(const RowRunResult& result)
{
    for (const std::string* price :
         {&result.ebaySuggestedListPrice, &result.ebayMedianPrice, &result.ebayQuickSalePrice}) {
        std::string trimmedPrice = text::trimmed(*price);
        if (!trimmedPrice.empty()) return trimmedPrice;
    }
    return {};
}

ListingEditorDraft::ListingEditorDraft(const RowRunResult& result)
{
    fieldValuesByName = listingDraftFieldValueMap(result.ebayCatalogFieldValuesJSON);
    for (auto& [name, value] : listingDraftFieldValueMap(result.ebayCategoryFieldValuesJSON)) {
        fieldValuesByName.insert_or_assign(name, std::move(value));
    }

    std::vector<std::string> required = listingDraftFieldNameList(result.ebayCategoryRequiredFields);
    std::vector<std::string> recommended = listingDraftFieldNameList(result.ebayCategoryRecommendedFields);
    std::vector<std::string> optional = listingDraftFieldNameList(result.ebayCategoryOptionalFields);
    if (required.empty() && recommended.empty() && optional.empty()) {
        required = {"Brand", "Game Title"};
        recommended = {"Game Type", "Year", "Theme", "Min. Number of Players", "Age Level"};
        optional = {"Features", "Recommended Age Range", "UPC", "MPN"};
    }

    const std::set<std::string>& excluded = listingDraftExcludedFieldKeys();
    std::set<std::string> seen;
    const auto cleaned = [&](const std::vector<std::string>& names) {
        std::vector<std::string> kept;
        for (const std::string& name : names) {
            std::string trimmedName = text::trimmed(name);
            if (trimmedName.empty()) continue;
            std::string key = normalizedListingFieldKey(trimmedName);
            if (excluded.contains(key) || !seen.insert(std::move(key)).second) continue;
            kept.push_back(std::move(trimmedName));
        }
        return kept;
    };
    requiredFieldNames = cleaned(required);
    recommendedFieldNames = cleaned(recommended);
    optionalFieldNames = cleaned(optional);

    std::vector<std::string> valuedNames;
    for (const auto& entry : fieldValuesByName) valuedNames.push_back(entry.first);
    text::sortLocalizedCaseInsensitive(valuedNames);
    for (std::string& name : valuedNames) {
        std::string key = normalizedListingFieldKey(name);
        if (excluded.contains(key) || !seen.insert(std::move(key)).second) continue;
        optionalFieldNames.push_back(std::move(name));
    }

    title = text::graphemePrefix(result.ebayTitleSuggestion.empty() ? result.identifiedItem
                                                                    : result.ebayTitleSuggestion,
                                 listingDraftTitleLength);
    listPrice = preferredPriceValue(result);
    categoryPath = result.ebayCategoryPath;
    categoryID = result.ebayCategoryID;
    ebayMappingReferenceID = result.ebayMappingReferenceID;

    condition = runResultCondition(result, fieldValuesByName);

    if (!result.extractedIdentifierType.empty()) {
        identifierType = result.extractedIdentifierType;
    } else if (!result.extractedUPC.empty()) {
        identifierType = "UPC";
    }
    identifierValue = result.extractedIdentifierValue.empty() ? result.extractedUPC : result.extractedIdentifierValue;

    if (std::string listingDescription = text::trimmed(result.ebayListingDescription); !listingDescription.empty()) {
        description = std::move(listingDescription);
    } else if (std::string fromFields = listingDraftValueWithKey(fieldValuesByName, "description");
               !fromFields.empty()) {
        description = std::move(fromFields);
    } else {
        description = std::string(listingDraftDefaultDescription);
    }

    for (const std::string& name : listingDraftFieldNameList(result.ebayCatalogLockedFields)) {
        lockedFieldKeys.insert(normalizedListingFieldKey(name));
    }
    publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
}

ListingEditorDraft::ListingEditorDraft(const ListingEditorSnapshot& snapshot)
    : publishStructureMode(snapshot.publishStructureMode),
      title(snapshot.title),
      sku(snapshot.sku),
      listPrice(snapshot.listPrice),
      categoryPath(snapshot.categoryPath),
      categoryID(snapshot.categoryID),
      ebayMappingReferenceID(snapshot.ebayMappingReferenceID),
      condition(snapshot.condition),
      conditionDescription(snapshot.conditionDescription),
      identifierType(snapshot.identifierType),
      identifierValue(snapshot.identifierValue),
      description(snapshot.description),
      requiredFieldNames(snapshot.requiredFieldNames),
      recommendedFieldNames(snapshot.recommendedFieldNames),
      optionalFieldNames(snapshot.optionalFieldNames),
      fieldValuesByName(snapshot.fieldValuesByName),
      lockedFieldKeys(snapshot.lockedFieldKeys.begin(), snapshot.lockedFieldKeys.end())
{
}

ListingEditorSnapshot ListingEditorDraft::snapshot() const
{
    return ListingEditorSnapshot{
        .publishStructureMode = publishStructureMode,
        .title = title,
        .sku = sku,
        .listPrice = listPrice,
        .categoryPath = categoryPath,
        .categoryID = categoryID,
        .ebayMappingReferenceID = ebayMappingReferenceID,
        .condition = condition,
        .conditionDescription = conditionDescription,
        .identifierType = identifierType,
        .identifierValue = identifierValue,
        .description = description,
        .requiredFieldNames = requiredFieldNames,
        .recommendedFieldNames = recommendedFieldNames,
        .optionalFieldNames = optionalFieldNames,
        .fieldValuesByName = fieldValuesByName,
        // A std::set of std::string is already in byte order, which is plain text order.
        .lockedFieldKeys = std::vector<std::string>(lockedFieldKeys.begin(), lockedFieldKeys.end()),
    };
}

} // namespace quendral
