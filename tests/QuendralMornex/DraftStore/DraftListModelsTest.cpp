#include "QuendralMornex/DraftStore/DraftListModels.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cstddef>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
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
    void setLastErrorMessage(std::optional<std::string>) override { reached(); }
    std::uint64_t lastErrorMessageMark() const override { reached(); }
    void clearLastErrorMessageToldBefore(std::uint64_t) override { reached(); }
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

} // namespace
} // namespace quendral
