// The saved draft cards' model over a source that counts what it is asked:
// an autosave that changes one draft among thousands costs the model a look
// at that draft alone, and any other change a look at every row.

#include "QuendralMornex/SavedDrafts/SavedDraftCardListModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"

namespace quendral {
namespace {

/// The store's side of the cards, answering as the drafts area does: every
/// change counts on the list's revision, and an edit in place names its draft.
struct CountedCardSource final : SavedDraftCardSource {
    std::map<Uuid, std::uint64_t> revisions;
    std::uint64_t listRevision = 1;
    std::optional<Uuid> changedAlone;
    mutable std::size_t revisionLookUps = 0;

    const SavedListingDraft* savedDraftWithID(const Uuid&) const override { return nullptr; }
    SavedDraftListingReadiness liveSavedDraftReadiness(const SavedListingDraft&) const override { return {}; }
    const std::optional<Uuid>& selectedSavedDraftID() const override { return selected; }
    bool isMarkedForBulkAction(const Uuid&) const override { return false; }
    bool showsLegacyBadge(const SavedListingDraft&) const override { return false; }
    const std::filesystem::path& draftImagesFolder() const override { return folder; }
    std::uint64_t savedDraftRevision(const Uuid& id) const override
    {
        ++revisionLookUps;
        const auto found = revisions.find(id);
        return found == revisions.end() ? 0 : found->second;
    }
    std::uint64_t savedDraftsRevision() const override { return listRevision; }
    std::optional<Uuid> savedDraftChangedAloneSince(std::uint64_t since) const override
    {
        return listRevision == since + 1 ? changedAlone : std::nullopt;
    }

    /// One change of the list that changes these drafts; `inPlace` when it is one draft's edit.
    void change(const std::vector<Uuid>& ids, bool inPlace)
    {
        for (const Uuid& id : ids) revisions[id] = ++listRevision + 1000;
        changedAlone = inPlace && ids.size() == 1 ? std::optional<Uuid>(ids.front()) : std::nullopt;
    }

    std::optional<Uuid> selected;
    std::filesystem::path folder;
};

TEST(SavedDraftCardListModelTest, AnEditInPlaceIsReadForItsOwnRowAloneAndAnyOtherChangeForEveryRow)
{
    CountedCardSource source;
    std::vector<Uuid> ids;
    for (int index = 0; index < 1000; ++index) {
        ids.push_back(Uuid::random());
        source.revisions[ids.back()] = 1;
    }
    SavedDraftCardListModel model(source);
    model.setDraftIDs(ids);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    const auto rowsTold = [&] {
        std::set<std::pair<int, int>> out;
        for (const QList<QVariant>& call : changes)
            out.emplace(call.at(0).value<QModelIndex>().row(), call.at(1).value<QModelIndex>().row());
        changes.clear();
        return out;
    };
    const auto lookUps = [&] { return std::exchange(source.revisionLookUps, 0); };
    lookUps();

    // The first change after the rows were first listed: the autosave of one draft.
    source.change({ids[7]}, true);
    model.draftsChanged();
    EXPECT_EQ(lookUps(), 1u);
    EXPECT_EQ(rowsTold(), (std::set<std::pair<int, int>>{{7, 7}}));

    source.change({ids[900]}, true);
    model.draftsChanged();
    EXPECT_EQ(lookUps(), 1u);
    EXPECT_EQ(rowsTold(), (std::set<std::pair<int, int>>{{900, 900}}));

    // A change of several drafts at once is read row by row.
    source.change({ids[3], ids[4]}, false);
    model.draftsChanged();
    EXPECT_EQ(lookUps(), ids.size());
    EXPECT_EQ(rowsTold(), (std::set<std::pair<int, int>>{{3, 4}}));

    // Two edits in place with one announcement (a hold): the model was told of neither alone.
    source.change({ids[10]}, true);
    source.change({ids[20]}, true);
    model.draftsChanged();
    EXPECT_EQ(lookUps(), ids.size());
    EXPECT_EQ(rowsTold(), (std::set<std::pair<int, int>>{{10, 10}, {20, 20}}));
}

} // namespace
} // namespace quendral
