/*
 * Checks how the edit context for a custom item specific takes its starting value from the working
 * snapshot, and that each call returns a context with its own id.
 */
#include "QuendralWorkflowCore/LegacyShippingEditing/DraftEditorSmallControlRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

TEST(DraftEditorSmallControlRulesTest, EditingACustomSpecificOpensTheSheetWithItsStoredValue)
{
    const Uuid draftID = Uuid::random();
    ListingEditorSnapshot fallback;
    fallback.title = "Fallback";
    ListingEditorSnapshot working;
    // Two keys match "item color" once case and the underscore are set aside. One holds only
    // spaces, so the value must come from the other, with " Teal " trimmed to "Teal".
    working.fieldValuesByName = {{"Item Color", "  "}, {"ITEM_COLOR", " Teal "}, {"Blank", " "}};

    const struct {
        std::string fieldName;
        std::string initialValue;
    } cases[] = {
        {"item color", "Teal"}, // the value under another spelling of the name
        {"Blank", ""},
        {"Missing", ""},
    };
    for (const auto& item : cases) {
        const auto context = DraftEditorSmallControlRules::customItemSpecificEditContext(draftID, working, fallback,
                                                                                         item.fieldName, {});
        EXPECT_EQ(context.initialValue, item.initialValue) << item.fieldName;
        // Both names keep the spelling the caller asked with, here "item color", not that of the
        // stored key "ITEM_COLOR".
        EXPECT_EQ(context.existingFieldName, item.fieldName);
        EXPECT_EQ(context.initialFieldName, item.fieldName);
        EXPECT_EQ(context.draftID, draftID);
        EXPECT_EQ(context.fallbackSnapshot.title, "Fallback");
    }
    const auto first = DraftEditorSmallControlRules::customItemSpecificEditContext(draftID, working, fallback, "Blank",
                                                                                   {});
    const auto second = DraftEditorSmallControlRules::customItemSpecificEditContext(draftID, working, fallback, "Blank",
                                                                                    {});
    EXPECT_NE(first.id, second.id) << "every opening is a new sheet";
}

} // namespace
} // namespace quendral
