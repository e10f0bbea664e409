/*
 * Tests the side of draft editing that only reads: from a stored draft, its buffers and its
 * autosave phase come the pending flag, the versions on offer, and the texts of labels, badge and
 * detail line. The functions do not build on a shared state; the pending flag and the phase are
 * handed to the badge as inputs. The expected times are in en_US wording and in a zone five hours
 * behind UTC in winter and four in summer, so they hold where the labels are made with such
 * settings.
 */
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditStatusCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Status = SavedDraftEditStatusCoordinator;
using Phase = SavedDraftAutosavePhase;
using Tint = SavedDraftStatusTint;

const Uuid draftID = *Uuid::parse("00000000-0000-4000-8000-0000000000D1");
const Uuid photoA = *Uuid::parse("00000000-0000-4000-8000-0000000000AA");
const Uuid photoB = *Uuid::parse("00000000-0000-4000-8000-0000000000BB");

// ICU puts a narrow no-break space before the day period in en_US.
const std::string pm = "\u202FPM";

// The result is dereferenced unchecked, so pass well-formed timestamps only.
Date at(std::string_view iso) { return *date::parseIso8601(iso); }

SavedListingDraft storedDraft()
{
    SavedListingDraft draft;
    draft.id = draftID;
    // The creation time differs from the last save in day and hour, so the fallback from one to
    // the other shows in the labels.
    draft.createdAt = at("2026-03-01T14:00:00Z");
    draft.lastSavedAt = at("2026-03-05T20:45:00Z");
    draft.editorSnapshot.title = "Brass Lamp";
    draft.images = {SavedDraftImage(photoA, "a.jpg", "A.jpg"), SavedDraftImage(photoB, "b.jpg", "B.jpg")};
    return draft;
}

SavedDraftVersion version(std::string title, std::string_view savedAt)
{
    SavedDraftVersion v;
    v.id = Uuid::random();
    v.savedAt = at(savedAt);
    ListingEditorSnapshot snapshot;
    snapshot.title = std::move(title);
    // The snapshot changes type in this assignment: ListingEditorSnapshot has title as a field,
    // while the version's snapshot is read through title().
    v.snapshot = std::move(snapshot);
    return v;
}

TEST(SavedDraftEditStatusCoordinatorTest, WhichEditsMakeADraftPending)
{
    const auto draft = storedDraft();
    struct Case {
        const char* name;
        std::function<void(SavedDraftEditLifecycleState&)> edit;
        bool pending;
    };
    // An edit counts when its value differs from the stored draft, not because a buffer exists.
    // Staged filenames and the status line are no part of that comparison, and buffers are looked
    // up by the draft's own id.
    const std::vector<Case> cases{
        {"no buffers", [](SavedDraftEditLifecycleState&) {}, false},
        {"buffers equal to the stored draft",
         [&](SavedDraftEditLifecycleState& s) {
             s.snapshotEditsByDraftID[draftID] = draft.editorSnapshot;
             s.imageEditsByDraftID[draftID] = draft.images;
         },
         false},
        {"staged files and a status line",
         [](SavedDraftEditLifecycleState& s) {
             s.stagedImportedFilenamesByDraftID[draftID] = {"C.jpg"};
             s.draftUploadStatusByDraftID[draftID] = "Draft saved. Ready to list on eBay.";
         },
         false},
        {"another draft's edit",
         [](SavedDraftEditLifecycleState& s) { s.snapshotEditsByDraftID[Uuid::random()].title = "Vase"; }, false},
        {"a new title", [&](SavedDraftEditLifecycleState& s) { s.snapshotEditsByDraftID[draftID].title = "Lamp"; },
         true},
        {"one photo turned",
         [&](SavedDraftEditLifecycleState& s) {
             // One photo is turned in a copy and the order stays, so the rotation alone has to
             // make the draft pending.
             auto images = draft.images;
             images[1].rotationDegrees = 270;
             s.imageEditsByDraftID[draftID] = images;
         },
         true},
        {"photos in a new order",
         [&](SavedDraftEditLifecycleState& s) {
             s.imageEditsByDraftID[draftID] = {draft.images[1], draft.images[0]};
         },
         true},
        {"shipping details where the draft has none",
         [](SavedDraftEditLifecycleState& s) { s.legacyShippingDetailsEditsByDraftID[draftID] = {}; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedDraftEditLifecycleState edits;
        c.edit(edits);
        EXPECT_EQ(Status::hasPendingChanges(draft, edits), c.pending);
    }

    // The same blank shipping buffer that was a change in the last row is none here, because the
    // stored draft now holds blank details as well. Setting one field makes it a change again.
    auto withShipping = draft;
    withShipping.legacyShippingDetails = TradingShippingDetailsSnapshot{};
    SavedDraftEditLifecycleState edits;
    edits.legacyShippingDetailsEditsByDraftID[draftID] = {};
    EXPECT_FALSE(Status::hasPendingChanges(withShipping, edits));
    edits.legacyShippingDetailsEditsByDraftID[draftID].shippingType = "Calculated";
    EXPECT_TRUE(Status::hasPendingChanges(withShipping, edits));
}

TEST(SavedDraftEditStatusCoordinatorTest, RestorableVersionsAreTheNewestFirst)
{
    auto draft = storedDraft();
    EXPECT_TRUE(Status::restorableVersions(draft, 8).empty());

    // Ten versions go in oldest first, the reverse of the expected result. Days below 10 get a
    // leading zero to keep the timestamp valid: day 9 gives 2026-02-09T12:00:00Z.
    for (int day = 1; day <= 10; ++day) {
        draft.versionHistory.push_back(
            version("v" + std::to_string(day),
                    "2026-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T12:00:00Z"));
    }
    // Two versions of one time keep their stored order.
    draft.versionHistory.insert(draft.versionHistory.begin(), version("twin 1", "2026-02-09T12:00:00Z"));
    // Together with v9, three versions now share one time: twin 1 at the front of the history, v9
    // inside it and twin 2 at the end. The sort has to be stable to keep them in that order.
    draft.versionHistory.push_back(version("twin 2", "2026-02-09T12:00:00Z"));

    std::vector<std::string> titles;
    for (const auto& v : Status::restorableVersions(draft, Status::restorableVersionMenuCount)) {
        titles.push_back(v.snapshot.title());
    }
    // The menu count cuts after eight: v10, the three of day 9, then v8 down to v5. v4 and older
    // fall off.
    EXPECT_EQ(titles, (std::vector<std::string>{"v10", "twin 1", "v9", "twin 2", "v8", "v7", "v6", "v5"}));
    // A limit above the number of versions returns them all, the ten from the loop and the two
    // twins.
    EXPECT_EQ(Status::restorableVersions(draft, 20).size(), 12u);
}

TEST(SavedDraftEditStatusCoordinatorTest, LabelsUseTheLocaleAndTimeZone)
{
    auto draft = storedDraft();
    // 20:45 UTC less five hours is 3:45 in the afternoon.
    EXPECT_EQ(Status::lastSavedLabel(draft), "Mar 5, 2026, 3:45" + pm);
    // Without a save time the creation time takes its place: 14:00 UTC becomes 9:00 in the
    // morning.
    draft.lastSavedAt.reset();
    EXPECT_EQ(Status::lastSavedDate(draft), draft.createdAt);
    EXPECT_EQ(Status::lastSavedLabel(draft), "Mar 1, 2026, 9:00\u202FAM");

    // The title is trimmed, and one that trims to nothing is replaced by "Untitled Draft". The
    // July row also covers summer time, four hours behind UTC: 16:05 becomes 12:05.
    EXPECT_EQ(Status::restoreVersionLabel(version("  Brass Lamp \n", "2026-03-05T20:45:00Z")),
              "Mar 5, 2026, 3:45" + pm + " - Brass Lamp");
    EXPECT_EQ(Status::restoreVersionLabel(version("   ", "2026-07-04T16:05:00Z")),
              "Jul 4, 2026, 12:05" + pm + " - Untitled Draft");
}

TEST(SavedDraftEditStatusCoordinatorTest, Badges)
{
    const auto draft = storedDraft();
    struct Case {
        std::optional<Phase> phase;
        bool pending;
        Status::AutosaveBadgeConfiguration expected;
    };
    // The phase goes before the pending flag: a queued autosave shows as queued even with the flag
    // false. The flag decides when there is no phase, between "Pending changes" and the saved
    // time. A failure's own message does not appear in the badge, so "Disk full" and a blank text
    // look alike.
    const std::vector<Case> cases{
        {Phase::pending(), false, {"Autosave queued", "clock.badge", Tint::accent}},
        {Phase::saving(), true, {"Autosaving...", "arrow.triangle.2.circlepath", Tint::accent}},
        {Phase::failed("Disk full"), true, {"Autosave failed", "exclamationmark.triangle.fill", Tint::danger}},
        {Phase::failed("  "), false, {"Autosave failed", "exclamationmark.triangle.fill", Tint::danger}},
        {std::nullopt, true, {"Pending changes", "pencil.circle.fill", Tint::accent}},
        // The time alone, though the last save was days ago.
        {std::nullopt, false, {"Saved 3:45" + pm, "checkmark.circle.fill", Tint::success}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            Status::autosaveBadgeConfiguration({.draft = draft, .hasPendingChanges = c.pending, .phase = c.phase}),
            c.expected);
    }
}

TEST(SavedDraftEditStatusCoordinatorTest, DetailLines)
{
    auto draft = storedDraft();
    struct Case {
        std::optional<Phase> phase;
        std::size_t versions;
        Status::AutosaveDetailConfiguration expected;
    };
    // Here the failure's message is shown, trimmed, and a blank one gives way to the general
    // sentence. Without a phase the line names the last save and adds the restore points: nothing
    // for 0, the singular for 1, the plural from 2 on.
    const std::vector<Case> cases{
        {Phase::pending(), 0, {"Changes save automatically after a short pause.", Tint::mutedInk}},
        {Phase::saving(), 0, {"Saving draft changes now.", Tint::accent}},
        {Phase::failed("\n Failed to save draft changes: disk full "),
         0,
         {"Failed to save draft changes: disk full", Tint::danger}},
        {Phase::failed(" \n"), 0, {"Autosave failed. Changes are not yet saved.", Tint::danger}},
        {std::nullopt, 0, {"Last saved Mar 5, 2026, 3:45" + pm + ".", Tint::mutedInk}},
        {std::nullopt, 1, {"Last saved Mar 5, 2026, 3:45" + pm + ". 1 restore point available.", Tint::mutedInk}},
        {std::nullopt, 2, {"Last saved Mar 5, 2026, 3:45" + pm + ". 2 restore points available.", Tint::mutedInk}},
    };
    for (const auto& c : cases) {
        // assign replaces the history left by the row before, so each row sees exactly its own
        // number of versions.
        draft.versionHistory.assign(c.versions, version("Old", "2026-03-02T12:00:00Z"));
        EXPECT_EQ(Status::autosaveDetailConfiguration(draft, c.phase), c.expected);
    }
}

} // namespace
} // namespace quendral
