/*
 * Builds the objects that tests of the item sections run on and seeds saved cards for them.
 * makeItemSections comes first, since both pointers are null until it runs. saveCard then puts a
 * draft in the store and returns it, openCard hands that returned draft to the sections, and
 * workingCopy reads back what edits have left. The store, the working copies and the view state
 * are inherited and shared by the objects made here.
 */
#pragma once
// The draft editor sections' store and working copies with the item sections
// over them, the custom item specifics the sections use (their sheet kept in
// the main view state), and a small category: Sport required with its values,
// Player recommended as free text, Features multi-valued, and the conditions
// "Graded" (with grader and grade descriptors) and "Ungraded".

#include <memory>
#include <string>
#include <vector>

#include "QuendralMornex/DraftSections/DraftEditorSectionsFixture.h"
#include "QuendralMornex/DraftSections/DraftItemSections.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/CustomItemSpecifics.h"

namespace quendral::test_support {

class DraftItemSectionsFixture : public DraftEditorSectionsFixture {
public:
    // Declared before sections, which is handed this object: members are destroyed in reverse
    // order, so sections goes first while this one still exists.
    std::unique_ptr<CustomItemSpecifics> customSpecifics;
    std::unique_ptr<DraftItemSections> sections;

    void makeItemSections()
    {
        makeSections();
        // Both callbacks go to the live view state on each call, so a test that resets the context
        // itself closes the sheet just as close does. They capture this, so the fixture has to
        // outlive customSpecifics.
        customSpecifics = std::make_unique<CustomItemSpecifics>(
            *copies, store(),
            CustomItemSpecifics::Sheet{
                .openContext = [this] { return state.operationsState().customItemSpecificEditorContext; },
                .close =
                    [this] {
                        state.updateOperationsState(
                            [](DraftOperationsViewState& s) { s.customItemSpecificEditorContext.reset(); });
                    }});
        sections = std::make_unique<DraftItemSections>(store(), *copies, state, *customSpecifics);
    }

    static DraftCategoryEditMetadata cardCategory()
    {
        DraftCategoryEditMetadata metadata;
        metadata.requiredFieldNames = {"Sport"};
        metadata.recommendedFieldNames = {"Player/Athlete"};
        metadata.optionalFieldNames = {"Features"};
        // Keys are normalized names, so "Player/Athlete" sits under "playerathlete" and keeps its
        // display form in fieldName. A field added by a test needs its name in one of the lists
        // above and an entry here.
        metadata.fieldMetadataByNormalizedName = {
            {"sport",
             {.fieldName = "Sport", .aspectMode = "SELECTION_ONLY", .allowedValues = {"Baseball", "Basketball"}}},
            {"playerathlete", {.fieldName = "Player/Athlete", .aspectMode = "FREE_TEXT"}},
            {"features", {.fieldName = "Features", .itemToAspectCardinality = "MULTI"}},
        };
        metadata.allowedConditionValues = {"Graded", "Ungraded"};
        metadata.allowedConditionEnums = {"LIKE_NEW", "USED_VERY_GOOD"};
        EbayCategoryConditionDescriptorMetadata grader{.descriptorID = "27501",
                                                       .descriptorName = "Professional Grader",
                                                       .mode = "SELECTION_ONLY",
                                                       .usage = "REQUIRED",
                                                       .cardinality = "SINGLE"};
        grader.descriptorValues = {{.valueID = "275010", .valueName = "Professional Sports Authenticator (PSA)"},
                                   {.valueID = "275013", .valueName = "Beckett Grading Services (BGS)"}};
        EbayCategoryConditionDescriptorMetadata grade{.descriptorID = "27502",
                                                      .descriptorName = "Grade",
                                                      .mode = "SELECTION_ONLY",
                                                      .usage = "REQUIRED",
                                                      .cardinality = "SINGLE"};
        grade.descriptorValues = {{.valueID = "275020", .valueName = "10"}, {.valueID = "275021", .valueName = "9.5"}};
        // The braces copy grader and grade, so their values must be filled in before this point.
        // Only "Graded" carries descriptors, which is why the grade row appears once that
        // condition is chosen.
        metadata.conditionMetadata = {
            {.conditionID = "2750", .conditionDescription = "Graded", .conditionDescriptors = {grader, grade}},
            {.conditionID = "4000", .conditionDescription = "Ungraded"}};
        return metadata;
    }

    /// A saved ungraded card in the card category.
    SavedListingDraft saveCard(
        const std::string& title = "1989 Upper Deck Ken Griffey Jr. #1 Rookie", const std::string& sku = "",
        const std::string& categoryPath = "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Trading Card Singles")
    {
        // savedDrafts is copied into a local list, so the edits below reach the store only through
        // setSavedDrafts. Other drafts go back unchanged.
        SavedListingDraft draft = saveDraft(EbayDraftPublishStructureMode::businessPolicies);
        auto drafts = store().drafts()->savedDrafts();
        for (auto& stored : drafts) {
            if (stored.id != draft.id) continue;
            auto& snapshot = stored.editorSnapshot;
            snapshot.title = title;
            // An empty sku keeps the one saveDraft gave, while an empty title is written as it is:
            // saveCard("") makes an untitled card.
            if (!sku.empty()) snapshot.sku = sku;
            snapshot.categoryID = "183454";
            snapshot.categoryPath = categoryPath;
            snapshot.condition = "Ungraded";
            snapshot.requiredFieldNames = {"Sport"};
            snapshot.recommendedFieldNames = {"Player/Athlete"};
            snapshot.optionalFieldNames = {"Features", "Graded", "Condition"};
            // The condition is held in three places that have to agree: condition, the "Condition"
            // field and "Graded" as Yes or No.
            snapshot.fieldValuesByName = {{"Sport", "Baseball"}, {"Graded", "No"}, {"Condition", "Ungraded"}};
            draft = stored;
        }
        store().drafts()->setSavedDrafts(std::move(drafts));
        return draft;
    }

    /// Opens the sections for a saved draft with the card category.
    void openCard(const SavedListingDraft& draft)
    {
        // The snapshot comes from the argument, not the store, so a test that edits the stored
        // draft must pass the updated copy.
        sections->open({.draftID = draft.id, .snapshot = draft.editorSnapshot, .categoryEditMetadata = cardCategory()});
    }

    // Returns a copy taken now; call it again after each edit.
    ListingEditorSnapshot workingCopy(const Uuid& id) { return copies->savedDraftSnapshot(id, {}); }
};

} // namespace quendral::test_support
