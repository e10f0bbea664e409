#include "QuendralWorkflowCore/EvidenceChecks/EbayListingTextQualityCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/MarketData/EbayComparableSearchTermCoordinator.h"

namespace quendral {
namespace {

namespace TextQuality = EbayListingTextQualityCoordinator;
using TextQuality::descriptionRejectionReason;

constexpr const char* ending = "See pictures for exact condition.";
constexpr const char* titleReason =
    "title rejected because it lost identity, was too sparse, or exceeded the character limit";
constexpr const char* searchReason = "search term rejected because it was generic or lost identifying details";
constexpr const char* catalogReason = "catalog search term rejected because it was generic or lost identifying details";

TextQuality::Request bellRequest()
{
    return {
        .proposed = {.title = "Acme Brass Bell Model 12 Desk Bell",
                     .searchTerm = "acme brass bell model 12",
                     .catalogSearchTerm = " Acme Brass  Bell 12 ",
                     .description = "Solid brass bell.\n\nSee pictures for exact condition."},
        .itemName = "Acme Brass Bell Model 12",
        .currentTitle = "Acme  Brass Bell Model 12 - Yes",
        .currentSearchTerm = "acme brass bell 12",
        .currentCatalogSearchTerm = "Acme Bell 12",
        .currentDescription = "Old text.\nSee pictures for exact condition.",
    };
}

std::string normalizedTestQuery(std::string_view query, std::string_view itemName, std::string_view catalogSearchTerm)
{
    return EbayComparableSearchTermCoordinator::normalizedQuery(query, itemName, catalogSearchTerm);
}

TEST(EbayListingTextQualityCoordinatorTest, AcceptedProposalReplacesEveryText)
{
    const TextQuality::Request request = bellRequest();
    const TextQuality::Resolution expected{
        .title = "Acme Brass Bell Model 12 Desk Bell",
        .searchTerm = normalizedTestQuery("acme brass bell model 12", request.itemName, " Acme Brass  Bell 12 "),
        .catalogSearchTerm = "Acme Brass Bell 12",
        .description = "Solid brass bell. See pictures for exact condition.",
        .acceptedTitle = true,
        .acceptedSearchTerm = true,
        .acceptedCatalogSearchTerm = true,
        .acceptedDescription = true,
    };
    EXPECT_FALSE(expected.searchTerm.empty());
    EXPECT_EQ(TextQuality::resolve(request), expected);
}

TEST(EbayListingTextQualityCoordinatorTest, RejectedProposalKeepsTheCleanedCurrentTexts)
{
    TextQuality::Request request = bellRequest();
    request.proposed = {.title = "Brass Bell",
                        .searchTerm = "bell",
                        .catalogSearchTerm = "none",
                        .description = "Bell as shown. See pictures for exact condition."};
    const TextQuality::Resolution expected{
        .title = "Acme Brass Bell Model 12",
        .searchTerm = normalizedTestQuery("acme brass bell 12", request.itemName, "Acme Bell 12"),
        .catalogSearchTerm = "Acme Bell 12",
        .description = "Old text. See pictures for exact condition.",
        .rejectionReasons = {titleReason, searchReason, catalogReason,
                             "listing description rejected because it narrated photo evidence instead of stating "
                             "seller-supported facts directly"},
    };
    EXPECT_EQ(TextQuality::resolve(request), expected);
}

TEST(EbayListingTextQualityCoordinatorTest, TitlesMustKeepIdentityAndFit)
{
    struct Case {
        const char* itemName;
        std::string title;
        bool accepted;
    };
    const std::string eightyCharacters = "Acme Brass Bell Model 12 " + std::string(55, 'x');
    const Case cases[] = {
        {"Acme Brass Bell Model 12", "Acme Brass Bell Model 12 Desk Bell", true},
        {"Acme Brass Bell Model 12", "Acme Brass Bell Model Desk Bell", false},
        {"Acme Brass Bell Model 12", "Brass Bell Model 12", false},
        {"Acme Brass Bell Model 12", eightyCharacters, true},
        {"Acme Brass Bell Model 12", "Acme   Brass Bell Model 12 " + std::string(55, 'x'), true},
        {"Acme Brass Bell Model 12", eightyCharacters + "x", false},
        {"Acme Brass Bell Model 12", "Acme Brass Bell Model 12 (Desk", false},
        {"Acme Brass Bell Model 12", "Acme Brass Bell Model 12 \"Desk", false},
        {"Acme Brass Bell Model 12", "Acme Brass Bell Model 12 [Desk] {a} \"b\"", true},
        {"Acme Brass Bell Model 12", "Acme Brass Bell Model 12 - No", true},
        {"Set of 3 Widgets", "Widgets Set of 3 Blue", true},
        {"Set of 3 Widgets", "Set of 3 Blue", false},
        {"Set of 3 Widgets", "Widgets Set Blue", false},
        {"alpha bravo charlie delta echo foxtrot golf hotel india juliet",
         "alpha bravo charlie delta echo foxtrot golf", true},
        {"alpha bravo charlie delta echo foxtrot golf hotel india juliet", "alpha bravo charlie delta echo foxtrot",
         false},
        {"alpha bravo charlie delta echo foxtrot golf hotel", "alpha bravo charlie delta echo foxtrot golf", false},
        {"The Item", "Any Thing", true}, // a source with no meaningful words holds no identity to lose
        {"Acme Brass Bell", "N/A", false},
        {"The Item", "Not Applicable", false},
    };
    for (const Case& c : cases) {
        TextQuality::Request request = bellRequest();
        request.itemName = c.itemName;
        request.proposed.title = c.title;
        EXPECT_EQ(TextQuality::resolve(request).acceptedTitle, c.accepted) << c.itemName << " / " << c.title;
    }
}

TEST(EbayListingTextQualityCoordinatorTest, SearchTextsMustStaySpecific)
{
    struct Case {
        const char* searchTerm;
        const char* catalogSearchTerm;
        bool searchAccepted;
        bool catalogAccepted;
    };
    const Case cases[] = {
        {"acme brass bell 12", "Acme Bell 12", true, true},
        {"bell", "x300", false, true},
        {"brass bell", "X-300", false, false},
        {"acme bell 12 brass", "none", true, false},
        {"N/A", "N/A", false, false},
        {"acme brass bell", "Acme Brass Bell", false, false},
        {"", "", false, false},
    };
    for (const Case& c : cases) {
        TextQuality::Request request = bellRequest();
        request.proposed.searchTerm = c.searchTerm;
        request.proposed.catalogSearchTerm = c.catalogSearchTerm;
        const TextQuality::Resolution resolution = TextQuality::resolve(request);
        EXPECT_EQ(resolution.acceptedSearchTerm, c.searchAccepted) << c.searchTerm;
        EXPECT_EQ(resolution.acceptedCatalogSearchTerm, c.catalogAccepted) << c.catalogSearchTerm;
    }
}

TEST(EbayListingTextQualityCoordinatorTest, TrailingAnswerFragmentsAreCut)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Brass Bell Model 12 - Yes", "Brass Bell", "Brass Bell Model 12"},
        {"  Brass Bell\nModel 12 :  no.", "", "Brass Bell Model 12"},
        {"Brass Bell Model 12 - Yes", "Just Say Yes", "Brass Bell Model 12 - Yes"},
        {"Red Bell - No", "", "Red Bell - No"},
        {"Brass Bell Model 12 - Yesterday", "", "Brass Bell Model 12 - Yesterday"},
        {"Vintage Brass Bell No", "", "Vintage Brass Bell"},
        {"", "", ""},
    };
    for (const auto& [title, source, expected] : cases) {
        EXPECT_EQ(TextQuality::sanitizedTitle(title, source), expected) << title;
    }
}

TEST(EbayListingTextQualityCoordinatorTest, DescriptionReasons)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"  \n ", "it was empty"},
        {"Brass desk lamp with light wear.", "it did not use the required condition ending"},
        {"Brass desk lamp. See pictures for exact condition", "it did not use the required condition ending"},
        {"Brass desk lamp.\n\nLight wear.   See pictures for exact condition.", std::nullopt},
        {"Brass lamp with wear visible on the base. See pictures for exact condition.",
         "it narrated photo evidence instead of stating seller-supported facts directly"},
        {"Lamp as shown. See pictures for exact condition.",
         "it narrated photo evidence instead of stating seller-supported facts directly"},
        {"Lamp looks  to\nbe brass. See pictures for exact condition.",
         "it narrated photo evidence instead of stating seller-supported facts directly"},
        {"Photographer's lamp, invisible seam. See pictures for exact condition.", std::nullopt},
        {"See pictures for exact condition.", std::nullopt},
    };
    for (const auto& [description, reason] : cases) EXPECT_EQ(descriptionRejectionReason(description), reason);

    TextQuality::Request request = bellRequest();
    request.proposed.description = std::string("Brass bell.\n") + "See pictures for exact condition";
    const TextQuality::Resolution resolution = TextQuality::resolve(request);
    EXPECT_FALSE(resolution.acceptedDescription);
    EXPECT_EQ(
        resolution.rejectionReasons,
        std::vector<std::string>{"listing description rejected because it did not use the required condition ending"});
    EXPECT_EQ(resolution.description, std::string("Old text. ") + ending);
}

} // namespace
} // namespace quendral
