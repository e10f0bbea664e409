/*
 * Checks how the texts a seller types into a draft become the values sent in an eBay upload:
 * package weight and size, item specifics, the SKU and photo paths. The package rules have two
 * entry points over the same texts, one that returns the refusal sentence for each part and one
 * that throws, and the first test holds them to the same wording. Item specifics run from a
 * snapshot's field map, through the category metadata, to a map of name and value list. Text that
 * breaks an eBay limit is refused with a sentence the seller can act on, while blank text counts
 * as absent.
 */
#include "QuendralWorkflowCore/DraftFields/DraftUploadPackageSpecificsRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Rules = DraftCategoryFieldValueRules;
using Aspects = std::map<std::string, std::vector<std::string>>;

/// The sentence of the seller-facing refusal the call throws.
template <typename Call>
std::string uploadRefusal(Call&& call)
{
    // The helper checks the status code here so that the callers compare only the sentence. A call
    // that throws nothing, or another type, is left to thrownBy to report.
    const auto error = test::thrownBy<OpenAIItemIdentifierError>(std::forward<Call>(call));
    EXPECT_EQ(error.statusCode(), -1);
    return error.message();
}

// Each part's sentence is the one the upload refuses with, the weight's
// first: the editor shows it under that part's boxes.
TEST(DraftUploadPackageSpecificsRulesTest, PackageNumbersAndMessages)
{
    const std::string weightMessage = "Package weight must be a number greater than zero.";
    const std::string missingMessage = "Package dimensions require length, width, and height.";
    const std::string dimensionMessage = "Package dimensions must be numbers greater than zero.";
    // An empty sentence in the expected refusals means that part is accepted, so a case names only
    // the parts that fail.
    struct Case {
        DraftUploadPackageTexts texts;
        DraftUploadPackageRefusals expected;
    };
    // The order of the dimension checks shows in the rows. Length "abc" alone gives the missing
    // sentence, because completeness is checked before the numbers are read. With all three
    // present, a zero, a negative or a word gives the number sentence. The row with weight "0" and
    // length "abc" expects both sentences, so a bad weight does not hide bad dimensions from the
    // editor.
    const std::vector<Case> refused = {
        {{.weight = "0"}, {.weight = weightMessage}},
        {{.weight = "heavy"}, {.weight = weightMessage}},
        {{.weight = ",,,"}, {.weight = weightMessage}},
        {{.weight = "-2"}, {.weight = weightMessage}},
        {{.length = "10", .width = "5"}, {.dimensions = missingMessage}},
        {{.length = "abc"}, {.dimensions = missingMessage}},
        {{.length = "10", .width = "0", .height = "2"}, {.dimensions = dimensionMessage}},
        {{.length = "10", .width = "5", .height = "tall"}, {.dimensions = dimensionMessage}},
        {{.weight = "0", .length = "abc", .width = "5", .height = "2"},
         {.weight = weightMessage, .dimensions = dimensionMessage}},
        {{.weight = " 2 ", .length = "-1", .width = "5", .height = "2"}, {.dimensions = dimensionMessage}},
    };
    for (const Case& item : refused) {
        SCOPED_TRACE(item.texts.weight + "|" + item.texts.length + "|" + item.texts.width + "|" + item.texts.height);
        // The whole struct is compared, so a sentence that turned up under the wrong part would
        // fail as well.
        EXPECT_EQ(Rules::draftUploadPackageRefusals(item.texts), item.expected);
        // A throw can carry one sentence only. When both parts are refused the weight's must win,
        // and the dimension sentence is expected just where the weight has none.
        EXPECT_EQ(uploadRefusal([&] { Rules::resolvedDraftPackageWeightAndSize(item.texts); }),
                  item.expected.weight.empty() ? item.expected.dimensions : item.expected.weight);
    }
    // A decimal comma must not be taken for a bad number: "1,5" counts as a weight above zero, and
    // with three good dimensions nothing is refused.
    EXPECT_EQ(Rules::draftUploadPackageRefusals({.weight = "1,5", .length = "1", .width = "2", .height = "3"}),
              DraftUploadPackageRefusals{});
    EXPECT_EQ(Rules::draftUploadPackageRefusals({.weight = " ", .length = " "}), DraftUploadPackageRefusals{})
        << "blank is no part";

    // Commas group thousands; a comma before one or two final digits is the
    // decimal mark, as in every amount a seller types.
    const auto package = Rules::resolvedDraftPackageWeightAndSize({.packageType = " package thick-envelope ",
                                                                   .weight = "1,250",
                                                                   .weightUnit = "ounce",
                                                                   .length = "12,5",
                                                                   .width = " 8 ",
                                                                   .height = "0.75",
                                                                   .dimensionUnit = "inch"});
    // "1,250" has three digits after its comma and reads as 1250, while "12,5" has one and reads
    // as 12.5. The package type is matched without regard to case, blanks or hyphens and comes
    // back in its listed spelling; the units come back in capitals.
    EXPECT_EQ(package, (DraftUploadPackageWeightAndSize{.packageType = "PackageThickEnvelope",
                                                        .weightValue = 1250.0,
                                                        .weightUnit = "OUNCE",
                                                        .length = 12.5,
                                                        .width = 8.0,
                                                        .height = 0.75,
                                                        .dimensionUnit = "INCH"}));

    // Units stay only beside what they measure; an empty unit is kept empty.
    EXPECT_EQ(Rules::resolvedDraftPackageWeightAndSize({.weight = "2", .weightUnit = "", .dimensionUnit = "INCH"}),
              (DraftUploadPackageWeightAndSize{.weightValue = 2.0, .weightUnit = ""}));
    // An unknown package type is dropped without a refusal, and the weight beside it still goes
    // through.
    EXPECT_EQ(Rules::resolvedDraftPackageWeightAndSize({.packageType = "Crate of pears", .weight = "2"}),
              (DraftUploadPackageWeightAndSize{.weightValue = 2.0, .weightUnit = ""}));
    // A unit with nothing to measure does not make a package. Once the unknown type is dropped
    // nothing is left, so the result is empty, not a struct of blanks.
    EXPECT_EQ(Rules::resolvedDraftPackageWeightAndSize({.packageType = "Crate of pears", .weightUnit = "POUND"}),
              std::nullopt);
    EXPECT_EQ(Rules::resolvedDraftPackageWeightAndSize({}), std::nullopt);
    // A known package type is enough on its own, without weight or dimensions.
    EXPECT_EQ(Rules::resolvedDraftPackageWeightAndSize({.packageType = "PackageThickEnvelope"}),
              (DraftUploadPackageWeightAndSize{.packageType = "PackageThickEnvelope"}));
}

// The defaults describe the strictest kind of field, one value picked from a list. Free text and
// several values have to be asked for.
EbayCategoryAspectMetadata aspect(const std::string& name, std::vector<std::string> allowed,
                                  const std::string& mode = "SELECTION_ONLY", const std::string& cardinality = "SINGLE")
{
    return {.fieldName = name,
            .aspectMode = mode,
            .itemToAspectCardinality = cardinality,
            .allowedValues = std::move(allowed)};
}

ListingEditorSnapshot draftWithFields(std::map<std::string, std::string> fields)
{
    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName = std::move(fields);
    return snapshot;
}

TEST(DraftUploadPackageSpecificsRulesTest, AspectsLeaveReservedAndExcludedFieldsOut)
{
    // Each entry but Brand has its own reason to be left out: listing fields with a place of their
    // own, the reserved "__ebay_" prefix, the caller's exclusion, or a blank value. The made-up
    // setting shows that the prefix decides, not a list of known names.
    const ListingEditorSnapshot draft = draftWithFields({
        {"Custom Label (SKU)", "A-1"},
        {"List Price", "12.00"},
        {"condition", "Used"},
        {"__ebay_currency", "USD"},
        {"__ebay_made_up_setting", "x"},
        {"Grade", "9"},
        {"Brand", "  Acme  "},
        {"Blank", "   "},
    });
    // The exclusion "grade" removes the field "Grade", so names are compared without regard to
    // case. The category is empty here, and Brand still passes, trimmed.
    const Aspects aspects = Rules::draftUploadAspectValues(draft, {}, {"grade"});
    EXPECT_EQ(aspects, (Aspects{{"Brand", {"Acme"}}}));
}

TEST(DraftUploadPackageSpecificsRulesTest, AspectsFollowTheCategorysRules)
{
    const DraftCategoryEditMetadata category = Rules::makeDraftCategoryEditMetadata(
        {}, {}, {}, {aspect("Features", {}, "FREE_TEXT", "MULTI"), aspect("Sport", {"Golf", "Tennis"})}, {});
    // The note has 50 + 7 = 57 characters, below the limit of 65, so only the semicolon could
    // cause it to be split.
    const std::string note = std::string(50, 'n') + ";second";
    // Field names take the category's spelling, and "golf" takes that of the allowed value "Golf".
    // Features allows several values, so its text is split at semicolons and line breaks.
    // "WATERPROOF" repeats the first value and is dropped, the first spelling stays, and the
    // trailing semicolon adds no blank value.
    const Aspects aspects = Rules::draftUploadAspectValues(
        draftWithFields({{"features", "waterproof; Lightweight\nWATERPROOF;"}, {"sport", "golf"}, {"Notes", note}}),
        category, {});
    EXPECT_EQ(aspects, (Aspects{{"Features", {"waterproof", "Lightweight"}},
                                {"Sport", {"Golf"}},
                                // Unknown to the category: one value, never split.
                                {"Notes", {note}}}));
    // A value longer than eBay takes is refused, never cut.
    EXPECT_EQ(uploadRefusal([&] {
                  Rules::draftUploadAspectValues(draftWithFields({{"Notes", std::string(70, 'n')}}), category, {});
              }),
              "Item specific 'Notes' has 70 characters; eBay takes at most 65. Shorten it and save again.");
}

TEST(DraftUploadPackageSpecificsRulesTest, RefusedAspectValueListsTwelveAllowedValues)
{
    // Twenty values are well past the twelve the sentence lists, so the list must end in an
    // ellipsis.
    std::vector<std::string> twenty;
    for (int number = 1; number <= 20; ++number) twenty.push_back("Size " + std::to_string(number));
    const DraftCategoryEditMetadata category = Rules::makeDraftCategoryEditMetadata(
        {}, {}, {}, {aspect("Ring Size", twenty), aspect("Era", {})}, {});

    EXPECT_EQ(uploadRefusal([&] {
                  Rules::draftUploadAspectValues(draftWithFields({{"Ring Size", " Enormous "}}), category, {});
              }),
              "Value 'Enormous' is not allowed for field 'Ring Size' in this category. Allowed: Size 1, Size 2, "
              "Size 3, Size 4, Size 5, Size 6, Size 7, Size 8, Size 9, Size 10, Size 11, Size 12, ...");
    // Exactly twelve values is the edge: all of them fit, so the sentence must end with the last
    // value and no ellipsis.
    std::vector<std::string> twelve(twenty.begin(), twenty.begin() + 12);
    const DraftCategoryEditMetadata twelveAllowed = Rules::makeDraftCategoryEditMetadata(
        {}, {}, {}, {aspect("Ring Size", twelve)}, {});
    EXPECT_TRUE(text::endsWith(
        uploadRefusal([&] {
            Rules::draftUploadAspectValues(draftWithFields({{"Ring Size", "Enormous"}}), twelveAllowed, {});
        }),
        "Size 11, Size 12"));
}

TEST(DraftUploadPackageSpecificsRulesTest, SkuIsTrimmedAndRefusedPastFiftyNeverCut)
{
    ListingEditorSnapshot draft;
    // The blanks around the text are not counted: 63 characters are stored, and the sentence
    // reports 60.
    draft.sku = "  " + std::string(60, 'S') + " ";
    EXPECT_EQ(uploadRefusal([&] { Rules::resolvedDraftUploadSKU(draft); }),
              "Custom label (SKU) has 60 characters; eBay takes at most 50. Shorten it and save again.");
    // Fifty characters after trimming is still accepted, so the limit is inclusive. A blank SKU
    // resolves to empty text and is not refused.
    draft.sku = "  " + std::string(50, 'S') + " ";
    EXPECT_EQ(Rules::resolvedDraftUploadSKU(draft), std::string(50, 'S'));
    draft.sku = "     ";
    EXPECT_EQ(Rules::resolvedDraftUploadSKU(draft), "");
}

TEST(DraftUploadPackageSpecificsRulesTest, OnlyAPlainStoredNameIsAPhotoFile)
{
    const std::filesystem::path folder = "/data/draft-images";
    const auto image = [](const std::string& storedName) { return SavedDraftImage(Uuid(), "photo.jpg", storedName); };
    EXPECT_EQ(Rules::draftImagePath(folder, image("A1B2.jpg")), folder / "A1B2.jpg");
    // Joining would leave the folder for several of these: std::filesystem lets an absolute right
    // side replace the left, and ".." climbs out. An empty name would yield the folder itself. The
    // backslash is refused too, though on POSIX it is an ordinary character in a name.
    for (const char* refused : {"../../.ssh/id_rsa", "/etc/passwd", "sub/photo.jpg", "..\\x.jpg", "", ".."}) {
        EXPECT_EQ(Rules::draftImagePath(folder, image(refused)), std::nullopt) << refused;
    }
}

} // namespace
} // namespace quendral
