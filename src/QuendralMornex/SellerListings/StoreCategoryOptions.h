#pragma once
// The store categories the live listing editor offers: the synced leaf
// categories with their path labels, worked out once for each account
// snapshot and kept, so a keystroke elsewhere in the editor never rebuilds
// them.

#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralWorkflowCore/DraftReadiness/StoreCategoryCoordinator.h"

namespace quendral {

class StoreCategoryOptions {
public:
    /// Takes the account's store categories; the options are worked out again
    /// only when they differ from the last ones. True when they did.
    bool update(const std::vector<EbayStoreCategorySummary>& categories);

    const std::vector<EbayStoreCategorySummary>& categories() const { return categories_; }
    /// The ids offered, in label order, and the label of each.
    const std::vector<std::string>& categoryIDs() const { return options_.categoryIDs; }
    const std::vector<std::string>& displayOptions() const { return options_.displayOptions; }
    /// "Clothing > Shirts"; "Unavailable store category [id]" for an id no synced category has.
    std::string label(std::string_view categoryID) const;
    /// How often the options were worked out (once per account snapshot).
    int computationCount() const { return computationCount_; }

private:
    std::vector<EbayStoreCategorySummary> categories_;
    StoreCategoryEditorOptions options_;
    int computationCount_ = 0;
};

} // namespace quendral
