#include "QuendralWorkflowCore/RunSetup/RunSetupFieldStateCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

namespace quendral {
namespace {

namespace FieldState = RunSetupFieldStateCoordinator;

const FieldState::Dependencies dependencies{
    .normalizeFieldKey = [](std::string_view name) { return normalizedListingFieldKey(name); }};

TEST(RunSetupFieldStateTest, AnEditReplacesEverySpellingOfTheField)
{
    RunSetupFieldState state;
    state = FieldState::updatedState(state, "Brand Name", "Nike", dependencies);
    state = FieldState::updatedState(state, "brand_name", "Adidas", dependencies);
    EXPECT_EQ(state, (RunSetupFieldState{{{"brand_name", "Adidas"}}, {}}));
    EXPECT_EQ(FieldState::value("BRAND NAME", state, dependencies), "Adidas");

    // Blank values clear the field; a real value takes it out of the cleared names again.
    for (const std::string blank : {"   ", "\n\n", ""}) {
        const auto cleared = FieldState::updatedState(state, "Brand Name", blank, dependencies);
        EXPECT_EQ(cleared, (RunSetupFieldState{{}, {"Brand Name"}})) << "[" << blank << "]";
        EXPECT_EQ(FieldState::value("brand name", cleared, dependencies), "");
        EXPECT_EQ(FieldState::updatedState(cleared, "BrandName", "Puma", dependencies),
                  (RunSetupFieldState{{{"BrandName", "Puma"}}, {}}));
    }
}

TEST(RunSetupFieldStateTest, EditsLoseOuterLineBreaksButKeepSpaces)
{
    const auto state = FieldState::updatedState({}, "Size", "\n 10 \n", dependencies);
    EXPECT_EQ(state.fieldValuesByName.at("Size"), " 10 ");
    // Values are read back as stored, untrimmed.
    EXPECT_EQ(FieldState::value("size", state, dependencies), " 10 ");
}

TEST(RunSetupFieldStateTest, ANameWithoutAKeyChangesNothing)
{
    const RunSetupFieldState state{{{"Size", "10"}}, {"Color"}};
    EXPECT_EQ(FieldState::updatedState(state, " - ", "x", dependencies), state);
    EXPECT_EQ(FieldState::value("!!", state, dependencies), "");
}

TEST(RunSetupFieldStateTest, EffectiveDraftDefaultPrefersClearedThenEditedThenSeeded)
{
    const std::map<std::string, std::string> seeded{{"__ebay_legacy_postal_code", " 10001 "},
                                                    {"__ebay_return_policy_id", "R1"}};
    const RunSetupFieldState state{{{"__ebay_return_policy_id", " R2 "}, {"__ebay_legacy_country", "  "}},
                                   {"EBAY LEGACY POSTAL CODE"}};
    struct Case {
        std::string field;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {"__ebay_legacy_postal_code", ""}, // cleared beats the seeded value
             {"__ebay_return_policy_id", "R2"}, // edited, trimmed
             {"__ebay_legacy_country", ""},     // blank edit, nothing seeded
             {"__ebay_payment_policy_id", ""},
         }) {
        EXPECT_EQ(FieldState::effectiveDraftDefaultValue(c.field, state, seeded, dependencies), c.expected) << c.field;
    }
    // A blank edit that was not cleared falls back to the trimmed seeded value.
    const RunSetupFieldState blankEdit{{{"__ebay_legacy_postal_code", " "}}, {}};
    EXPECT_EQ(FieldState::effectiveDraftDefaultValue("__ebay_legacy_postal_code", blankEdit, seeded, dependencies),
              "10001");
}

} // namespace
} // namespace quendral
