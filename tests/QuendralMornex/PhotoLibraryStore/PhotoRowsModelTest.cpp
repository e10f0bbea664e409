#include "QuendralMornex/PhotoLibraryStore/PhotoRowsModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <stdexcept>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStoreRoot.h"

namespace quendral {
namespace {

/// The rows model never reaches the store that owns the area.
struct UnreachedPhotoLibraryStoreRoot final : PhotoLibraryStoreRoot {
    [[noreturn]] static void reached() { throw std::logic_error("the rows model reached the store"); }
    bool isRunInProgress() const override { reached(); }
    void setLastErrorMessage(const MessageSlot&, std::optional<std::string>, const MessageTelling&) override
    {
        reached();
    }
    Date now() const override { reached(); }
    const SellerWorkspaceBackings& backings() const override { reached(); }
};

QString photoRowsModelText(const PhotoRowsModel& model, int row, int role)
{
    return model.data(model.index(row), role).toString();
}

TEST(PhotoRowsModelTest, ARunsRowUpdateChangesThatRowAloneAndNewRowsReset)
{
    UnreachedPhotoLibraryStoreRoot root;
    PhotoLibraryStore library(root);
    PhotoRowsModel& model = *library.rowsModel();
    std::vector<ImageRow> rows;
    for (int index = 0; index < 3; ++index) {
        rows.push_back({.id = Uuid::random(), .images = {ImportedImage(Uuid::random(), "a.jpg", "a.jpg", Date{})}});
    }
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    library.setRows(rows);
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(photoRowsModelText(model, 1, PhotoRowsModel::RowIDRole), QString::fromStdString(rows[1].id.uuidString()));
    EXPECT_EQ(model.data(model.index(1), PhotoRowsModel::PhotoCountRole).toInt(), 1);
    EXPECT_EQ(photoRowsModelText(model, 1, PhotoRowsModel::QueueStatusRole), "");

    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    library.setRowQueueStatus(rows[1].id, RowQueueStatus::running);
    RowRunResult result;
    result.identifiedItem = "Brass lamp";
    library.setRowRunResult(rows[1].id, result);
    ASSERT_EQ(changes.count(), 2);
    for (const QList<QVariant>& change : changes) {
        EXPECT_EQ(change.at(0).toModelIndex().row(), 1);
        EXPECT_EQ(change.at(1).toModelIndex().row(), 1);
    }
    EXPECT_EQ(photoRowsModelText(model, 1, PhotoRowsModel::QueueStatusRole), "running");
    EXPECT_EQ(photoRowsModelText(model, 1, PhotoRowsModel::RunStatusRole), "success");
    EXPECT_EQ(photoRowsModelText(model, 1, PhotoRowsModel::IdentifiedItemRole), "Brass lamp");
    EXPECT_EQ(photoRowsModelText(model, 0, PhotoRowsModel::RunStatusRole), "");

    // The same status again announces nothing; a status for a row not shown changes no item.
    library.setRowQueueStatus(rows[1].id, RowQueueStatus::running);
    library.setRowQueueStatus(Uuid::random(), RowQueueStatus::queued);
    EXPECT_EQ(changes.count(), 2);
}

TEST(PhotoRowsModelTest, OneRowMovedIsAMoveAndTheSameRowsChangedInPlaceKeepTheirItems)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random(), d = Uuid::random();
    using Move = PhotoRowsModel::SingleMove;
    const struct {
        std::vector<Uuid> before;
        std::vector<Uuid> after;
        std::optional<Move> move;
    } cases[] = {
        {{a, b, c, d}, {d, a, b, c}, Move{3, 0}},
        {{a, b, c, d}, {a, c, b, d}, Move{2, 1}},
        {{a, b, c, d}, {b, c, d, a}, Move{0, 4}},
        {{a, b, c, d}, {a, b, c, d}, std::nullopt},
        {{a, b, c, d}, {b, a, d, c}, std::nullopt},
        {{a, b, c}, {a, b, c, d}, std::nullopt},
        {{a, b, c, d}, {a, b, d, Uuid::random()}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PhotoRowsModel::singleMove(c.before, c.after), c.move);

    UnreachedPhotoLibraryStoreRoot root;
    PhotoLibraryStore library(root);
    PhotoRowsModel& model = *library.rowsModel();
    const auto row = [](const Uuid& id, int photos) {
        ImageRow value{.id = id};
        for (int index = 0; index < photos; ++index)
            value.images.push_back(ImportedImage(Uuid::random(), "a.jpg", "a.jpg", Date{}));
        return value;
    };
    library.setRows({row(a, 1), row(b, 1), row(c, 1)});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // The third group dragged to the front: one move, and rows 0 to 2 renumbered.
    library.setRows({row(c, 1), row(a, 1), row(b, 1)});
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.front().at(1).toInt(), 2);
    EXPECT_EQ(moves.front().at(4).toInt(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changes.front().at(1).toModelIndex().row(), 2);
    EXPECT_EQ(photoRowsModelText(model, 0, PhotoRowsModel::RowIDRole), QString::fromStdString(c.uuidString()));

    // A photo moved between groups: the same rows, changed in place.
    library.setRows({row(c, 2), row(a, 0), row(b, 1)});
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(model.data(model.index(0), PhotoRowsModel::PhotoCountRole).toInt(), 2);

    // A group removed: a new list.
    library.setRows({row(c, 2), row(b, 1)});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
}

} // namespace
} // namespace quendral
