// The row result tag's model follows the store's result for its row, also
// when a run sets one row's result on its own.

#include "QuendralMornex/Components/RowResultTagModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct RowResultTagModelTest : ::testing::Test, test_support::AppStoreFixture {
    RowRunResult resultFor(const Uuid& rowID, const std::string& item)
    {
        RowRunResult result;
        result.rowID = rowID;
        result.status = RowRunStatus::success;
        result.identifiedItem = item;
        result.runTypeName = "Draft Builder";
        result.runAt = now;
        return result;
    }
};

TEST_F(RowResultTagModelTest, ARowsResultSetDuringARunShowsAtOnceAndOtherRowsLeaveItAlone)
{
    const Uuid rowID = Uuid::random();
    const Uuid otherRowID = Uuid::random();
    store().photoLibrary()->setRows({ImageRow{.id = rowID, .images = {}, .createdAt = now},
                                     ImageRow{.id = otherRowID, .images = {}, .createdAt = now}});
    RowResultTagModel model;
    model.setStore(&store());
    model.setRowID(QString::fromStdString(rowID.uuidString()));
    EXPECT_FALSE(model.hasResult());
    QSignalSpy changed(&model, &RowResultTagModel::changed);

    // The run finishes the other row first, then this one, each on its own.
    store().photoLibrary()->setRowRunResult(otherRowID, resultFor(otherRowID, "LEGO Minifigure Lot"));
    EXPECT_FALSE(model.hasResult());
    EXPECT_EQ(changed.count(), 0);
    store().photoLibrary()->setRowRunResult(rowID, resultFor(rowID, "LEGO Classic 10696 Brick Box"));
    EXPECT_TRUE(model.hasResult());
    EXPECT_EQ(model.title(), QStringLiteral("LEGO Classic 10696 Brick Box"));
    EXPECT_EQ(changed.count(), 1);

    // The whole map replaced, as a reset does.
    store().photoLibrary()->setRowRunResultsByRowID({});
    EXPECT_FALSE(model.hasResult());
}

} // namespace
} // namespace quendral
