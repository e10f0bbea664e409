// The draft queue's card model told a republished list: which rows and which
// of their values it announces.

#include "QuendralMornex/DraftQueue/PostRunListingEntriesModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace quendral {
namespace {

using Role = PostRunListingEntriesModel::Role;

const Uuid rowA = *Uuid::parse("00000000-0000-4000-8000-0000000000A1");
const Uuid rowB = *Uuid::parse("00000000-0000-4000-8000-0000000000B1");

/// Reads what a card shows besides its entry from the entry itself, so each
/// case can move one value at a time.
struct EntryCardSource : PostRunListingCardSource {
    bool isSelected(const Uuid&) const override { return false; }
    bool isMarked(const Uuid&) const override { return false; }
    QString publishQueueStatusText(const Uuid&) const override { return {}; }
    QString unsavedReasonText(const Uuid&) const override { return {}; }
    QUrl previewImageURL(const PostRunListingEntry& entry) const override
    {
        return entry.previewImage
                   ? QUrl::fromLocalFile(QString::fromStdString("/photos/" + entry.previewImage->storedFilename))
                   : QUrl();
    }
    QString runAtText(const PostRunListingEntry& entry) const override
    {
        return QString::fromStdString(entry.result.identifiedItem);
    }
    QString readinessKind(const PostRunListingEntry& entry) const override
    {
        return entry.readiness ? QStringLiteral("ready") : QStringLiteral("checking");
    }
    QString readinessText(const PostRunListingEntry& entry) const override
    {
        return entry.readiness ? QStringLiteral("Ready to publish") : QStringLiteral("Checking readiness...");
    }
};

PostRunListingEntry entryFor(const Uuid& rowID)
{
    PostRunListingEntry entry;
    entry.rowID = rowID;
    entry.result.rowID = rowID;
    entry.result.status = RowRunStatus::success;
    entry.result.identifiedItem = "Brass lamp";
    entry.titleText = "Brass lamp, 1950s";
    entry.priceText = "$24.50";
    return entry;
}

TEST(PostRunListingEntriesModelTest, ARepublishedListTellsEachChangedCardOnlyTheValuesThatMoved)
{
    struct Case {
        const char* name;
        std::function<void(PostRunListingEntry&)> change;
        std::vector<int> roles;
    };
    const std::vector<Case> cases = {
        {"a title key", [](PostRunListingEntry& entry) { entry.titleText += "!"; }, {Role::TitleTextRole}},
        {"a new price", [](PostRunListingEntry& entry) { entry.priceText = "$30.00"; }, {Role::PriceTextRole}},
        {"a readiness judged",
         [](PostRunListingEntry& entry) { entry.readiness = SavedDraftListingReadiness{}; },
         {Role::ReadinessKindRole, Role::ReadinessTextRole}},
        {"a failed run",
         [](PostRunListingEntry& entry) { entry.result.status = RowRunStatus::failed; },
         {Role::PriceTextRole, Role::IsMarkableRole}},
        {"an edit to what no card shows",
         [](PostRunListingEntry& entry) { entry.snapshot = ListingEditorSnapshot{}; },
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EntryCardSource source;
        PostRunListingEntriesModel model(source);
        model.setEntries(SharedCache<std::vector<PostRunListingEntry>>({entryFor(rowA), entryFor(rowB)}));
        std::vector<PostRunListingEntry> next = {entryFor(rowA), entryFor(rowB)};
        test.change(next[1]);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setEntries(SharedCache<std::vector<PostRunListingEntry>>(next));

        if (test.roles.empty()) {
            EXPECT_EQ(changed.count(), 0);
            continue;
        }
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
        EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 1);
        std::vector<int> told;
        for (const int role : changed[0][2].value<QList<int>>()) told.push_back(role);
        std::ranges::sort(told);
        EXPECT_EQ(told, test.roles);
        // The card reads the new entry when it is told.
        EXPECT_EQ(model.data(model.index(1), Role::TitleTextRole).toString(),
                  QString::fromStdString(next[1].titleText));
    }
}

} // namespace
} // namespace quendral
