#pragma once
// Rewrites a model-written listing description deterministically before it
// reaches a draft: markup and photo narration out, claims that neither the
// seller's notes nor the detected evidence back removed, the condition wording
// brought in line with the draft, boilerplate and repeats dropped, the length
// asked for applied, and the fixed closing sentence added. Pure text
// operations; every pattern is compiled once on first use.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::ListingDescriptionPostprocessingCoordinator {

/// The sentence every kept description ends with.
inline constexpr std::string_view closingSentence = "See pictures for exact condition.";

// ---------------------------------------------------------------------------
// The public operations

/// The whole pipeline; never empty, always ends with " See pictures for exact
/// condition.". `userNotes` are the seller's notes for the row, the only
/// source that backs claims of absence, function and completeness;
/// `additionalContextInstructions` may ask for a length; the detected evidence
/// text is only compared against.
std::string normalizedDescription(std::string_view description, std::string_view conditionValue,
                                  std::string_view userNotes, std::string_view additionalContextInstructions,
                                  std::string_view detectedEvidenceText = {});

/// Cleans the model's condition evidence with the narration, photo-observer,
/// assurance and fragment passes; may be empty.
std::string normalizedConditionEvidence(std::string_view text, std::string_view userNotes = {});

/// Appends the evidence sentences that name a defect the description does not
/// mention yet (the closing sentence is dropped: the pipeline adds it back).
std::string appendingMaterialConditionEvidence(std::string_view description, std::string_view conditionEvidence);

// ---------------------------------------------------------------------------
// Shared text operations

/// The sentences of a text, none empty, each with its spacing repaired. Line
/// breaks become spaces; initials such as "U. S. A." stay together.
std::vector<std::string> sentences(std::string_view text);
/// Doubled sentence marks and spaces before punctuation repaired; trimmed.
std::string normalizedWhitespace(std::string_view text);
/// What a removed clause leaves behind: a comma, semicolon or colon (one or
/// more, with the blanks before them) standing directly before a sentence's
/// end mark or the end of the text is taken out ("marks, ." becomes
/// "marks."). Every clean-up that cuts clauses out of a sentence ends with it.
std::string removingStrandedClausePunctuation(std::string_view text);
/// Lower-cased runs of letters and numbers joined by single spaces.
std::string normalizedComparableText(std::string_view text);
/// Whether `comparable` (a comparable text) holds any of the phrases as whole
/// words; each phrase is compared in its comparable form.
bool containsAnyPhrase(std::string_view comparable, std::span<const std::string_view> phrases);

// ---------------------------------------------------------------------------
// Claim sanitisers

std::string removingAbsentMediaEvidenceNarration(std::string_view text);
std::string replacingPhotoObserverLanguage(std::string_view text);
std::string removingUnsupportedWearCauses(std::string_view text);
std::string sanitizingUnsupportedAbsenceClaims(std::string_view text, std::string_view userNotes);
std::string sanitizingUnsupportedNegativeConditionAssurances(std::string_view text, std::string_view userNotes);
std::string removingOrphanedConditionFragments(std::string_view text);
std::string sanitizingUnsupportedFunctionalClaims(std::string_view text, std::string_view userNotes);
std::string sanitizingUnsupportedCompletenessClaims(std::string_view text, std::string_view userNotes);
std::string sanitizingUnsupportedGeneralCompletenessClaims(std::string_view text, std::string_view userNotes);
std::string sanitizingUnsupportedIncludedContentsClaims(std::string_view text, std::string_view userNotes,
                                                        std::string_view detectedEvidenceText);
/// Whether the comparable evidence says the accessory comes with the item
/// ("with", "includes", ... shortly before it, or "included"/"provided"
/// shortly after it).
bool evidenceExplicitlyIncludesAccessory(std::string_view accessory, std::string_view normalizedEvidence);
std::string restoringSupportedIncludedAccessories(std::string_view text, std::string_view detectedEvidenceText);
/// The model's condition wording replaced by the draft's condition value; a
/// new or open-box condition keeps the model's wording. The value is inserted
/// literally, whatever characters it holds.
std::string reconcilingConditionLanguage(std::string_view text, std::string_view conditionValue);

// ---------------------------------------------------------------------------
// Structure and clean-up passes

std::string normalizingMarkup(std::string_view text);
std::string normalizingSellerVoiceOpening(std::string_view text);
std::string normalizingSizeLanguage(std::string_view text);
std::string normalizingConditionSentenceBoundaries(std::string_view text);
std::string repairingEvidenceBackedTitleBreaks(std::string_view text, std::string_view detectedEvidenceText);
std::string removingSalesBoilerplate(std::string_view text);
std::string removingTranscribedNonListingCopy(std::string_view text, std::string_view userNotes);
std::string removingRedundantConditionLanguage(std::string_view text);
std::string removingRedundantLooseLanguage(std::string_view text);
std::string removingDuplicateSentences(std::string_view text);
/// Whole sentences up to `maximumWords`; when the first sentence alone is too
/// long, its first `maximumWords` words.
std::string limitingToWordCount(std::string_view text, int maximumWords);
/// Opening sentence, then the condition sentences, then the details, as up to
/// three paragraphs separated by a blank line.
std::string detailedParagraphs(std::string_view text);
bool isConditionSentence(std::string_view sentence);

} // namespace quendral::ListingDescriptionPostprocessingCoordinator
