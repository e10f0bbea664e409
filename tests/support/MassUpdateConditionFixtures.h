#pragma once
// A selection of trading-card drafts whose condition can be bulk edited:
// "Graded" brings a required professional grader (PSA or BGS) and an optional,
// typed certification number of at most three characters; "Ungraded" brings a
// required card condition (Near Mint or Excellent).

#include <string>
#include <utility>

#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

namespace quendral::test {

inline MassUpdateConditionAvailability tradingCardConditionSelection()
{
    const auto value = [](std::string id, std::string name) {
        return EbayCategoryConditionDescriptorValueMetadata{.valueID = std::move(id), .valueName = std::move(name)};
    };
    const EbayCategoryConditionMetadata graded{
        .conditionID = "2750",
        .conditionDescription = "Graded",
        .conditionDescriptors = {{.descriptorID = "27501",
                                  .descriptorName = "Professional Grader",
                                  .mode = "SELECTION_ONLY",
                                  .usage = "REQUIRED",
                                  .cardinality = "SINGLE",
                                  .descriptorValues = {value("275010", "PSA"), value("275011", "BGS")}},
                                 {.descriptorID = "27503",
                                  .descriptorName = "Certification Number",
                                  .mode = "FREE_TEXT",
                                  .usage = "OPTIONAL",
                                  .cardinality = "SINGLE",
                                  .maxLength = 3}}};
    const EbayCategoryConditionMetadata ungraded{
        .conditionID = "4000",
        .conditionDescription = "Ungraded",
        .conditionDescriptors = {{.descriptorID = "40001",
                                  .descriptorName = "Card Condition",
                                  .mode = "SELECTION_ONLY",
                                  .usage = "REQUIRED",
                                  .cardinality = "SINGLE",
                                  .descriptorValues = {value("400010", "Near Mint"), value("400011", "Excellent")}}}};
    MassUpdateConditionContext draft{.draftID = Uuid::random(),
                                     .snapshot = {.categoryID = "183454",
                                                  .condition = "Ungraded",
                                                  .requiredFieldNames = {"Card Condition", "Professional Grader"}},
                                     .categoryEditMetadata = {.allowedConditionValues = {"Graded", "Ungraded"},
                                                              .conditionMetadata = {graded, ungraded}}};
    return {.representativeContext = std::move(draft),
            .conditionOptions = {"Graded", "Ungraded"},
            .currentConditionSummary = "Current value: Ungraded"};
}

} // namespace quendral::test
