#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace S = EbayCategoryHierarchyStorageCoordinator;
using test_support::ScratchFolder;

const Date syncTime = *date::parseIso8601("2025-03-01T14:05:09Z");

EbayCategoryHierarchySnapshot storageSnapshot()
{
    return {"EBAY_US", "0", "130", {{"20081", "Antiques \\ Maps"}, {"9355", "Cell Phones \\ Smartphones"}}};
}

void writeLeafText(const std::filesystem::path& file, std::string_view content)
{
    files::writeAtomically(file, content);
}

void setModified(const std::filesystem::path& file, Date when)
{
    std::filesystem::last_write_time(
        file,
        std::chrono::file_clock::from_sys(std::chrono::time_point_cast<std::chrono::system_clock::duration>(when)));
}

TEST(EbayCategoryHierarchyStorageCoordinatorTest, TheRenderedFileReadsBackAndKeepsOneLeafPerLine)
{
    EXPECT_EQ(S::makeHierarchyText(storageSnapshot(), syncTime),
              "# eBay Leaf Category Paths\n# marketplace_id: EBAY_US\n# category_tree_id: 0\n"
              "# category_tree_version: 130\n# synced_at: 2025-03-01T14:05:09Z\n"
              "# format: category_id<TAB>Category 1 \\ Category 2 \\ Category N\n\n"
              "20081\tAntiques \\ Maps\n9355\tCell Phones \\ Smartphones");
    const std::string empty = S::makeHierarchyText({"EBAY_US", "0", "130", {}}, syncTime);
    EXPECT_TRUE(empty.ends_with("Category N\n")) << "six header lines and the empty seventh";
    EXPECT_TRUE(S::parseStoredCategories(empty).empty());

    // A leaf is written only in a form that reads back as itself: a line
    // break or tab would split it, move its path into the id or merge it
    // with the leaf whose path has a space there; blanks at the ends would go.
    auto hostile = storageSnapshot();
    hostile.leafCategories = {{"1", "Toys \\ Line\nBreak"},
                              {"2", "Toys \\ Tab\tHere"},
                              {"3\r", "Art \\ Para\u2029graph"},
                              {"4", "Toys \\ Tab Here"},
                              {" 5", "Padded"},
                              {"6", "Padded \\ Path "},
                              {"7", ""},
                              {"#8", "Hash \\ Id"},
                              {"", "#Hash \\ Path Without Id"},
                              {"9", "# Hash \\ Path"}};
    const auto read = S::parseStoredCategories(S::makeHierarchyText(hostile, syncTime));
    EXPECT_EQ(read, (std::vector<EbayCategoryOption>{{"9", "# Hash \\ Path"},
                                                     {"", "#Hash \\ Path Without Id"},
                                                     {"#8", "Hash \\ Id"},
                                                     {"4", "Toys \\ Tab Here"}}));
}

TEST(EbayCategoryHierarchyStorageCoordinatorTest, LinesAreReadLeniently)
{
    const std::string content = "# header\r\n\r\n#12\tHidden \\ Path\n"
                                "  20081 \t Antiques \\ Maps \t More \n"
                                "12345\n"
                                "777\t\n"
                                "\tPath Only \\ Then Id\n"
                                "55\tPath Only \\ Then Id\n"
                                "66\tKept \\ Id\n"
                                "Kept \\ Id\n";
    // Comments stand only in the header block: past it, "#" starts a leaf.
    EXPECT_EQ(S::parseStoredCategories(content), (std::vector<EbayCategoryOption>{{"", "12345"},
                                                                                  {"", "777"},
                                                                                  {"20081", "Antiques \\ Maps \t More"},
                                                                                  {"#12", "Hidden \\ Path"},
                                                                                  {"66", "Kept \\ Id"},
                                                                                  {"55", "Path Only \\ Then Id"}}));
    EXPECT_EQ(S::parseStoredCategoryLine("#1\tA"), (EbayCategoryOption{"#1", "A"}));
    EXPECT_EQ(S::parseStoredCategoryLine("   "), std::nullopt);
    EXPECT_EQ(S::parseStoredCategories("# header\n# category_tree_id: 3\n\n# not a comment\n"),
              (std::vector<EbayCategoryOption>{{"", "# not a comment"}}));
    EXPECT_EQ(S::headerCategoryTreeID("# header\n\n# category_tree_id: 3\n"), "");
}

TEST(EbayCategoryHierarchyStorageCoordinatorTest, StoredTreeIdAndCategoriesComeFromBothFiles)
{
    ScratchFolder folder;
    const auto leaves = folder / "ebay-us-category-paths.txt";
    const auto sidecar = folder / "ebay-us-category-paths.meta.json";
    EXPECT_EQ(S::loadStoredCategoryTreeID(leaves, sidecar), "");
    EXPECT_TRUE(S::loadStoredCategories(leaves).empty());

    writeLeafText(leaves, "# eBay Leaf Category Paths\n# CATEGORY_TREE_ID:   \n# Category_Tree_ID: 3\n\n1\tA");
    S::saveMetadata({"EBAY_US", " ", "1", syncTime, 1}, sidecar);
    EXPECT_EQ(S::loadStoredCategoryTreeID(leaves, sidecar), "3");
    S::saveMetadata({"EBAY_US", " 0 ", "1", syncTime, 1}, sidecar);
    EXPECT_EQ(S::loadStoredCategoryTreeID(leaves, sidecar), "0");

    const std::string written = files::readTextFile(sidecar);
    EXPECT_TRUE(written.starts_with("{\n  \"categoryTreeID\": \" 0 \",\n  \"categoryTreeVersion\": \"1\",\n"
                                    "  \"leafCategoryCount\": 1,\n  \"marketplaceID\": \"EBAY_US\",\n"
                                    "  \"syncedAt\": \"2025-03-01T14:05:09Z\"\n}"))
        << written;
    writeLeafText(
        sidecar,
        R"({"categoryTreeID":"0","categoryTreeVersion":"1","leafCategoryCount":1,"marketplaceID":"EBAY_US","syncedAt":"2025-03-01T14:05:09.5Z"})");
    EXPECT_EQ(S::loadMetadata(sidecar), std::nullopt) << "only whole seconds are this file's form";

    S::saveHierarchy(storageSnapshot(), syncTime + std::chrono::milliseconds(400), {leaves, sidecar});
    EXPECT_EQ(S::loadStoredCategories(leaves), storageSnapshot().leafCategories);
    EXPECT_EQ(S::loadMetadata(sidecar), (S::Metadata{"EBAY_US", "0", "130", syncTime, 2}));
    EXPECT_EQ(S::resolveCategoryOption({"  9355 ", "whatever"}, leaves),
              (EbayCategoryOption{"9355", "Cell Phones \\ Smartphones"}));
    EXPECT_EQ(S::resolveCategoryOption({"1", " antiques \\ MAPS "}, leaves),
              (EbayCategoryOption{"20081", "Antiques \\ Maps"}));
    EXPECT_EQ(S::resolveCategoryOption({" 42 ", "  "}, leaves), (EbayCategoryOption{"42", ""}));
    EXPECT_EQ(S::resolveCategoryOption({"", " Unknown "}, leaves), (EbayCategoryOption{"", "Unknown"}));
}

TEST(EbayCategoryHierarchyStorageCoordinatorTest, TheRefreshRuleFollowsTheLaterOfSyncAndFileDates)
{
    ScratchFolder folder;
    const std::string zone = "UTC";
    const Date today = *date::parseIso8601("2026-05-10T12:00:00Z");
    const Date yesterday = *date::parseIso8601("2026-05-09T12:00:00Z");
    S::RefreshRequest request{today, folder / "leaves.txt", folder / "leaves.meta.json", zone,
                              [](Date when) { return "<" + date::iso8601(when) + ">"; }};
    using D = S::RefreshDecision;
    EXPECT_EQ(S::refreshDecision(request), (D{true, "missing local category file"}));
    writeLeafText(request.categoryFile, "# only a header\n\n12345\n");
    EXPECT_EQ(S::refreshDecision(request), (D{true, "local category file missing category IDs"}));

    writeLeafText(request.categoryFile, S::makeHierarchyText(storageSnapshot(), yesterday));
    setModified(request.categoryFile, today);
    EXPECT_EQ(S::refreshDecision(request), (D{false, "already updated today (file timestamp)"}));
    setModified(request.categoryFile, yesterday);
    EXPECT_EQ(S::refreshDecision(request), (D{true, "file timestamp <2026-05-09T12:00:00Z>"}));

    S::saveMetadata({"EBAY_US", "0", "130", yesterday, 2}, request.metadataFile);
    setModified(request.categoryFile, today);
    EXPECT_EQ(S::refreshDecision(request), (D{false, "already updated today"}));
    S::saveMetadata({"EBAY_US", "0", "130", today, 2}, request.metadataFile);
    setModified(request.categoryFile, yesterday);
    EXPECT_EQ(S::refreshDecision(request), (D{false, "already updated today"}));
    S::saveMetadata({"EBAY_US", "0", "130", yesterday - std::chrono::hours(24), 2}, request.metadataFile);
    EXPECT_EQ(S::refreshDecision(request), (D{true, "last updated <2026-05-09T12:00:00Z>"}));

    // A sidecar without its count does not decode, so the file date alone decides.
    writeLeafText(
        request.metadataFile,
        R"({"categoryTreeID":"0","categoryTreeVersion":"1","marketplaceID":"EBAY_US","syncedAt":"2026-05-10T01:00:00Z"})");
    EXPECT_EQ(S::refreshDecision(request), (D{true, "file timestamp <2026-05-09T12:00:00Z>"}));
}

TEST(EbayLeafCategoryFileTest, ReloadsOnlyWhenTheFileChanges)
{
    ScratchFolder folder;
    const auto path = folder / "ebay-us-category-paths.txt";
    const EbayLeafCategoryFile leaves(path);
    EXPECT_TRUE(leaves.categories()->empty());
    EXPECT_EQ(leaves.categoryWithID("9355"), std::nullopt);

    writeLeafText(path, S::makeHierarchyText(storageSnapshot(), syncTime));
    EXPECT_EQ(leaves.categories()->size(), 2U);
    EXPECT_EQ(leaves.contents()->headerCategoryTreeID, "0");
    EXPECT_TRUE(leaves.contents()->containsCategoryIDs);
    EXPECT_EQ(leaves.categoryWithID(" 9355 ")->categoryPath, "Cell Phones \\ Smartphones");
    EXPECT_EQ(leaves.categoryWithPath("ANTIQUES \\ maps")->categoryID, "20081");
    EXPECT_EQ(leaves.resolveCategoryOption({"nope", "antiques \\ maps"}),
              (EbayCategoryOption{"20081", "Antiques \\ Maps"}));
    EXPECT_EQ(leaves.loadCount(), 1) << "every question above was answered from one reading";

    // A rewrite of a different size, then one of the same size with a new time, are both seen.
    auto snapshot = storageSnapshot();
    snapshot.leafCategories.push_back({"1", "Art \\ Prints"});
    writeLeafText(path, S::makeHierarchyText(snapshot, syncTime));
    EXPECT_EQ(leaves.categories()->size(), 3U);
    snapshot.leafCategories.back() = {"2", "Art \\ Prints"};
    writeLeafText(path, S::makeHierarchyText(snapshot, syncTime));
    setModified(path, syncTime + std::chrono::hours(1));
    EXPECT_EQ(leaves.categoryWithPath("Art \\ Prints")->categoryID, "2");
    EXPECT_EQ(leaves.loadCount(), 3);

    // Ids need not be unique: the first stored entry with the id answers.
    writeLeafText(path, "7\tB \\ Second\n7\tA \\ First\n");
    EXPECT_EQ(leaves.categoryWithID("7")->categoryPath, "A \\ First");

    std::filesystem::remove(path);
    EXPECT_TRUE(leaves.categories()->empty());
}

TEST(EbayLeafCategoryFileTest, ManyThreadsShareOneHandleWhileTheFileIsReplaced)
{
    ScratchFolder folder;
    const auto path = folder / "leaves.txt";
    auto small = storageSnapshot();
    auto large = storageSnapshot();
    for (int i = 0; i < 200; ++i)
        large.leafCategories.push_back({std::to_string(1000 + i), "Bulk \\ " + std::to_string(i)});
    writeLeafText(path, S::makeHierarchyText(small, syncTime));

    const EbayLeafCategoryFile leaves(path);
    std::atomic<bool> wrong{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                const auto contents = leaves.contents();
                const auto size = contents->categories.size();
                if (size != 2 && size != 202) wrong = true;
                if (!leaves.categoryWithID("9355")) wrong = true;
            }
        });
    }
    for (int i = 0; i < 20; ++i) writeLeafText(path, S::makeHierarchyText(i % 2 ? small : large, syncTime));
    for (auto& reader : readers) reader.join();
    EXPECT_FALSE(wrong) << "a reader saw a half-read or mixed list";
}

} // namespace
} // namespace quendral
