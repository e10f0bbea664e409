// The Fast ID results model handed the same entries again: a run's end gives
// back every entry it has already shown, and what each row shows still
// follows the photo folder and the locale it is given.

#include "QuendralMornex/FastIDResults/FastIDResultsModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

std::vector<FastIDResultEntry> lampEntries(int count)
{
    std::vector<FastIDResultEntry> entries;
    for (int number = 1; number <= count; ++number) {
        FastIDResultEntry entry;
        entry.row.id = Uuid::random();
        entry.row.images = {
            ImportedImage(Uuid::random(), "IMG.JPG", "photo-" + std::to_string(number) + ".jpg", Date{})};
        entry.entryNumber = number;
        entry.result.status = RowRunStatus::success;
        entry.result.identifiedItem = "Brass lamp " + std::to_string(number);
        entry.result.estimatedPriceLow = "1250.5";
        entry.result.estimatedPriceHigh = "2000";
        entries.push_back(entry);
    }
    return entries;
}

/// What every row shows that the folder or the locale can change.
std::vector<QStringList> shown(const FastIDResultsModel& model)
{
    std::vector<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        rows.push_back({model.data(index, FastIDResultsModel::thumbnailURLRole).toUrl().toString(),
                        model.data(index, FastIDResultsModel::lowPriceTextRole).toString(),
                        model.data(index, FastIDResultsModel::highPriceTextRole).toString()});
    }
    return rows;
}

std::vector<QStringList> freshlyShown(const std::vector<FastIDResultEntry>& entries,
                                      const std::filesystem::path& folder, const std::string& localeId)
{
    FastIDResultsModel fresh;
    fresh.resetEntries(entries, folder, localeId);
    return shown(fresh);
}

TEST(FastIDResultsModelTest, TheSameEntriesAgainShowWhatTheirFolderAndLocaleGiveAndTellOnlyChanges)
{
    const std::vector<FastIDResultEntry> entries = lampEntries(3);
    FastIDResultsModel model;
    model.resetEntries(entries, "/photos/a", "en_US");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // A run's end hands back what it showed row by row.
    model.resetEntries(entries, "/photos/a", "en_US");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(shown(model), freshlyShown(entries, "/photos/a", "en_US"));

    struct Case {
        std::string name;
        std::filesystem::path folder;
        std::string localeId;
    };
    for (const Case& c : std::vector<Case>{{"another photo folder", "/photos/b", "en_US"},
                                           {"another locale", "/photos/b", "de_DE"},
                                           {"both back", "/photos/a", "en_US"}}) {
        SCOPED_TRACE(c.name);
        changed.clear();
        model.resetEntries(entries, c.folder, c.localeId);
        EXPECT_EQ(shown(model), freshlyShown(entries, c.folder, c.localeId));
        EXPECT_EQ(changed.count(), 3);
    }

    // One row prepared with another folder in between: the next hand-back
    // brings that row back to the folder the others were prepared with too.
    FastIDResultEntry moved = entries[1];
    moved.result.identifiedItem = "Brass lamp, moved";
    model.updateEntry(moved, "/photos/c", "en_US");
    std::vector<FastIDResultEntry> again = entries;
    again[1] = moved;
    model.resetEntries(again, "/photos/a", "en_US");
    EXPECT_EQ(shown(model), freshlyShown(again, "/photos/a", "en_US"));
    EXPECT_EQ(reset.count(), 0);
}

} // namespace
} // namespace quendral
