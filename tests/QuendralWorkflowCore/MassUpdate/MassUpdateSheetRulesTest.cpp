#include "QuendralWorkflowCore/MassUpdate/MassUpdateSheetRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Rules = MassUpdateSheetRules;

MassUpdateConditionAvailability editableAvailability()
{
    MassUpdateConditionAvailability availability;
    availability.representativeContext = MassUpdateConditionContext{};
    availability.conditionOptions = {"New", "Used"};
    return availability;
}

TEST(MassUpdateSheetRulesTest, Texts)
{
    // Counts read as words do everywhere else in the window.
    EXPECT_EQ(Rules::subtitle(1), "1 draft selected");
    EXPECT_EQ(Rules::subtitle(36), "36 drafts selected");
    EXPECT_EQ(Rules::confirmationTitle(36), "Apply bulk updates to 36 drafts?");
    EXPECT_EQ(Rules::applyProgressText(1, 1, false), "Saving 1 of 1 draft\u2026");
    EXPECT_EQ(Rules::confirmationMessage(1, true),
              "You are about to overwrite selected fields on 1 draft-queue listing. This updates the current draft "
              "state immediately.");
    EXPECT_EQ(Rules::confirmationTitle(1), "Apply bulk updates to 1 draft?");
    EXPECT_EQ(Rules::confirmationMessage(3, false),
              "You are about to overwrite selected fields on 3 saved drafts. This action saves immediately and cannot "
              "be undone.");
    EXPECT_EQ(Rules::confirmationMessage(2, true),
              "You are about to overwrite selected fields on 2 draft-queue listings. This updates the current draft "
              "state immediately.");
    EXPECT_EQ(Rules::loadTaskKey("production", "EBAY_US", EbayDraftPublishStructureMode::legacyTrading),
              "production|EBAY_US|legacyTrading");
    EXPECT_EQ(Rules::loadTaskKey("production", "", std::nullopt), "production||mixed");
}

TEST(MassUpdateSheetRulesTest, TheSelectionsOneMode)
{
    const auto context = [](EbayDraftPublishStructureMode mode) {
        MassUpdateConditionContext value;
        value.snapshot.publishStructureMode = mode;
        return value;
    };
    using Mode = EbayDraftPublishStructureMode;
    EXPECT_EQ(Rules::selectedPublishStructureMode({}), std::nullopt);
    EXPECT_EQ(Rules::selectedPublishStructureMode({context(Mode::legacyTrading), context(Mode::legacyTrading)}),
              Mode::legacyTrading);
    EXPECT_EQ(Rules::selectedPublishStructureMode({context(Mode::legacyTrading), context(Mode::businessPolicies)}),
              std::nullopt);
}

TEST(MassUpdateSheetRulesTest, SaveStatesAndRefusals)
{
    const MassUpdateConditionAvailability editable = editableAvailability();
    MassUpdateConditionAvailability refused = editableAvailability();
    refused.disabledReason =
        "Condition can't be bulk edited because the selected drafts use different condition rules.";
    SavedDraftMassUpdateForm nothingOn;
    SavedDraftMassUpdateForm priceOn;
    priceOn.price.isEnabled = true;
    SavedDraftMassUpdateForm conditionOn;
    conditionOn.condition.isEnabled = true;
    const std::optional<std::string> noMessage;
    const std::optional<std::string> conditionMessage = "Select a condition to apply.";
    struct Case {
        const char* name;
        int count;
        const SavedDraftMassUpdateForm& form;
        const MassUpdateConditionAvailability& availability;
        std::optional<std::string> message;
        bool canApply;
        std::optional<std::string> refusal;
    };
    const std::vector<Case> cases{
        {"every field off", 2, nothingOn, editable, noMessage, false, "Enable at least one field to update."},
        {"price on", 2, priceOn, editable, noMessage, true, std::nullopt},
        {"no selection", 0, priceOn, editable, noMessage, false, "Select at least one draft."},
        {"condition alone, editable", 2, conditionOn, editable, noMessage, true, std::nullopt},
        {"condition alone, refused", 2, conditionOn, refused, noMessage, false, "Enable at least one field to update."},
        {"condition without a choice", 2, conditionOn, editable, conditionMessage, false, conditionMessage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::canApply(c.count, c.form, c.availability, c.message), c.canApply) << c.name;
        EXPECT_EQ(Rules::refusal(static_cast<std::size_t>(c.count), c.form, c.availability, c.message), c.refusal)
            << c.name;
    }
}

TEST(MassUpdateSheetRulesTest, TheEditorsDropdownOfADraft)
{
    EXPECT_TRUE(Rules::isDropdownKeyOfDraft("0A1B|condition", "0A1B"));
    EXPECT_FALSE(Rules::isDropdownKeyOfDraft("0A1BC|condition", "0A1B"));
    EXPECT_FALSE(Rules::isDropdownKeyOfDraft("mass-update|price", "0A1B"));
}

} // namespace
} // namespace quendral
