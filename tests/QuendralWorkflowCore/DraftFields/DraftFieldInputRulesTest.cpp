#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

namespace quendral {
namespace {

namespace Rules = DraftFieldInputRules;

TEST(DraftFieldInputRulesTest, MeasurementsKeepDigitsOnePointAndTheirDecimals)
{
    const struct {
        std::string text;
        int fractionDigits;
        std::string expected;
    } cases[] = {
        {"1,234.567", 2, "1234.56"},
        {".5", 2, "0.5"},
        {"1.2.3", 2, "1.23"},
        {"-3", 2, "3"},
        {"12.5", -1, "125"},
        {"12.5", 0, "12."},
        {"", 2, ""},
        {"abc", 2, ""},
        {"٣.٥", 2, "٣.٥"}, // digits of every script pass as typed
        // A decimal comma is the decimal mark, as everywhere a seller types an amount.
        {"12,50", 2, "12.50"},
        {"12,5", 2, "12.5"},
        {"1,234", 2, "1234"},
        {"$7,25", 2, "7.25"},
        // Half typed: the comma has no digits yet and the field shows what was typed.
        {"12,", 2, "12"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(Rules::sanitizedMeasurementInput(item.text, item.fractionDigits), item.expected)
            << item.text << " / " << item.fractionDigits;
    }
}

TEST(DraftFieldInputRulesTest, MoneyWholeNumbersAndTheTypedAmountOnScreen)
{
    const struct {
        std::string text;
        std::string expected;
    } money[] = {
        {"$1,234.567", "1234.56"}, {"1.2.3", "1.23"}, {"-4", "4"},        {"abc", ""},
        {"0012.5", "0012.5"},      {".", "0."},       {"12,50", "12.50"},
    };
    for (const auto& item : money)
        EXPECT_EQ(Rules::sanitizedDraftMoneyFieldInput(item.text), item.expected) << item.text;

    EXPECT_EQ(Rules::sanitizedWholeNumberInput(" 1,2a3.4 "), "1234");
    EXPECT_EQ(Rules::sanitizedWholeNumberInput("Ⅻ٣"), "Ⅻ٣");
    EXPECT_EQ(Rules::typedAmountKeystrokeText("$12,"), "12,");
    EXPECT_EQ(Rules::typedAmountKeystrokeText("1 234.5x"), "1234.5");
}

TEST(DraftFieldInputRulesTest, YesNoReadingsDifferBetweenTheBindingAndTheSelection)
{
    for (const char* yes : {"true", " YES ", "on", "1"}) EXPECT_TRUE(Rules::normalizedDraftBooleanSelectionValue(yes));
    for (const char* no : {"enabled", "Yes!", "", "no", "0"})
        EXPECT_FALSE(Rules::normalizedDraftBooleanSelectionValue(no));
    for (const char* yes : {"Enabled", "Yes!", "TRUE", "1", "on"})
        EXPECT_TRUE(Rules::isAffirmativeDraftFieldValue(yes));
    for (const char* no : {"", "no", "false", "y"}) EXPECT_FALSE(Rules::isAffirmativeDraftFieldValue(no));
}

TEST(DraftFieldInputRulesTest, StoredAspectValueByExactNameThenByKey)
{
    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName = {{"Brand", "  "}, {"brand", " Acme "}, {"Color", " Red "}};
    EXPECT_EQ(Rules::draftStoredAspectFieldValue(snapshot, "Color"), "Red");
    EXPECT_EQ(Rules::draftStoredAspectFieldValue(snapshot, "Brand"), "Acme");
    EXPECT_EQ(Rules::draftStoredAspectFieldValue(snapshot, "BRAND!"), "Acme");
    EXPECT_EQ(Rules::draftStoredAspectFieldValue(snapshot, "Size"), "");
    EXPECT_EQ(Rules::draftStoredAspectFieldValue(snapshot, "***"), "");
}

} // namespace
} // namespace quendral
