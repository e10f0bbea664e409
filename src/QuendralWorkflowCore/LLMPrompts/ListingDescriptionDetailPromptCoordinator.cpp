#include "QuendralWorkflowCore/LLMPrompts/ListingDescriptionDetailPromptCoordinator.h"

#include "QuendralFoundation/Text.h"

namespace quendral::ListingDescriptionDetailPromptCoordinator {

namespace {

constexpr std::string_view opening =
    "Listing description detail requirement: When generating the main eBay Description field, ";

constexpr std::string_view commonTail =
    " Organize the description in buyer-priority order: first identify what the item is, then state its condition, then describe supported features and included contents. "
    "Include only facts and condition details supported by the photos, user notes, or supplied data. "
    "Use the amount of useful detail the evidence supports; never pad to reach a word count, speculate, or invent details. "
    "Refer to an item's size simply as its size, never as its tagged size. "
    "Describe an unpackaged item as loose without discussing missing retail packaging unless the seller explicitly supplied that detail. "
    "Do not call an item, outfit, set, bundle, or kit complete unless the seller explicitly confirmed completeness; state the supported included pieces instead. "
    "Never claim that all pages are present or that a binding is intact unless the seller explicitly supplied that fact. "
    "Use direct factual seller language, not promotional copy, catalog prose, legal text, care instructions, or a full contents/track transcription. "
    "Never claim testing or operating status unless the seller explicitly supplied that fact. "
    "This requirement applies only to the main listing Description and does not change the separate Condition Description field.";

// The ranges are written with an en dash, not a hyphen.
std::string_view levelSentence(ListingDescriptionDetailLevel level)
{
    switch (level) {
    case ListingDescriptionDetailLevel::concise:
        return "Keep it concise: use one compact paragraph and usually 1–3 sentences.";
    case ListingDescriptionDetailLevel::standard:
        return "Use standard detail: use one or two short paragraphs, usually 35–90 words when the evidence supports that much useful detail.";
    case ListingDescriptionDetailLevel::detailed:
        return "Use detailed coverage: use two or three short paragraphs, usually no more than about 120 words, and include the fullest useful coverage supported by the evidence.";
    }
    return {};
}

} // namespace

std::string instruction(ListingDescriptionDetailLevel level)
{
    return std::string(opening) + std::string(levelSentence(level)) + std::string(commonTail);
}

std::string mergedAdditionalInstructions(std::string_view additionalInstructions, ListingDescriptionDetailLevel level)
{
    const std::string trimmed = text::trimmed(additionalInstructions);
    if (trimmed.empty()) return instruction(level);
    return trimmed + "\n\n" + instruction(level);
}

} // namespace quendral::ListingDescriptionDetailPromptCoordinator
