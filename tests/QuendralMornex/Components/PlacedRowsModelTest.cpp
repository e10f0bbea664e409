// A bar's rows handed over whole: the places the new list shares with the old
// one stay and are told only where their values differ, so a view keeps the
// items it made for them.

#include "QuendralMornex/Components/PlacedRowsModel.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

// Turns each pair into one row, a map with the keys label and value, in the order given. Rows
// compare by value, so two lists built separately from the same pairs are equal.
QVariantList chips(const std::vector<std::pair<QString, QString>>& pairs)
{
    QVariantList rows;
    for (const auto& [label, value] : pairs) {
        rows << QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
    }
    return rows;
}

TEST(PlacedRowsModelTest, ANewListKeepsTheSharedPlacesAndTellsOnlyWhatDiffers)
{
    // One step from an old list to a new one. The ranges are inclusive, as in Qt's row signals,
    // and -1 means that no such signal is expected: removedFrom 2 with removedTo 2 is a single
    // removed row.
    struct Case {
        std::string name;
        QVariantList before;
        QVariantList after;
        std::vector<int> changedRows;
        int removedFrom = -1;
        int removedTo = -1;
        int insertedFrom = -1;
        int insertedTo = -1;
    };
    const QVariantList idle = chips({{"Library", "4"}, {"Groups", "2"}, {"Selected", "0"}});
    const QVariantList running = chips({{"Groups", "2"}, {"Done", "0"}});
    // Rows are matched by place, not by content. From idle to running, place 0 goes from Library 4
    // to Groups 2, place 1 from Groups 2 to Done 0, and place 2 is removed. Groups 2 is in both
    // lists but still counts as a change, not a move.
    const std::vector<Case> cases{
        {.name = "the same list", .before = idle, .after = idle},
        {.name = "one value moves on",
         .before = running,
         .after = chips({{"Groups", "2"}, {"Done", "1"}}),
         .changedRows = {1}},
        {.name = "a run starts: fewer chips",
         .before = idle,
         .after = running,
         .changedRows = {0, 1},
         .removedFrom = 2,
         .removedTo = 2},
        {.name = "a run ends: more chips",
         .before = running,
         .after = idle,
         .changedRows = {0, 1},
         .insertedFrom = 2,
         .insertedTo = 2},
        {.name = "from none", .before = {}, .after = running, .insertedFrom = 0, .insertedTo = 1},
        {.name = "to none", .before = running, .after = {}, .removedFrom = 0, .removedTo = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedRowsModel model;
        model.setRows(c.before);
        // The spies are attached after the first setRows, so the signals from filling the empty
        // model are not counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setRows(c.after);

        EXPECT_EQ(model.rows(), c.after);
        ASSERT_EQ(model.rowCount(), c.after.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(model.data(model.index(row), PlacedRowsModel::EntryRole), c.after.at(row));
        }
        // Flattening the ranges accepts one signal for rows 0 to 1 as well as two single-row
        // signals. A row told twice or out of order still fails.
        std::vector<int> changedRows;
        for (const QList<QVariant>& signal : changed) {
            const auto from = signal.at(0).toModelIndex().row();
            const auto to = signal.at(1).toModelIndex().row();
            for (int row = from; row <= to; ++row) changedRows.push_back(row);
        }
        EXPECT_EQ(changedRows, c.changedRows);
        // A reset would make a view drop its items, even if the rows came out right.
        EXPECT_EQ(reset.count(), 0);
        // Asserted, not just expected, because at(0) below needs a recorded signal. Argument 0 is
        // the parent index, so the first and last rows are arguments 1 and 2.
        ASSERT_EQ(removed.count(), c.removedFrom < 0 ? 0 : 1);
        if (c.removedFrom >= 0) {
            EXPECT_EQ(removed.at(0).at(1).toInt(), c.removedFrom);
            EXPECT_EQ(removed.at(0).at(2).toInt(), c.removedTo);
        }
        ASSERT_EQ(inserted.count(), c.insertedFrom < 0 ? 0 : 1);
        if (c.insertedFrom >= 0) {
            EXPECT_EQ(inserted.at(0).at(1).toInt(), c.insertedFrom);
            EXPECT_EQ(inserted.at(0).at(2).toInt(), c.insertedTo);
        }
    }
}

} // namespace
} // namespace quendral
