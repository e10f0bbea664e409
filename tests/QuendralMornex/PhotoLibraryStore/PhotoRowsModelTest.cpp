#include "QuendralMornex/PhotoLibraryStore/PhotoRowsModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"

namespace quendral {
namespace {

QString photoRowsModelText(const PhotoRowsModel& model, int row, int role)
{
    return model.data(model.index(row), role).toString();
}

TEST(PhotoRowsModelTest, ARunsRowUpdateChangesThatRowAloneAndNewRowsReset)
{
    PhotoLibraryStore library;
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

} // namespace
} // namespace quendral
