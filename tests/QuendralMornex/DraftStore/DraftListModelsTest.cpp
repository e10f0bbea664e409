#include "QuendralMornex/DraftStore/DraftListModels.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftStore/DraftStoreRoot.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"

namespace quendral {
namespace {

SavedListingDraft listModelDraft(const std::string& title)
{
    SavedListingDraft d;
    d.id = Uuid::random();
    d.createdAt = date::fromUnixSeconds(1'800'000'000);
    d.editorSnapshot.title = title;
    d.identifiedItem = "Item";
    return d;
}

/// The lists and their models never reach the store that owns the area.
struct UnreachedDraftStoreRoot final : DraftStoreRoot {
    [[noreturn]] static void reached() { throw std::logic_error("the drafts' lists reached the store"); }
    void setLastErrorMessage(const MessageSlot&, std::optional<std::string>, const MessageTelling&) override
    {
        reached();
    }
    std::uint64_t lastErrorMessageMark(const MessageSlot&) const override { reached(); }
    void clearLastErrorMessageToldBefore(const MessageSlot&, std::uint64_t) override { reached(); }
    const UserProfile& profile() const override { reached(); }
    Date now() const override { reached(); }
    const SellerWorkspaceBackings& backings() const override { reached(); }
    const SellerFileReads& sellerFileReads() const override { reached(); }
    AsyncJobs& jobs() override { reached(); }
    SellerWorkspaceWrites& sellerWorkspaceWrites() override { reached(); }
    std::optional<EbayMarketplace> activeSellerMarketplace(EbayEnvironment) const override { reached(); }
    std::optional<EbayAccountDataSnapshot> cachedEbayAccountData(EbayEnvironment) const override { reached(); }
    RunSessionConfiguration normalizedRunSessionConfiguration(const RunSessionConfiguration&) const override
    {
        reached();
    }
    PhotoLibraryStore* photoLibrary() const override { reached(); }
    RunStore* runs() const override { reached(); }
};

struct DraftListModelsTest : ::testing::Test {
    UnreachedDraftStoreRoot root;
    DraftStore store{root};
    SavedDraftListModel& model = *store.savedDraftModel();
    QSignalSpy changed{&model, &QAbstractItemModel::dataChanged};
    QSignalSpy inserted{&model, &QAbstractItemModel::rowsInserted};
    QSignalSpy removed{&model, &QAbstractItemModel::rowsRemoved};
    QSignalSpy reset{&model, &QAbstractItemModel::modelReset};

    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        for (int row = 0; row < model.rowCount(); ++row) {
            out.push_back(model.data(model.index(row), SavedDraftListModel::TitleRole).toString().toStdString());
        }
        return out;
    }
    void clearSpies()
    {
        changed.clear();
        inserted.clear();
        removed.clear();
        reset.clear();
    }
    /// (first, last) of each signal of a row-moving spy.
    static std::vector<std::pair<int, int>> ranges(const QSignalSpy& spy)
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& arguments : spy) out.emplace_back(arguments.at(1).toInt(), arguments.at(2).toInt());
        return out;
    }
};

TEST_F(DraftListModelsTest, AChangeAnnouncesOnlyTheRowsItTouches)
{
    std::vector<SavedListingDraft> drafts;
    for (const char* title : {"A", "B", "C", "D", "E"}) drafts.push_back(listModelDraft(title));
    store.setSavedDrafts(drafts);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    clearSpies();

    SavedListingDraft edited = drafts[2];
    edited.editorSnapshot.title = "C2";
    store.replaceSavedDraft(2, edited);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 2);
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>().row(), 2);

    std::vector<SavedListingDraft> whole = store.savedDrafts();
    whole[4].editorSnapshot.title = "E2";
    store.setSavedDrafts(whole);
    ASSERT_EQ(changed.count(), 2) << "a whole list assigned compares its drafts";
    EXPECT_EQ(changed.at(1).at(0).value<QModelIndex>().row(), 4);
    EXPECT_EQ(inserted.count() + removed.count() + reset.count(), 0);

    const auto taken = store.removeSavedDrafts({drafts[0].id, drafts[1].id, drafts[3].id});
    EXPECT_EQ(ranges(removed), (std::vector<std::pair<int, int>>{{3, 3}, {0, 1}}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"C2", "E2"}));
    EXPECT_EQ(store.savedDraftWithID(drafts[4].id)->editorSnapshot.title, "E2") << "the lookup follows";

    store.insertSavedDrafts(taken);
    EXPECT_EQ(ranges(inserted), (std::vector<std::pair<int, int>>{{0, 1}, {3, 3}}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B", "C2", "D", "E2"}));
    EXPECT_EQ(reset.count(), 0);

    std::vector<SavedListingDraft> reversed(store.savedDrafts().rbegin(), store.savedDrafts().rend());
    store.setSavedDrafts(reversed);
    EXPECT_EQ(reset.count(), 1) << "a new order resets";
    EXPECT_EQ(titles(), (std::vector<std::string>{"E2", "D", "C2", "B", "A"}));
    EXPECT_EQ(model.property("count").toInt(), 5);
}

TEST_F(DraftListModelsTest, AKeptDraftTextLastsUntilTheDraftChanges)
{
    const SavedListingDraft a = listModelDraft("A");
    const SavedListingDraft b = listModelDraft("B");
    store.setSavedDrafts({a, b});
    const auto text = std::make_shared<const std::string>("encoded");
    store.keepEncodedSavedDraft(a.id, store.savedDraftRevision(a.id), text);
    store.keepEncodedSavedDraft(b.id, store.savedDraftRevision(b.id) - 1, text);
    EXPECT_EQ(store.encodedSavedDraft(a.id), text);
    EXPECT_FALSE(store.encodedSavedDraft(b.id)) << "encoded from an older revision";

    store.setSavedDrafts({a, b});
    EXPECT_EQ(store.encodedSavedDraft(a.id), text) << "an equal draft keeps its text";
    SavedListingDraft changed = a;
    changed.identifiedItem = "Other";
    store.setSavedDrafts({changed, b});
    EXPECT_FALSE(store.encodedSavedDraft(a.id));
}

TEST_F(DraftListModelsTest, TheQueuesSourcePlacesFollowEveryChangeOfTheList)
{
    const Uuid rowA = Uuid::random();
    const Uuid rowB = Uuid::random();
    SavedListingDraft first = listModelDraft("A");
    first.sourceRowID = rowA;
    SavedListingDraft second = listModelDraft("B");
    second.sourceRowID = rowB;
    SavedListingDraft copy = listModelDraft("A copy");
    copy.sourceRowID = rowA;
    store.setSavedDrafts({first, second, copy});
    using Places = std::map<Uuid, std::size_t>;
    EXPECT_EQ(store.savedDraftSourcePlaces(), (Places{{rowA, 0}, {rowB, 1}})) << "a row's first draft counts";

    // A draft made from another row, in place.
    SavedListingDraft moved = second;
    moved.sourceRowID = Uuid::random();
    store.replaceSavedDraft(1, moved);
    EXPECT_EQ(store.savedDraftSourcePlaces(), (Places{{rowA, 0}, {moved.sourceRowID, 1}}));
    store.removeSavedDrafts({first.id});
    EXPECT_EQ(store.savedDraftSourcePlaces(), (Places{{moved.sourceRowID, 0}, {rowA, 1}}));
    store.orderSavedDrafts({copy.id, moved.id});
    EXPECT_EQ(store.savedDraftSourcePlaces(), (Places{{rowA, 0}, {moved.sourceRowID, 1}}));
}

TEST_F(DraftListModelsTest, ThePublishedHistoryMovesItsRowsToo)
{
    PublishedDraftListModel& published = *store.publishedDraftModel();
    QSignalSpy publishedRemoved(&published, &QAbstractItemModel::rowsRemoved);
    std::vector<PublishedDraftRecord> records(3);
    for (int i = 0; i < 3; ++i) {
        records[i].id = Uuid::random();
        records[i].identifiedItem = "Item " + std::to_string(i);
    }
    store.setPublishedDrafts(records);
    store.setPublishedDrafts({records[0], records[2]});
    ASSERT_EQ(publishedRemoved.count(), 1);
    EXPECT_EQ(publishedRemoved.at(0).at(1).toInt(), 1);
    EXPECT_EQ(published.data(published.index(1), PublishedDraftListModel::TitleRole).toString(), "Item 2");
}

// A reader that took the list at one revision is told which one draft's
// content alone changed since, so an autosave costs it one draft, and is told
// nothing for any other change or for two changes at once.
TEST_F(DraftListModelsTest, TheOneDraftChangedAloneSinceARevisionIsToldOnlyForAnEditInPlace)
{
    std::vector<SavedListingDraft> drafts;
    for (const char* title : {"A", "B", "C"}) drafts.push_back(listModelDraft(title));
    store.setSavedDrafts(drafts);
    const auto edited = [&](std::size_t index, const std::string& title) {
        SavedListingDraft draft = store.savedDrafts()[index];
        draft.editorSnapshot.title = title;
        return draft;
    };
    struct Case {
        const char* change;
        std::function<void()> make;
        std::optional<Uuid> toldAlone;
    };
    const std::vector<Case> cases = {
        {"an edit in place", [&] { store.replaceSavedDraft(1, edited(1, "B2")); }, drafts[1].id},
        {"another draft put in its place", [&] { store.replaceSavedDraft(2, listModelDraft("D")); }, std::nullopt},
        {"the list set again", [&] { store.setSavedDrafts(store.savedDrafts()); }, std::nullopt},
        {"a draft taken out", [&] { store.removeSavedDrafts({store.savedDrafts()[0].id}); }, std::nullopt},
        {"a draft put back",
         [&] {
             store.insertSavedDrafts({{0, drafts[0]}});
         },
         std::nullopt},
        {"another edit in place", [&] { store.replaceSavedDraft(0, edited(0, "A2")); }, drafts[0].id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::uint64_t before = store.savedDraftsRevision();
        c.make();
        EXPECT_EQ(store.savedDraftChangedAloneSince(before), c.toldAlone);
        EXPECT_EQ(store.savedDraftChangedAloneSince(store.savedDraftsRevision()), std::nullopt);
    }
    // Two edits in place: one reader that took the list before both is told of neither.
    const std::uint64_t beforeBoth = store.savedDraftsRevision();
    store.replaceSavedDraft(1, edited(1, "B3"));
    store.replaceSavedDraft(0, edited(0, "A3"));
    EXPECT_EQ(store.savedDraftChangedAloneSince(beforeBoth), std::nullopt);
    EXPECT_EQ(store.savedDraftChangedAloneSince(beforeBoth + 1), store.savedDrafts()[0].id);
}

// A whole write moves every draft from its place in the old file to one in
// the new: a draft written at its revision keeps only its new place, one
// changed since (or not written) is left to encode unless it has a kept text,
// and no place outlives the file it lay in.
TEST_F(DraftListModelsTest, PlacesInANewFileLeaveToEncodeOnlyTheDraftsLeftWithNeitherTextNorPlace)
{
    std::vector<SavedListingDraft> drafts;
    for (const char* title : {"A", "B", "C", "D"}) drafts.push_back(listModelDraft(title));
    store.setSavedDrafts(drafts);
    const auto toEncode = [&] {
        const std::unordered_set<Uuid>* without = store.savedDraftsWithoutFileText();
        return without ? std::set<Uuid>(without->begin(), without->end()) : std::set<Uuid>{};
    };
    const auto placeAt = [&](const SavedListingDraft& draft, std::uint64_t offset) {
        return DraftFilesSource::SavedDraftFilePlaceAt{
            .id = draft.id, .revision = store.savedDraftRevision(draft.id), .place = {.offset = offset, .length = 10}};
    };
    const FileIdentity first{.device = 1, .inode = 1, .size = 40, .modifiedNanoseconds = 1};
    const FileIdentity second{.device = 1, .inode = 2, .size = 40, .modifiedNanoseconds = 2};
    EXPECT_EQ(toEncode(), (std::set<Uuid>{drafts[0].id, drafts[1].id, drafts[2].id, drafts[3].id}));

    store.keepSavedDraftFilePlaces(first, {placeAt(drafts[0], 0), placeAt(drafts[1], 10), placeAt(drafts[2], 20)});
    EXPECT_EQ(toEncode(), (std::set<Uuid>{drafts[3].id}));
    EXPECT_EQ(store.savedDraftFilePlace(drafts[1].id)->offset, 10u);

    // B is written at a revision it has left by the time the write ends; D's text is kept meanwhile.
    const DraftFilesSource::SavedDraftFilePlaceAt staleB = placeAt(drafts[1], 30);
    SavedListingDraft editedB = drafts[1];
    editedB.editorSnapshot.title = "B2";
    store.replaceSavedDraft(1, editedB);
    store.keepEncodedSavedDraft(drafts[3].id, store.savedDraftRevision(drafts[3].id),
                                std::make_shared<const std::string>("{}"));
    EXPECT_EQ(toEncode(), (std::set<Uuid>{drafts[1].id}));

    store.keepSavedDraftFilePlaces(second, {placeAt(drafts[0], 0), staleB, placeAt(drafts[3], 20)});
    EXPECT_EQ(store.savedDraftsFile(), second);
    EXPECT_EQ(toEncode(), (std::set<Uuid>{drafts[1].id, drafts[2].id}));
    EXPECT_EQ(store.savedDraftFilePlace(drafts[0].id)->offset, 0u);
    EXPECT_FALSE(store.savedDraftFilePlace(drafts[1].id));
    EXPECT_FALSE(store.savedDraftFilePlace(drafts[2].id));
    // Its place stands in for D's text, so the drafts are not held twice.
    EXPECT_FALSE(store.encodedSavedDraft(drafts[3].id));
    EXPECT_TRUE(store.hasSavedDraftFileText(drafts[3].id));

    store.keepSavedDraftFilePlaces(std::nullopt, {placeAt(drafts[2], 0)});
    EXPECT_FALSE(store.savedDraftsFile());
    EXPECT_EQ(toEncode(), (std::set<Uuid>{drafts[0].id, drafts[1].id, drafts[2].id, drafts[3].id}));
}

} // namespace
} // namespace quendral
