/*
 * Merges a seller's saved drafts with those saved before signing in and checks the drafts, their
 * version histories, the counts and the notice built from them. Drafts are matched by id: one
 * found on a single side is kept as it is, while one found on both yields a single draft whose
 * newer save is current. The other copy survives as a version unless its content is already there.
 * The helpers build copies that share an id, so that both situations can be staged.
 */
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceDraftsMerge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace quendral {
namespace {

using SellerWorkspaceDraftsMerge::mergedNotice;
using SellerWorkspaceDraftsMerge::mergedSavedDrafts;

const Date start = date::fromUnixSeconds(1'800'000'000);

// The id is random, so two calls give two unrelated drafts even with the same title. A test that
// wants one draft on both sides must copy the draft or its id.
SavedListingDraft draftTitled(const std::string& title, Date createdAt, Date savedAt)
{
    SavedListingDraft draft;
    draft.id = Uuid::random();
    draft.sourceRowID = Uuid::random();
    draft.sourceRunTypeName = "Draft Builder";
    draft.createdAt = createdAt;
    draft.lastSavedAt = savedAt;
    draft.identifiedItem = title;
    draft.editorSnapshot.title = title;
    return draft;
}

/// The same draft, retitled and saved at `savedAt`, its old title kept as a version.
SavedListingDraft retitled(SavedListingDraft draft, const std::string& title, Date savedAt)
{
    // This must run before the title changes, because it records the current snapshot under the
    // current save time. It dereferences lastSavedAt, so the draft has to have been saved before.
    appendSavedDraftVersion(draft, draft.editorSnapshot, draft.images, draft.legacyShippingDetails, *draft.lastSavedAt);
    draft.editorSnapshot.title = title;
    draft.lastSavedAt = savedAt;
    return draft;
}

std::vector<std::string> titles(const std::vector<SavedListingDraft>& drafts)
{
    std::vector<std::string> shown;
    for (const auto& draft : drafts) shown.push_back(draft.editorSnapshot.title);
    return shown;
}

// Titles come in the order the history holds them, so comparisons check the order of the versions
// too.
std::vector<std::string> versionTitles(const SavedListingDraft& draft)
{
    std::vector<std::string> shown;
    for (const auto& version : draft.versionHistory) shown.push_back(version.snapshot.decoded().title);
    return shown;
}

TEST(SellerWorkspaceDraftsMergeTest, KeepsEveryDraftOfBothSidesNewestFirst)
{
    const auto sellers = draftTitled("Seller's lamp", start, start);
    const auto pending = draftTitled("Pending clock", start + std::chrono::hours(1), start + std::chrono::hours(1));
    // The vase shares the lamp's save time but was created an hour earlier, and it is listed last.
    // The clock leads although it is passed in the second list.
    const auto older = draftTitled("Seller's vase", start - std::chrono::hours(1), start);
    const auto result = mergedSavedDrafts({sellers, older}, {pending});
    EXPECT_EQ(titles(result.drafts), (std::vector<std::string>{"Pending clock", "Seller's lamp", "Seller's vase"}));
    EXPECT_EQ(result.addedDrafts, 1u);
    EXPECT_EQ(result.draftsKeptWithOtherVersion, 0u);
    EXPECT_EQ(mergedNotice(result), "The drafts saved before signing in were merged with this seller's drafts.");
}

// One id on both sides: which copy is the draft, and what its versions hold.
TEST(SellerWorkspaceDraftsMergeTest, ADraftBothHoldKeepsTheNewerSaveAndTheOtherAsAVersion)
{
    // The cases copy this draft, so both sides carry the same id and the merge sees one draft.
    const auto base = draftTitled("Lamp", start, start);
    const auto later = start + std::chrono::minutes(5);
    struct Case {
        const char* name;
        SavedListingDraft sellers;
        SavedListingDraft pending;
        std::string title;
        std::vector<std::string> versions;
        std::size_t keptWithOtherVersion;
    };
    // When one side was edited further, its history already holds "Lamp", so the older copy adds
    // nothing and the count stays 0. When both were edited, the save at five minutes wins over the
    // one at four, and the loser is put after "Lamp" as a second version, counted as 1. On equal
    // times the seller's copy wins.
    const std::vector<Case> cases = {
        {"the same on both sides", base, base, "Lamp", {}, 0},
        {"the pending copy is newer", base, retitled(base, "Lamp, rewired", later), "Lamp, rewired", {"Lamp"}, 0},
        {"the seller's copy is newer",
         retitled(base, "Lamp, sold as pair", later),
         base,
         "Lamp, sold as pair",
         {"Lamp"},
         0},
        {"both changed it apart",
         retitled(base, "Lamp, sold as pair", later),
         retitled(base, "Lamp, rewired", later - std::chrono::minutes(1)),
         "Lamp, sold as pair",
         {"Lamp", "Lamp, rewired"},
         1},
        {"saved at the same moment: the seller's copy",
         retitled(base, "Seller's", later),
         retitled(base, "Pending", later),
         "Seller's",
         {"Lamp", "Pending"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = mergedSavedDrafts({c.sellers}, {c.pending});
        ASSERT_EQ(result.drafts.size(), 1u);
        EXPECT_EQ(result.drafts[0].editorSnapshot.title, c.title);
        EXPECT_EQ(versionTitles(result.drafts[0]), c.versions);
        EXPECT_EQ(result.addedDrafts, 0u);
        EXPECT_EQ(result.draftsKeptWithOtherVersion, c.keptWithOtherVersion);
    }
    // Merging the result again with either side changes nothing more.
    const auto once = mergedSavedDrafts({cases[3].sellers}, {cases[3].pending});
    // Index 3 is the case "both changed it apart". It is picked by position, so putting a case
    // ahead of it would change what is checked here.
    EXPECT_EQ(mergedSavedDrafts(once.drafts, {cases[3].pending}).drafts, once.drafts);
    EXPECT_EQ(mergedSavedDrafts(once.drafts, {cases[3].sellers}).drafts, once.drafts);
}

TEST(SellerWorkspaceDraftsMergeTest, AFullVersionHistoryDropsItsOldestButNeverTheCopyJustKept)
{
    // The loop saves as many times as the limit allows, so the history is exactly full: it holds
    // "Lamp", then "Lamp 1" and so on, while the last title is the current one. One more version
    // forces something out.
    auto sellers = draftTitled("Lamp", start, start);
    for (int i = 1; i <= static_cast<int>(savedDraftVersionHistoryLimit); ++i)
        sellers = retitled(sellers, "Lamp " + std::to_string(i), start + std::chrono::minutes(10 + i));
    auto pending = draftTitled("Pending lamp", start, start + std::chrono::minutes(1));
    // Without the shared id these would be two separate drafts and nothing would have to be
    // dropped.
    pending.id = sellers.id;
    pending.unconfirmedPublishAt = start + std::chrono::minutes(2);
    pending.unconfirmedPublishContentDigest = "sent";

    // The third argument supplies the id for the version the merge creates; a fixed one lets the
    // test recognise that version. The pending copy, saved at one minute, falls between "Lamp" at
    // zero and "Lamp 1" at eleven, so "Lamp" goes and the pending copy becomes the first entry.
    const auto result = mergedSavedDrafts({sellers}, {pending},
                                          [] { return *Uuid::parse("00000000-0000-4000-8000-000000000001"); });
    ASSERT_EQ(result.drafts.size(), 1u);
    const SavedListingDraft& merged = result.drafts[0];
    EXPECT_EQ(merged.editorSnapshot.title, "Lamp " + std::to_string(savedDraftVersionHistoryLimit));
    ASSERT_EQ(merged.versionHistory.size(), savedDraftVersionHistoryLimit);
    EXPECT_EQ(merged.versionHistory[0].snapshot.decoded().title, "Pending lamp") << "the oldest, yet kept";
    EXPECT_EQ(merged.versionHistory[0].id.uuidString(), "00000000-0000-4000-8000-000000000001");
    // The version keeps the time its own copy was saved, not the time of the merge.
    EXPECT_EQ(merged.versionHistory[0].savedAt, start + std::chrono::minutes(1));
    EXPECT_EQ(merged.versionHistory[1].snapshot.decoded().title, "Lamp 1") << "the seller's oldest went";
    // Only the pending copy carries the publish mark, and its content lost. The mark and its
    // digest still move to the merged draft, or the record of a possible listing would be lost.
    EXPECT_EQ(merged.unconfirmedPublishAt, pending.unconfirmedPublishAt) << "the listing may exist";
    EXPECT_EQ(merged.unconfirmedPublishContentDigest, "sent") << "with what it was sent";
    EXPECT_EQ(mergedNotice(result),
              "The drafts saved before signing in were merged with this seller's drafts; 1 draft held in both with "
              "different contents shows its newer save and keeps the other among its versions.");
}

} // namespace
} // namespace quendral
