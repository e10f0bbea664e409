/*
 * Pins three text rules used around a run: which category a fixed-category run takes, how two
 * warnings join into one, and how a log time is written. The first two tests pass all their input
 * as arguments and compare the results. The last one switches the current locale and sets en_US
 * again before it ends.
 */
#include "QuendralWorkflowCore/RunLifecycle/RunWiringUtilities.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Locale.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionBootstrapCoordinator.h"

namespace quendral {
namespace {

namespace Utilities = RunWiringUtilities;

RunSessionConfiguration preferring(std::string id, std::string path)
{
    RunSessionConfiguration configuration;
    configuration.preferredCategoryID = std::move(id);
    configuration.preferredCategoryPath = std::move(path);
    return configuration;
}

TEST(RunWiringUtilitiesTest, FixedRunCategoryPrefersTheListedCategory)
{
    // Two entries share the path "Collectibles > Lamps", so a match by path has to settle on the
    // first one, AB12, and not 99.
    const std::vector<EbayCategoryOption> available = {
        {"261068", "Toys & Hobbies > LEGO > Sets"}, {"AB12", "Collectibles > Lamps"}, {"99", "Collectibles > Lamps"}};
    struct Case {
        std::string id;
        std::string path;
        std::optional<EbayCategoryOption> expected;
    };
    // Blank means empty after trimming. An id matches whatever its case, and the listed spelling
    // and path then replace the configured ones. An unlisted id such as 777 gives way to a listed
    // path; with no match at all, the trimmed configured pair is used as it is.
    const Case cases[] = {
        {" \n", "  ", std::nullopt},
        {"ab12", "Configured > Path", EbayCategoryOption{"AB12", "Collectibles > Lamps"}},
        {"", " collectibles > LAMPS ", EbayCategoryOption{"AB12", "Collectibles > Lamps"}},
        {"777", "", EbayCategoryOption{"777", ""}},
        {"777", "Collectibles > Lamps", EbayCategoryOption{"AB12", "Collectibles > Lamps"}},
        {" 555 ", " Made Up > Path ", EbayCategoryOption{"555", "Made Up > Path"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utilities::resolvedFixedRunCategoryOption(preferring(c.id, c.path), available), c.expected)
            << c.id << "|" << c.path;
    }
    EXPECT_EQ(Utilities::resolvedFixedRunCategoryOption(preferring("", ""), {}), std::nullopt);
}

TEST(RunWiringUtilitiesTest, WarningsAddUpOncePerLine)
{
    EXPECT_EQ(Utilities::mergedWarning(std::nullopt, " Stale tree. "), "Stale tree.");
    EXPECT_EQ(Utilities::mergedWarning(std::string(), "Stale tree."), "Stale tree.");
    EXPECT_EQ(Utilities::mergedWarning(std::nullopt, " \n "), std::nullopt);
    // With nothing to add, the first argument comes back unchanged: an empty string stays an empty
    // string and does not turn into nullopt.
    EXPECT_EQ(Utilities::mergedWarning(std::string(), ""), std::string());
    // The text already holds the new warning in the middle of a line, so containment is enough to
    // drop it.
    EXPECT_EQ(Utilities::mergedWarning("Stale tree. No policies.", "No policies."), "Stale tree. No policies.");
    EXPECT_EQ(Utilities::mergedWarning("Stale tree.", "No policies."), "Stale tree.\nNo policies.");
}

TEST(RunWiringUtilitiesTest, LogTimeKeepsGregorianDigitsWhateverTheRegion)
{
    const Date moment = date::fromUnixSeconds(1'773'479'702); // 2026-03-14 09:15:02 UTC
    // Taken before the loop changes the region, so each later result is compared with the text of
    // the starting locale.
    const std::string expected = RunSessionBootstrapCoordinator::formatLogDate(moment);
    EXPECT_EQ(date::format(moment, "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC"), "2026-03-14 09:15:02");
    // Formatting that followed these regions could change the digits or the year; the Buddhist
    // calendar, for one, counts 2026 as 2569.
    for (const char* region : {"ar_EG", "th_TH@calendar=buddhist", "fa_IR@calendar=persian"}) {
        locale::setCurrentLocale(region);
        EXPECT_EQ(RunSessionBootstrapCoordinator::formatLogDate(moment), expected) << region;
    }
    locale::setCurrentLocale("en_US");
    // The pinned test zone is New York: four hours behind on that day.
    EXPECT_EQ(expected, "2026-03-14 05:15:02 GMT-04:00");
}

} // namespace
} // namespace quendral
