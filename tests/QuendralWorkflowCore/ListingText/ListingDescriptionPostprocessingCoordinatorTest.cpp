#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Description = ListingDescriptionPostprocessingCoordinator;
using Sentences = std::vector<std::string>;

std::string words(int count, const std::string& word)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += (i == 0 ? "" : " ") + word;
    return out;
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, PipelineAlwaysEndsWithTheClosingSentenceOnce)
{
    struct Case {
        const char* description;
        const char* condition;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "Review the item carefully before listing. See pictures for exact condition."},
        {"", " Used ", "Condition is Used. See pictures for exact condition."},
        {"Blue mug. see pictures for exact condition", "", "Blue mug. See pictures for exact condition."},
        {"Blue mug. See pictures for exact condition.\r\n", "", "Blue mug. See pictures for exact condition."},
        {"Works with the lid!", "", "Works with the lid! See pictures for exact condition."},
        {"The label reads \u201CRare.\u201D", "",
         "The label reads \u201CRare.\u201D See pictures for exact condition."},
        {"Blue mug", "", "Blue mug. See pictures for exact condition."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Description::normalizedDescription(c.description, c.condition, "", ""), c.expected) << c.description;
    }
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, PipelineRewritesClaimsTheEvidenceDoesNotBack)
{
    const std::string description =
        "<p>This is a vintage robot figure.</p> Visible scuffs on the arm from handling. Tested and fully "
        "functional. No stains. Includes the original box. It is a great addition to any collection. Machine wash "
        "cold. This toy is brand new with tags.";
    EXPECT_EQ(Description::normalizedDescription(description, "Pre-owned - Good", "", ""),
              "Vintage robot figure. There are scuffs on the arm. This item is Pre-owned - Good. See pictures for "
              "exact condition.");
    // The seller's notes back the function claim and the box.
    EXPECT_EQ(Description::normalizedDescription("Tested and fully functional. Includes the original box.", "",
                                                 "Tested, fully functional, original box", ""),
              "Tested and fully functional. Includes the original box. See pictures for exact condition.");
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, InstructionsChooseTheLength)
{
    const std::string first = "Alpha " + words(48, "alpha") + " end.";
    const std::string second = "Beta " + words(48, "beta") + " end.";
    const std::string text = first + " " + second + " Gamma " + words(28, "gamma") + " end.";
    const std::string closing = " See pictures for exact condition.";
    // "use standard detail" (90 words) is tested before "keep it concise" (55).
    EXPECT_EQ(Description::normalizedDescription(text, "", "", "Keep it concise and use standard detail."),
              first + closing);
    EXPECT_EQ(Description::normalizedDescription(text, "", "", "Keep it concise."), first + closing);
    EXPECT_EQ(Description::normalizedDescription("Long " + words(99, "long") + ".", "", "", "Keep it concise."),
              "Long " + words(54, "long") + "." + closing);
    EXPECT_EQ(Description::normalizedDescription(text, "", "", "No length asked for."), text + closing);
    // Detailed coverage limits to 120 words and lays the text out in paragraphs.
    EXPECT_EQ(Description::normalizedDescription(text, "", "", "Write two or three short paragraphs"),
              first + "\n\n" + second + closing);
    EXPECT_EQ(Description::normalizedDescription("Blue mug. Holds 12 ounces. Light wear.", "", "",
                                                 "Give a detailed description, keep it concise"),
              "Blue mug.\n\nLight wear.\n\nHolds 12 ounces." + closing);
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, ConditionValueIsInsertedLiterally)
{
    // "$1" and "\" in a condition are text, not group references.
    EXPECT_EQ(Description::reconcilingConditionLanguage("Shown in very good condition.", "Grade $1 \\0 A"),
              "Shown in Grade $1 \\0 A condition.");
    EXPECT_EQ(Description::normalizedDescription("Condition is used.", "Used $$ Lot", "", ""),
              "Condition is Used $$ Lot. See pictures for exact condition.");
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, ConditionEvidenceIsCleanedAndMaterialSentencesAppended)
{
    EXPECT_EQ(Description::normalizedConditionEvidence("No visible wear", ""), "");
    EXPECT_EQ(Description::normalizedConditionEvidence("Light scuffs on the toe, and other marks. And stains.", ""),
              "Light scuffs on the toe.");
    EXPECT_EQ(Description::normalizedConditionEvidence("Minor wear as shown in the photos. The disc surface is not "
                                                       "shown.",
                                                       ""),
              "Minor wear.");

    EXPECT_EQ(Description::appendingMaterialConditionEvidence(
                  "Light scratches on the case. See pictures for exact condition.",
                  "Light scratches on the case. Small dent on the corner."),
              "Light scratches on the case. Small dent on the corner.");
    // Nothing new: the description comes back as it was, closing sentence and all.
    EXPECT_EQ(Description::appendingMaterialConditionEvidence("Light wear on edges. See pictures for exact condition.",
                                                              "Wear on the edges. Nice colour."),
              "Light wear on edges. See pictures for exact condition.");
    // Stems are word beginnings: "worn" is not "wear".
    EXPECT_EQ(Description::appendingMaterialConditionEvidence("Worn edges.", "Wear on the edges."),
              "Worn edges. Wear on the edges.");
    EXPECT_EQ(Description::appendingMaterialConditionEvidence("", "Small chip."), "Small chip.");
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, SharedTextOperations)
{
    EXPECT_EQ(Description::sentences("Made in U. S. A. Factory sealed."),
              (Sentences{"Made in U. S. A.", "Factory sealed."}));
    EXPECT_EQ(Description::sentences("One.\n\nTwo!\nThree?  "), (Sentences{"One.", "Two!", "Three?"}));
    EXPECT_EQ(Description::sentences("He said \"Stop.\" Then left."), (Sentences{"He said \"Stop.\" Then left."}));
    EXPECT_TRUE(Description::sentences(" .. ").size() == 1);
    EXPECT_EQ(Description::normalizedWhitespace("Works great!! Ships fast ."), "Works great. Ships fast.");
    EXPECT_EQ(Description::normalizedWhitespace("Said \"yes.\" . Then"), "Said \"yes.\" Then");
    EXPECT_EQ(Description::normalizedComparableText("  "), "");
    EXPECT_EQ(Description::normalizedComparableText("Don't bleach!"), "don t bleach");
    constexpr std::array<std::string_view, 1> box = {"Box"};
    EXPECT_FALSE(Description::containsAnyPhrase("boxed set", box));
    EXPECT_TRUE(Description::containsAnyPhrase("in box", box));
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, ClaimSanitisers)
{
    EXPECT_EQ(Description::sanitizingUnsupportedAbsenceClaims(
                  "Comes with no retail box. No accessories included. Great shape.", ""),
              "Sold loose. Great shape.");
    EXPECT_EQ(Description::sanitizingUnsupportedAbsenceClaims("No accessories included.  Great shape.", "no box"),
              "No accessories included.  Great shape.");

    EXPECT_EQ(Description::sanitizingUnsupportedNegativeConditionAssurances("Gently used with no stains or holes.", ""),
              "Gently used.");
    EXPECT_EQ(Description::sanitizingUnsupportedNegativeConditionAssurances("No stains. Blue.", ""), "Blue.");
    EXPECT_EQ(Description::sanitizingUnsupportedNegativeConditionAssurances("Gently used with no stains or holes. No "
                                                                            "stains.",
                                                                            "No stains, no holes"),
              "Gently used with no stains or holes. No stains.");

    EXPECT_EQ(Description::removingOrphanedConditionFragments(
                  "And stains. But no tears. And the box has minor scratches on the lid near the corner."),
              "And the box has minor scratches on the lid near the corner.");

    EXPECT_EQ(
        Description::sanitizingUnsupportedCompletenessClaims(
            "Binding is tight, but the binding remains intact and all pages are present. No pages are missing.", ""),
        "Binding is tight.");
    EXPECT_EQ(Description::sanitizingUnsupportedGeneralCompletenessClaims("Complete costume outfit with mask.", ""),
              "costume with mask.");
    EXPECT_EQ(Description::sanitizingUnsupportedGeneralCompletenessClaims("Complete costume outfit with mask.",
                                                                          "Complete set"),
              "Complete costume outfit with mask.");
    EXPECT_EQ(Description::sanitizingUnsupportedGeneralCompletenessClaims("Complete costume outfit with mask.",
                                                                          "incomplete, missing gloves"),
              "costume with mask.");

    const std::string included = "Includes the original box and manual.";
    EXPECT_EQ(Description::sanitizingUnsupportedIncludedContentsClaims(included, "", "original box, manual"), included);
    EXPECT_EQ(Description::sanitizingUnsupportedIncludedContentsClaims(included, "manual", "original"), "");
    EXPECT_EQ(Description::sanitizingUnsupportedIncludedContentsClaims(included + " Includes both.", "original box",
                                                                       "manual"),
              included);

    EXPECT_EQ(
        Description::restoringSupportedIncludedAccessories("Red jacket.", "comes with matching hat and remote control"),
        "Red jacket. Includes the remote control and hat.");
    EXPECT_EQ(Description::restoringSupportedIncludedAccessories("", "charger, manual and case included"),
              " Includes the charger, manual, and case.");
    EXPECT_EQ(Description::restoringSupportedIncludedAccessories("Red jacket.", "hat not shown"), "Red jacket.");
    EXPECT_TRUE(Description::evidenceExplicitlyIncludesAccessory("c++ cable", "supplied with c++ cable"));
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, ConditionReconciliationAndPhotoNarration)
{
    EXPECT_EQ(Description::reconcilingConditionLanguage("This toy is brand new with tags.", "Pre-owned - Good"),
              "This item is Pre-owned - Good.");
    EXPECT_EQ(Description::reconcilingConditionLanguage("Shown in very good condition.", "Pre-owned - Good"),
              "Shown in Pre-owned - Good condition.");
    for (const char* kept : {"New with tags", "Open box"}) {
        EXPECT_EQ(Description::reconcilingConditionLanguage("Item is brand new.", kept), "Item is brand new.");
    }
    EXPECT_EQ(Description::reconcilingConditionLanguage("Item is brand new. Fits well.", ""), ". Fits well.");
    EXPECT_EQ(Description::removingDuplicateSentences(". Fits well."), "Fits well.");

    EXPECT_EQ(Description::replacingPhotoObserverLanguage("Light wear as shown in the photos."), "Light wear .");
    EXPECT_EQ(Description::replacingPhotoObserverLanguage("No retail box is visible."), "Sold loose.");
    EXPECT_EQ(Description::replacingPhotoObserverLanguage("Visible scuffs on the toe. Visible marks."),
              "There are scuffs on the toe. There are marks.");
    EXPECT_EQ(Description::removingAbsentMediaEvidenceNarration(
                  "Disc has light marks; the playing surface is not clearly shown. Playing surface not shown."),
              "Disc has light marks.");
    EXPECT_EQ(Description::removingUnsupportedWearCauses("Handling wear from normal use."), "wear.");
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, StructurePasses)
{
    EXPECT_EQ(Description::normalizingMarkup("Great jacket<br/>Size M<p class=x>Fits true</p>"),
              "Great jacket\nSize MFits true\n\n");
    EXPECT_EQ(Description::normalizingMarkup("Salt &AMP; pepper&nbsp;set &quot;A&quot;"), "Salt & pepper set \"A\"");
    EXPECT_EQ(Description::normalizingSellerVoiceOpening("this is a vintage lamp."), "Vintage lamp.");
    EXPECT_EQ(Description::normalizingSellerVoiceOpening("small lamp."), "Small lamp.");
    EXPECT_EQ(Description::normalizingSizeLanguage("Tagged size M, tag  size 10."), "size M, size 10.");
    EXPECT_EQ(Description::normalizingConditionSentenceBoundaries(
                  "Blue ceramic mug with floral print The glaze is intact Used condition"),
              "Blue ceramic mug with floral print. The glaze is intact. Used condition");

    EXPECT_EQ(Description::repairingEvidenceBackedTitleBreaks("Songs from. The hit musical",
                                                              "Songs From The Hit Musical Soundtrack"),
              "Songs From The Hit musical");
    const char* grand = "the grand hotel story";
    EXPECT_EQ(Description::repairingEvidenceBackedTitleBreaks("The Grand. Hotel Story", grand),
              "The Grand Hotel Story");
    EXPECT_EQ(Description::repairingEvidenceBackedTitleBreaks("The Grand. Hotel Story edition", grand),
              "The Grand. Hotel Story edition");
    EXPECT_EQ(Description::repairingEvidenceBackedTitleBreaks("The Grand. hotel story", grand),
              "The Grand. hotel story");
    EXPECT_EQ(Description::repairingEvidenceBackedTitleBreaks("Grand. Hotel Story", "grand hotel story"),
              "Grand. Hotel Story");
    // Up to three words from each side count, however long the words or the text before them.
    EXPECT_EQ(Description::repairingEvidenceBackedTitleBreaks(words(40, "Lorem") + " The Grand. Hotel Story", grand),
              words(40, "Lorem") + " The Grand. Hotel Story");
    const std::string longWord(100, 'a');
    EXPECT_EQ(Description::repairingEvidenceBackedTitleBreaks("Lorem Ipsum " + longWord + " Grand. Hotel Story",
                                                              "ipsum " + longWord + " grand hotel story"),
              "Lorem Ipsum " + longWord + " Grand Hotel Story");

    EXPECT_EQ(Description::removingSalesBoilerplate("Blue vase, making it a perfect gift for mom. Must have! Tall."),
              "Blue vase. Tall.");
    EXPECT_EQ(Description::removingTranscribedNonListingCopy("Machine wash cold. Track listing on the back. Red.", ""),
              "Red.");
    EXPECT_EQ(Description::removingTranscribedNonListingCopy("Machine wash cold. Red.", "machine wash only"),
              "Machine wash cold. Red.");
    EXPECT_EQ(Description::removingRedundantConditionLanguage("It is pre-owned in Pre-owned - Good condition"),
              "It is in Pre-owned - Good condition");
    EXPECT_EQ(Description::removingRedundantLooseLanguage("Sold loose. Loose disc shows light scratches."),
              "Sold loose. Disc shows light scratches.");
    EXPECT_EQ(Description::removingRedundantLooseLanguage("Loose disc. Sold loose."), "Loose disc. Sold loose.");
    EXPECT_EQ(Description::removingDuplicateSentences("Great shape. great shape! ..."), "Great shape.");
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, WordLimitAndParagraphs)
{
    const std::string s50 = words(49, "a") + " b.";
    const std::string s30 = words(29, "c") + " d.";
    EXPECT_EQ(Description::limitingToWordCount(s50 + " " + s50 + " " + s30, 90), s50);
    EXPECT_EQ(Description::limitingToWordCount(words(100, "x") + ".", 55), words(55, "x"));
    EXPECT_EQ(Description::limitingToWordCount("", 55), "");

    EXPECT_EQ(Description::detailedParagraphs("Vintage glass mixing bowl in turquoise. Measures 8 inches across. "
                                              "Light wear on the rim. Used condition."),
              "Vintage glass mixing bowl in turquoise.\n\nLight wear on the rim. Used condition.\n\nMeasures 8 "
              "inches across.");
    EXPECT_EQ(Description::detailedParagraphs("Blue mug. Light wear. Small chip."),
              "Blue mug.\n\nLight wear.\n\nSmall chip.");
    EXPECT_EQ(Description::detailedParagraphs("Blue mug. Holds 12 ounces. Dishwasher safe."),
              "Blue mug.\n\nHolds 12 ounces.\n\nDishwasher safe.");
    EXPECT_EQ(Description::detailedParagraphs("Blue mug."), "Blue mug.");
    EXPECT_FALSE(Description::isConditionSentence("Scratches on the lid."));
    EXPECT_TRUE(Description::isConditionSentence("A scratch on the lid."));
}

TEST(ListingDescriptionPostprocessingCoordinatorTest, RemovedClausesLeaveNoStrayPunctuation)
{
    // A narration cut out of a sentence took the words but not the comma or
    // semicolon before them.
    EXPECT_EQ(Description::normalizedDescription(
                  "The disc has light marks, but the playing surface is not shown. Case is intact.", "", "", ""),
              "The disc has light marks. Case is intact. See pictures for exact condition.");
    EXPECT_EQ(Description::normalizedDescription("Light scuffs; but the playing surface is not shown. Plays fine.", "",
                                                 "plays fine", ""),
              "Light scuffs. Plays fine. See pictures for exact condition.");
    EXPECT_EQ(Description::normalizedConditionEvidence("Light marks, but the disc surface is not shown."),
              "Light marks.");

    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"marks,. Case", "marks. Case"},
        {"marks , ;. Case", "marks. Case"},
        {"Scuffs:!", "Scuffs!"},
        {"Near mint,", "Near mint"},
        {"Near mint ; ", "Near mint"},
        // Punctuation that carries on into more words stays.
        {"Includes: cable, charger; manual.", "Includes: cable, charger; manual."},
        {"Screen ratio 16:9. Tracks 1, 2, 3.", "Screen ratio 16:9. Tracks 1, 2, 3."},
        {"Dated 10:30, 1 Jan.", "Dated 10:30, 1 Jan."},
        {"e.g., the lid.", "e.g., the lid."},
        {"No comma here.", "No comma here."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Description::removingStrandedClausePunctuation(c.text), c.expected) << c.text;
    }
}

} // namespace
} // namespace quendral
