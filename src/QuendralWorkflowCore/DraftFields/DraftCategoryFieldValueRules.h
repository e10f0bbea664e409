#pragma once
// The store's pure rules for a draft's category fields: the field order, the
// category's edit metadata, the submittable form of an item specific, how a
// model's answers merge into the values already set, the condition value the
// category accepts and the JSON text the values are kept in. One header; the
// rules live by theme in DraftCategoryFieldValueRules.cpp (order, metadata,
// aspect values, merging, JSON), DraftColorAspectRules.cpp,
// DraftCountryAliasRules.cpp, DraftConditionValueRules.cpp,
// DraftConditionDescriptionRules.cpp and DraftIdentifierFieldRules.cpp. The
// condition vocabulary and the upload condition rules have their own header,
// DraftUploadConditionRules.h, and so do the upload price and currency rules,
// DraftUploadValueRules.h.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderCategoryFieldRequirementsCoordinator.h"
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderFieldValueResolutionCoordinator.h"

namespace quendral::DraftCategoryFieldValueRules {

using FieldValues = std::map<std::string, std::string>;

/// Lower-cased, only letters, marks and numbers kept.
std::string normalizedEbayFieldKey(std::string_view name);

/// Required, then recommended, then optional names; trimmed, without empty
/// names, names with an empty key, or a name whose key was already taken.
std::vector<std::string> orderedEbayCategoryFieldNames(const std::vector<std::string>& requiredFieldNames,
                                                       const std::vector<std::string>& recommendedFieldNames,
                                                       const std::vector<std::string>& optionalFieldNames);

/// The keys a catalog aspect may go by when it fills the field, best first:
/// the field's own key, then its fixed aliases ("Manufacturer Part Number"
/// gives manufacturerpartnumber, mpn, partnumber; "UPC" also takes gtin, ean,
/// barcode; "Brand" takes manufacturer), then those of the words its key
/// contains (part number, colour, material, style, size). Empty for a name
/// without letters or digits. In DraftCatalogValueMappingRules.cpp.
std::vector<std::string> catalogAliasKeys(std::string_view categoryFieldName);

/// The catalog's values for the category's fields, under the category's own
/// spelling: each field takes the trimmed value of its first alias key the
/// catalog names with a non-blank value (of two aspects with one key, the
/// first in map order counts). A field without such an aspect, and a catalog
/// aspect no field asks for, give no entry.
FieldValues mappedEbayCatalogValues(const FieldValues& catalogValues,
                                    const std::vector<std::string>& categoryFieldNames);

/// Trimmed, without empty texts and later case-insensitive repeats.
std::vector<std::string> deduplicatedTrimmedStrings(const std::vector<std::string>& values);

DraftCategoryEditMetadata makeDraftCategoryEditMetadata(
    const std::vector<std::string>& requiredFieldNames, const std::vector<std::string>& recommendedFieldNames,
    const std::vector<std::string>& optionalFieldNames, const std::vector<EbayCategoryAspectMetadata>& fieldMetadata,
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);

/// "SELECTION_ONLY" allows no custom value, "FREE_TEXT" does; any other mode
/// allows one exactly when the aspect lists no allowed values.
bool draftAspectAllowsCustomValue(const EbayCategoryAspectMetadata* metadata);

/// The allowed value a model's answer names as a whole: the one matcher's
/// (sellerSpelledEntryIndex), else the written number of the same value and
/// sign ("10 1/2" and "10½" are 10.5, "1.0" is 1), else one spelled with other
/// punctuation where no digit is written; the same for each of the text's
/// country aliases. Never one that only shares its letters and digits.
std::optional<std::string> resolvedSingleDraftAspectAllowedValue(std::string_view text,
                                                                 const std::vector<std::string>& allowedValues);

/// The English names a country code or short name stands for: the region's
/// display name for an ISO code ("DE"), then the fixed aliases of "USA", "UK",
/// "GB", "UAE" and their long forms; no two with the same field key.
std::vector<std::string> draftAspectAliasCandidates(std::string_view value);

/// The one allowed value a model's answer partly names, by whole words and
/// with no other number beside them (wholeWordPartialEntryIndex).
std::optional<std::string> resolvedPartialDraftAspectAllowedValue(std::string_view text,
                                                                  const std::vector<std::string>& allowedValues);

/// The trimmed text when nothing is allowed; else the allowed value it names,
/// through a value in brackets, for a list one allowed value named whole per
/// part (joined by ", "), else the one allowed value it partly names.
std::optional<std::string> normalizedDraftAspectValue(std::string_view text,
                                                      const std::vector<std::string>& allowedValues);

/// A colour aspect's allowed value for a colour phrase such as a model's
/// answer (never the seller's text), read with a colour's spellings as one
/// ("grey" is Gray, "multicoloured" multicolored) and what the phrase denies
/// or doubts left out: the multicolour value when asked for, the primary
/// colour, the only colour named, the multicolour value when several are
/// named and none dominates, else the colour named first. Nothing when the
/// aspect is no colour field or the phrase names no listed colour: "Gold",
/// "Clear" or "Not blue" is no Multicolor.
std::optional<std::string> resolvedDraftColorAspectSubmissionValue(std::string_view value,
                                                                   const EbayCategoryAspectMetadata* metadata);

/// "Color", "Main Color", "Primary Color"; not "Colour" or "Color Family".
bool draftAspectLooksLikeColorField(const EbayCategoryAspectMetadata* metadata);

/// Both take the spaced, lower-cased form of a value.
bool colorValueRequestsMulticolor(std::string_view spacedValue);
bool shouldTreatColorValueAsBalancedOrMixed(std::string_view spacedValue);

/// The colour phrase after "main", "primary" or "dominant".
std::optional<std::string> extractedPrimaryColorCandidate(std::string_view value);

/// The phrase, then shorter readings of it, without case-insensitive repeats.
std::vector<std::string> primaryColorCandidateVariants(std::string_view value);

std::vector<std::string> colorComparableWords(std::string_view value);

/// Every allowed colour the text names, in the allowed order; never the
/// multicolour value.
std::vector<std::string> resolvedDraftColorMatches(std::string_view value,
                                                   const std::vector<std::string>& allowedValues);

/// The match the text names first.
std::optional<std::string> firstMentionedColorMatch(std::string_view value, const std::vector<std::string>& matches);

/// A model's or a catalog's answer for an aspect, or nothing when the aspect
/// cannot take it: an allowed value when it names one (the colour reading,
/// aliases, brackets, pieces and a partial match serve this reader only),
/// else the aspect's only allowed value, else the cleaned text when the
/// aspect takes custom values; cut to the aspect's length limit. Never for
/// what the seller typed.
std::optional<std::string> resolvedModelAnswerDraftAspectSubmissionValue(std::string_view value,
                                                                         const EbayCategoryAspectMetadata* metadata);
/// What the seller typed, as the aspect takes it: its own text on a FREE_TEXT
/// aspect; elsewhere the allowed value it spells in another case or spacing,
/// else its own text where custom values are allowed; joined with "; " for a
/// multi-valued aspect. Never another value, never read as a phrase, never
/// cut. Nothing when the aspect cannot take it, which readiness and the
/// upload name.
std::optional<std::string> resolvedSellerTextDraftAspectSubmissionValue(std::string_view value,
                                                                        const EbayCategoryAspectMetadata* metadata);
/// The same value where the aspect takes it, else the seller's trimmed text
/// kept whole, for readiness to name rather than dropped or replaced.
std::string keptSellerTextDraftAspectValue(std::string_view value, const EbayCategoryAspectMetadata* metadata);
/// The same values one per part of a multi-valued aspect: what a value the
/// seller sees whole sends, for the length rule to judge.
std::optional<std::vector<std::string>> sellerTextDraftAspectSubmissionParts(
    std::string_view value, const EbayCategoryAspectMetadata* metadata);

/// The value the system may fill in by itself: the only allowed value of an
/// aspect that takes no custom value; nothing otherwise.
std::optional<std::string> autoFilledDraftAspectValue(const EbayCategoryAspectMetadata& metadata);

/// Fills blank fields only, never one whose key is a locked catalog field; an
/// answer naming no listed value is kept as the model wrote it, for readiness.
DraftBuilderFieldValueResolutionCoordinator::AppliedFieldValuesResult applyInferredCategoryFieldValues(
    const DraftBuilderFieldValueResolutionCoordinator::InferredFieldValuesApplication& application);

/// Each value reshaped for submission by its field's metadata; a value that
/// cannot be reshaped is kept as it stands, a blank one dropped. A value
/// whose field key is in `sellerTypedFieldKeys` is the seller's: it takes the
/// allowed value it names and is otherwise kept whole, never replaced by the
/// list's only choice and never cut, for readiness to name.
FieldValues normalizedAutoGeneratedDraftAspectValues(const FieldValues& values,
                                                     const std::vector<std::string>& orderedFieldNames,
                                                     const DraftCategoryEditMetadata& categoryMetadata,
                                                     const std::set<std::string>& sellerTypedFieldKeys = {});

/// The values as one line of compact JSON, keys and values trimmed, blank
/// pairs left out, keys in ascending order; "" when nothing is left. Should
/// the text not be valid UTF-8, the preferred names come first, then the rest
/// in localized case-insensitive order, written "{key: value, ...}" unquoted.
std::string ebayFieldValuesJSONString(const FieldValues& values, const std::vector<std::string>& preferredFieldOrder);

/// Card Condition, Condition Type, Graded, Grade, Professional Grader; never
/// the root Condition or Item Condition field.
bool isConditionSupportFieldName(std::string_view name);

/// The trimmed value; empty for a blank value or a placeholder (N/A, Unknown).
std::string cleanedUsableConditionCandidate(std::string_view value);

/// Each condition's description, else its id, without repeated keys.
std::vector<std::string> conditionDisplayValues(const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);

/// The display values, without "Used", when some condition lies outside
/// eBay's ordinary new/used ladder (conditionDisplayValueStandsOnEbayLadder:
/// Graded, Ungraded); empty otherwise.
std::vector<std::string> specializedConditionDisplayValues(
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);

/// The allowed value the text names, by the one matcher of a seller's text
/// (sellerSpelledAllowedValue).
std::optional<std::string> resolvedMatchingConditionDisplayValue(std::string_view value,
                                                                 const std::vector<std::string>& allowedValues);

bool isAffirmativeConditionFlag(std::string_view value);
bool isNegativeConditionFlag(std::string_view value);

/// For categories such as trading cards: the specialised condition the value
/// or the support fields (grader, grade, card condition, graded flag) point to.
std::optional<std::string> derivedCategorySpecificConditionValue(
    std::string_view currentValue, const FieldValues& fieldValuesByName,
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);

/// The category's condition a candidate names, as the upload reads a
/// condition text (readDraftConditionText): a listed id or description, else
/// eBay's id the text names by eBay's table, listed or the one listed of its
/// kind; never one a longer text holds or denies, none for a text naming none
/// and none for a grade of a kind the category lists several of.
std::optional<std::string> resolvedConditionValueMatchingAllowedSet(
    std::string_view candidate, const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);

/// The specialised condition the draft points to, else the current value,
/// else the dominant condition, as the category accepts it; placeholders
/// count as blank, and a candidate stands as it is when the category lists no
/// conditions.
std::string resolvedConditionFieldGuess(std::string_view currentValue, std::string_view dominantCondition,
                                        const FieldValues& fieldValuesByName,
                                        const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);
/// The same without the draft's support fields.
std::string resolvedConditionFieldGuess(std::string_view currentValue, std::string_view dominantCondition,
                                        const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);

/// Line ends unified, each line's blanks collapsed, the lines of a paragraph
/// joined by spaces and paragraphs separated by one blank line.
std::string normalizedListingDescriptionParagraphs(std::string_view description);

/// The model's claims about storage (in a sleeve), packaging (comes with a
/// top loader) and shipping (shipped in bubble wrap) taken out, each up to the
/// end of its sentence, unless the seller's own notes say so.
std::string sanitizedUnsupportedListingHandlingClaims(std::string_view description, std::string_view userNotes);

/// "appears to be", "seems to be" and "looks to be" become "is".
std::string sanitizedDefinitiveListingDescription(std::string_view description);

/// The listing description that goes with the condition: paragraphs tidied,
/// unsupported claims and hedges taken out, the model's own "See pictures for
/// exact condition" taken out and put back once at the end, a sentence about
/// the condition when nothing is left, and the whole within eBay's 4000
/// characters.
std::string normalizedConditionDescriptionFieldValue(std::string_view description, std::string_view conditionValue,
                                                     std::string_view dominantCondition, std::string_view userNotes);

/// The only identifier field among the required names, else among the
/// ordered names; nothing when there is none or several.
std::optional<std::string> singleIdentifierTargetFieldName(const std::vector<std::string>& requiredFieldNames,
                                                           const std::vector<std::string>& orderedFieldNames);

/// A product identifier field: its key is one of upc, ean, gtin, isbn,
/// isbn10, isbn13, barcode, productcode, or holds a spelled-out name
/// (universalproductcode, globaltradeitemnumber, internationalstandardbooknumber).
/// "GTIN-13", "EAN/UPC" and "MPN" are not.
bool isIdentifierFieldName(std::string_view name);

/// One identifier text shaped for the field whose key is `targetKey`: an ISBN
/// field keeps a 10- or 13-character ISBN (its "X" included), any other field
/// the digits of an 8-, 12-, 13- or 14-digit number, or any digits of a UPC or
/// GTIN; empty when none fits.
std::string normalizedIdentifierValueForFieldMapping(std::string_view value, std::string_view detectedIdentifierType,
                                                     std::string_view targetKey);

/// The detected identifier, else the legacy UPC value ("invalid" counts as
/// none), shaped for the target field; empty when none fits.
std::string resolvedIdentifierValueForFieldMapping(
    const DraftBuilderFieldValueResolutionCoordinator::IdentifierValueMapping& mapping);

/// "UPC" for an identifier of 8 or 12 digits, "GTIN" otherwise.
std::string syntheticIdentifierFallbackFieldName(std::string_view detectedIdentifierValue,
                                                 std::string_view legacyUPCValue);

/// The field lists with the category's condition policy applied: unchanged
/// without a flag and conditions; otherwise "Condition" leaves all three lists
/// and joins the required ones when eBay requires it, else the recommended
/// ones when the category lists any condition; each condition descriptor the
/// lists do not name yet becomes an optional field.
EbayCategoryFieldRequirements categoryFieldRequirementsByApplyingConditionPolicy(
    const EbayCategoryFieldRequirements& requirements, std::optional<bool> itemConditionRequired,
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);

/// A stored catalog entry as field requirements: its optional names, or when
/// it has none the aspects neither required nor recommended, then the entry's
/// condition policy applied.
EbayCategoryFieldRequirements categoryFieldRequirements(const EbayCategoryFieldCatalogEntry& entry);

/// Writes one category's freshly fetched entry into the marketplace's catalog;
/// a blank category id leaves the catalog as it is.
void updateCategoryFieldCatalog(
    EbayCategoryFieldCatalogSnapshot& catalog,
    const DraftBuilderCategoryFieldRequirementsCoordinator::CategoryFieldCatalogUpdate& update);

} // namespace quendral::DraftCategoryFieldValueRules
