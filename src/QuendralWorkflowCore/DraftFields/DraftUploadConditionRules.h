#pragma once
// The store's condition vocabulary and the rules that turn a draft's condition
// into what eBay's upload takes: the thirteen inventory condition enums and the
// token every condition text is compared by, the enum a category condition
// stands for by eBay's table of its id, the enum of a draft, the allowed
// condition a condition text or an enum names (one rule, readDraftConditionText),
// the condition descriptor payloads of the chosen condition, the clean-up of a
// category's condition policy before it is kept, and the trading-card
// selection built from the descriptor catalog when the category's own policy
// carries no descriptors. Pure; the descriptor and trading-card rules refuse
// with a sentence for the seller.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"

namespace quendral {

/// One condition descriptor as the upload sends it. Never stored.
struct DraftUploadConditionDescriptorPayload {
    std::string descriptorID{};
    /// Empty for a free-text descriptor.
    std::vector<std::string> valueIDs{};
    /// The text of a free-text descriptor; empty otherwise.
    std::string additionalInfo{};

    friend bool operator==(const DraftUploadConditionDescriptorPayload&,
                           const DraftUploadConditionDescriptorPayload&) = default;
};

/// The condition chosen for upload. Never stored.
struct DraftUploadConditionSelection {
    std::string conditionEnum{};
    std::vector<DraftUploadConditionDescriptorPayload> conditionDescriptors{};
    /// Field keys (lower-case letters and digits) of the fields the condition
    /// and its descriptors stand for; they are not sent as item specifics.
    std::set<std::string> controlledAspectFieldNames{};

    friend bool operator==(const DraftUploadConditionSelection&, const DraftUploadConditionSelection&) = default;
};

/// One of the thirteen inventory condition enums and its label.
struct DraftConditionEnumOption {
    std::string value{};
    std::string label{};

    friend bool operator==(const DraftConditionEnumOption&, const DraftConditionEnumOption&) = default;
};

/// The three texts of a trading-card descriptor refusal.
struct TradingCardDescriptorValidation {
    std::string fieldName{};
    std::string rawValue{};
    std::vector<std::string> allowedValues{};
    std::string requiredMessage{};
};

namespace DraftCategoryFieldValueRules {

/// The text strictly between the last "[" and the last "]", when the one
/// stands before the other ("Used [3000]" gives "3000") and nothing in the
/// whole text denies it (undeniedLastBracketedText: "[3000]? No." gives none).
/// That text holds no "[", so a rule that reads it again goes one level deep
/// at most.
std::optional<std::string> lastBracketedText(std::string_view value);

/// The first twelve names joined by ", ", and ", ..." when there are more:
/// how a refusal lists what the field allows.
std::string listedAllowedValueNames(const std::vector<std::string>& names);

/// NEW, NEW_OTHER, … LIKE_NEW in the order every first-match rule follows.
const std::vector<DraftConditionEnumOption>& ebayConditionEnumOptions();

/// Trimmed, lower-cased, only letters, marks and digits kept: 'Used - Very
/// Good' and 'USED_VERY_GOOD' both give 'usedverygood'.
std::string normalizedConditionEnumToken(std::string_view text);

/// Every enum the category's conditions stand for by eBay's table of their
/// ids, in condition order, without repeats.
std::vector<std::string> resolvedAllowedConditionEnums(const std::vector<EbayCategoryConditionMetadata>& conditions);

/// The enum to upload for one allowed condition: eBay's ConditionEnum for its
/// id (3000 is USED_EXCELLENT whether it is listed as "Used" or "Pre-owned -
/// Good", 2990 PRE_OWNED_EXCELLENT); nothing for an id outside eBay's table,
/// whatever its description says.
std::optional<std::string> resolvedInventoryConditionEnum(const EbayCategoryConditionMetadata& condition);

/// The enum a phrase of a free condition text states ("Brand new in box" is
/// NEW, "Used - Like New" LIKE_NEW): a phrase counts as whole words joined
/// by spaces or hyphens that nothing in the text denies, doubts or questions
/// (PhraseDenial), so "Not a brand new item", "not  brand new" and "Brand
/// new? No." state no NEW; nothing for a blank text or one no phrase of the
/// table reads ("Not new", "Mint").
std::optional<std::string> statedDraftConditionEnum(std::string_view text);

/// The enum a free condition text states: by a phrase of the table, else
/// the enum eBay gives the condition id of the eBay condition name it is
/// ("New with tags" is NEW); empty for a blank text and for any other, which
/// states no condition ("Mint", "Sealed in box").
std::string inferredDraftConditionEnum(std::string_view text);

/// The condition id eBay's own name of a condition stands for in every
/// category that lists it (EbayConditionIDTable: "New with tags" and "new
/// with box" are 1000, "New without tags" 1500, "Pre-owned" 3000, "New with
/// imperfections" 1750); none for any other text ("New in box").
std::optional<std::string> ebayNamedConditionID(std::string_view text);

/// Whether a category's condition, by its display value, is one of eBay's
/// ordinary ladder of conditions: an id, enum or name of eBay's table, or a
/// text whose phrase states an enum ("Used", "Pre-owned - Fair", "3000");
/// a trading card's Graded and Ungraded are not.
bool conditionDisplayValueStandsOnEbayLadder(std::string_view value);

/// The most characters of a seller's text a refusal quotes.
inline constexpr std::size_t refusalQuotedCharacterLimit = 40;

/// A seller's text as a refusal quotes it: trimmed, and cut by text::shortened
/// to at most refusalQuotedCharacterLimit characters in a bounded number of
/// bytes, followed by "..." when it is longer, so that a stored text of any
/// size, or one letter carrying a hundred thousand marks, gives a sentence
/// of a line.
std::string refusalQuotedText(std::string_view text);

/// The enum an enum, a label, a label with the enum in brackets or an eBay
/// condition id names, else the one a phrase of the text states
/// (statedDraftConditionEnum); nothing otherwise.
std::optional<std::string> resolvedDraftConditionEnumValue(std::string_view value);

/// The draft's enum: its stored enum field as recognised, else inferred from
/// its condition text when the field is blank, else the stored text upper-cased
/// with "_" for blanks, so that an unknown value is passed on, not dropped.
std::string resolvedDraftConditionEnum(const ListingEditorSnapshot& snapshot);

/// The allowed condition a text names, as the one matcher of a seller's text
/// reads its id or description (sellerSpelledEntryIndex), also through the
/// text in its last brackets ("Used [3000]"). Never one whose description the
/// text merely holds: "Like New", "Not new" and "New other (see details)" name
/// no "New".
std::optional<EbayCategoryConditionMetadata> resolvedDraftUploadConditionMetadata(
    std::string_view value, const std::vector<EbayCategoryConditionMetadata>& conditions);

/// What a condition text names among the category's conditions: the listed
/// condition, or, where it names a grade of a kind the category lists several
/// of and none by its id, those several, for the refusal to name.
struct DraftConditionTextReading {
    std::optional<EbayCategoryConditionMetadata> listed{};
    std::vector<EbayCategoryConditionMetadata> sameKindConditions{};

    friend bool operator==(const DraftConditionTextReading&, const DraftConditionTextReading&) = default;
};

/// The one rule by which a condition text names one of the category's
/// conditions. A listed condition means what eBay's table says its id means
/// (EbayConditionIDTable), never what the words of its description hold. The
/// text names, in turn: a listed id or description, as the one matcher reads
/// it (above); an id of eBay's table by the id itself, eBay's enum for it,
/// the draft's enum value or label, one of eBay's names of it, or the enum a
/// phrase of the text states with no denial before it. That id is the listed
/// one when the category lists it, else the one listed condition of its kind
/// ("Like New" is Used [3000] where the category's only used condition is
/// Used); where the category lists several of its kind the text names none
/// of them and the reading holds them ("Like New" among Pre-owned -
/// Excellent, Pre-owned - Good and Pre-owned - Fair). Nothing for a text
/// naming no condition ("New in box", "Not a brand new item"). Where the
/// conditions stand outside the new/used ladder (Graded, Ungraded) only a
/// listed id or description names one.
DraftConditionTextReading readDraftConditionText(std::string_view value,
                                                 const std::vector<EbayCategoryConditionMetadata>& conditions);

/// The listed condition of readDraftConditionText.
std::optional<EbayCategoryConditionMetadata> resolvedDraftConditionTextMetadata(
    std::string_view value, const std::vector<EbayCategoryConditionMetadata>& conditions);

/// What the editor shows for an allowed condition: its trimmed description,
/// else its trimmed id.
std::string draftUploadConditionDisplayValue(const EbayCategoryConditionMetadata& condition);

/// In a category whose conditions stand outside the new/used ladder (a
/// trading card's Graded and Ungraded), the seller's condition text, trimmed,
/// when it names none of them ("Ungraded card", "Not graded", "Used");
/// nothing when it is blank or names one, or in any other category.
std::optional<std::string> unlistedSpecializedConditionText(
    std::string_view condition, const std::vector<EbayCategoryConditionMetadata>& conditions);

/// The allowed condition a stored enum (or eBay condition id) stands for by
/// eBay's table of ids: the one of its id, also where the conditions stand
/// outside the new/used ladder (LIKE_NEW is a card's Graded [2750]), else, on
/// the ladder, the one listed condition of its id's kind (LIKE_NEW is Used
/// [3000] where that is the only used one).
std::optional<EbayCategoryConditionMetadata> resolvedDraftUploadConditionMetadataForEnum(
    std::string_view conditionEnum, const std::vector<EbayCategoryConditionMetadata>& conditions);

/// The descriptor payloads of the chosen condition from what the seller typed
/// in the draft's fields; a descriptor's default value never stands in.
/// Throws OpenAIItemIdentifierError::checkRefused naming the descriptor when a
/// required one is blank, a text selects none of its values, a free text is
/// longer than the descriptor allows, or one that eBay takes only together
/// with another is given without it.
std::vector<DraftUploadConditionDescriptorPayload> resolvedDraftUploadConditionDescriptorPayloads(
    const ListingEditorSnapshot& snapshot, const EbayCategoryConditionMetadata& selectedCondition);

/// "Used [3000]", or the id or the description alone; empty when both are.
std::string draftUploadAllowedConditionLabel(const EbayCategoryConditionMetadata& condition);

/// The payload as the publish request carries it; an empty text is no text.
EbayDraftUploadConditionDescriptor draftUploadConditionDescriptor(const DraftUploadConditionDescriptorPayload& payload);

/// A category's condition policy as it is kept: texts trimmed, modes upper
/// case, empty and repeated conditions, descriptors and values dropped (the
/// first wins), order kept.
std::vector<EbayCategoryConditionMetadata> normalizedStoredConditionMetadata(
    const std::vector<EbayCategoryConditionMetadata>& conditions);

/// The most characters (graphemes, trimmed) eBay takes of a graded card's
/// certification number; a longer one is refused, never cut.
inline constexpr int tradingCardCertificationNumberMaxLength = 30;

/// For a trading-card category of the descriptor catalog: a graded card as
/// LIKE_NEW with its grader, grade and certification number, an ungraded card
/// as USED_VERY_GOOD with its card condition; nothing for other categories or
/// conditions, nor for a condition text that names none of the category's.
/// Throws OpenAIItemIdentifierError::checkRefused when the grader, the grade
/// or the card condition is missing or not recognised, or the certification
/// number is longer than eBay takes.
std::optional<DraftUploadConditionSelection> resolvedTradingCardFallbackConditionSelection(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryMetadata);

/// The required message for a blank value; else the value is not valid for the
/// field, with at most twelve allowed values listed.
std::string tradingCardConditionDescriptorValidationMessage(const TradingCardDescriptorValidation& validation);

} // namespace DraftCategoryFieldValueRules
} // namespace quendral
