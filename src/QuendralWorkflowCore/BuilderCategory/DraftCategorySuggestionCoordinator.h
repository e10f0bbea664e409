#pragma once
// The few categories the listing editor's picker suggests for a draft, without
// any network or model call: first the categories of the comparable listings
// the run's market pricing recorded (strongest first), then the categories
// whose path holds the words of the draft's title and the item's names, then
// the first categories of the local list. The draft's current category is
// never suggested, and none twice.

#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryListPreparation.h"

namespace quendral::DraftCategorySuggestionCoordinator {

struct SuggestionRequest {
    /// The item's name.
    std::string identifiedItem{};
    /// Its category evidence summary, search term and title suggestions are read.
    const RowRunResult& runResult;
    /// Its title, category id and path are read.
    const ListingEditorSnapshot& currentSnapshot;
    /// The local category list, in its stored order; its id index and path
    /// keys are built once per list.
    SharedCategoryList allCategories{};
    /// The largest number of suggestions.
    int limit = 3;
};

/// At most `limit` categories, best first, each exactly as stored in the list.
std::vector<EbayCategoryOption> suggestedCategoryOptions(const SuggestionRequest& request);

/// One entry of a category evidence summary.
struct CategoryEvidenceEntry {
    std::string categoryID{};
    /// Always finite: a score that is not a plain decimal number reads as 0.
    double score = 0.0;

    friend bool operator==(const CategoryEvidenceEntry&, const CategoryEvidenceEntry&) = default;
};

/// The entries of "<id>:<score> | <id>:<score> ...": pieces without ":" or
/// with an empty id are skipped. A score is read only in the form sign,
/// digits, decimal point, exponent ("-1.5e3"), the whole tail being the
/// number; anything else ("nan", "inf", "0x10", "7:8") and numbers too large
/// for a double read as 0, so no NaN or infinity ever reaches a sort.
std::vector<CategoryEvidenceEntry> parsedEvidenceSummary(std::string_view summary);

/// Lower-cased letters, marks and digits only ("Cell Phones & Smartphones"
/// gives "cellphonessmartphones").
std::string normalizedFieldKey(std::string_view text);

/// The item's words: lower-cased pieces between non-alphanumeric characters,
/// at least 3 characters, no stop word, as keys, each once, in order.
std::vector<std::string> suggestionTokens(std::string_view text);

} // namespace quendral::DraftCategorySuggestionCoordinator
