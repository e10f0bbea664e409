#pragma once
// The prepared category-selection request: the cleaned local categories, the
// scored candidates offered to the model and the prompt. The validator and the
// resolver of the model's answer read it back.

#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"

namespace quendral {

struct EbayCategorySelectionPromptPreparation {
    std::vector<EbayCategoryOption> cleanedCategoryOptions;
    /// The paths of the cleaned options, in the same order.
    std::vector<std::string> cleanedCategoryPaths;
    /// The paths offered to the model, best first.
    std::vector<std::string> candidatePaths;
    std::string itemEvidenceText;
    std::string promptText;

    friend bool operator==(const EbayCategorySelectionPromptPreparation&,
                           const EbayCategorySelectionPromptPreparation&) = default;
};

} // namespace quendral
