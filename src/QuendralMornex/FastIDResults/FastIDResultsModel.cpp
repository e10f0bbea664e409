/*
 * Feeds a Qt view with result rows whose texts are worked out when an entry is stored, so that
 * reading a row mostly hands back finished values. Entries arrive as a whole list through
 * resetEntries or singly through updateEntry, and both turn them into rows with prepared. The
 * photo folder and the locale shape some of those texts, so preparedWith_ remembers the pair that
 * all rows share, and is empty when they may differ. Single inserts rely on the rows being in
 * ascending entry number.
 */
#include "QuendralMornex/FastIDResults/FastIDResultsModel.h"

#include <algorithm>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/RunSessions/EbaySoldListingsURLBuilder.h"

namespace quendral {

namespace {

QString fastIDModelText(const std::string& text) { return QString::fromStdString(text); }

// The switch has no default, so a compiler can warn when a new stripe is not handled. The return
// after it covers a value outside the enumeration.
QString fastIDStripeName(FastIDResultRules::RowStripe stripe)
{
    switch (stripe) {
    case FastIDResultRules::RowStripe::failed: return QStringLiteral("failed");
    case FastIDResultRules::RowStripe::even: return QStringLiteral("even");
    case FastIDResultRules::RowStripe::odd: return QStringLiteral("odd");
    }
    return QStringLiteral("odd");
}

} // namespace

FastIDResultsModel::FastIDResultsModel(QObject* parent) : QAbstractListModel(parent) {}

int FastIDResultsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and Qt expects a list model to report no
    // children for it.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FastIDResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Row& row = rowAt(index.row());
    switch (role) {
    case rowIDRole: return fastIDModelText(row.entry.id().uuidString());
    // The cast selects one of QVariant's integer constructors; where a 64-bit integer is a plain
    // long, the call would be ambiguous without it.
    case entryNumberRole: return static_cast<qlonglong>(row.entry.entryNumber);
    case itemTextRole: return row.itemText;
    case photoCountTextRole: return row.photoCountText;
    case thumbnailURLRole: return row.thumbnailURL;
    // Taken from the first photo, the same one the thumbnail shows, so picture and rotation belong
    // together.
    case rotationDegreesRole: return row.entry.row.images.empty() ? 0 : row.entry.row.images.front().rotationDegrees;
    case categoryTextRole: return row.categoryText;
    case lowPriceTextRole: return row.lowPriceText;
    case highPriceTextRole: return row.highPriceText;
    case canVerifyPriceRole: return !row.entry.isFailed() && row.soldListingsURL.has_value();
    case confidenceLabelRole: return row.confidenceLabel;
    case confidenceTintRole: return row.confidenceTint;
    case notesTextRole: return row.notesText;
    case isFailedRole: return row.entry.isFailed();
    case stripeRole: return row.stripe;
    default: return {};
    }
}

// Delegates in QML reach a value by these names, so a role added to data needs its entry here as
// well.
QHash<int, QByteArray> FastIDResultsModel::roleNames() const
{
    return {{rowIDRole, "rowID"},
            {entryNumberRole, "entryNumber"},
            {itemTextRole, "itemText"},
            {photoCountTextRole, "photoCountText"},
            {thumbnailURLRole, "thumbnailURL"},
            {rotationDegreesRole, "rotationDegrees"},
            {categoryTextRole, "categoryText"},
            {lowPriceTextRole, "lowPriceText"},
            {highPriceTextRole, "highPriceText"},
            {canVerifyPriceRole, "canVerifyPrice"},
            {confidenceLabelRole, "confidenceLabel"},
            {confidenceTintRole, "confidenceTint"},
            {notesTextRole, "notesText"},
            {isFailedRole, "isFailed"},
            {stripeRole, "stripe"}};
}

FastIDResultsModel::Row FastIDResultsModel::prepared(FastIDResultEntry entry, const std::filesystem::path& photoFolder,
                                                     const std::string& localeId)
{
    using namespace FastIDResultRules;
    Row row;
    row.keys = FastIDSortKeys::of(entry);
    row.itemText = fastIDModelText(itemNameText(entry.result));
    row.photoCountText = fastIDModelText(photoCountText(entry.row.images.size()));
    // A stored name that is not one plain file name shows the placeholder.
    if (!entry.row.images.empty()) {
        if (const auto file = storedImageFilePath(photoFolder, entry.row.images.front().storedFilename)) {
            row.thumbnailURL = QUrl::fromLocalFile(QString::fromStdString(file->string()));
        }
    }
    row.categoryText = fastIDModelText(categoryText(entry.result));
    row.lowPriceText = fastIDModelText(priceText(entry.result.estimatedPriceLow, localeId));
    row.highPriceText = fastIDModelText(priceText(entry.result.estimatedPriceHigh, localeId));
    row.soldListingsURL = EbaySoldListingsURLBuilder::url(entry.result);
    row.confidenceLabel = fastIDModelText(entry.confidenceLabel());
    row.confidenceTint = fastIDModelText(confidenceTint(entry));
    row.notesText = fastIDModelText(entry.notesText());
    row.stripe = fastIDStripeName(rowStripe(entry));
    // The move comes last because every text above is read from the entry; moved earlier, they
    // would be built from an emptied one.
    row.entry = std::move(entry);
    return row;
}

// When ids and entry numbers match in the same order, rows are changed in place, which spares the
// view a reset and the loss of its selection. With rows 1, 2, 3 and a new result for 2, a single
// dataChanged goes out; a list of 1, 3 resets the model.
void FastIDResultsModel::resetEntries(std::vector<FastIDResultEntry> entries, const std::filesystem::path& photoFolder,
                                      const std::string& localeId)
{
    // The sizes are compared first because this form of std::equal would read past the end of
    // rows_ if more entries came in.
    const bool sameRows = entries.size() == rows_.size() &&
                          std::equal(
                              entries.begin(), entries.end(), rows_.begin(), [](const auto& entry, const Row& row) {
                                  return entry.id() == row.entry.id() && entry.entryNumber == row.entry.entryNumber;
                              });
    if (!sameRows) {
        beginResetModel();
        rows_.clear();
        rows_.reserve(entries.size());
        for (FastIDResultEntry& entry : entries) rows_.push_back(prepared(std::move(entry), photoFolder, localeId));
        endResetModel();
        preparedWith_.emplace(photoFolder, localeId);
        return;
    }
    const bool preparedAlike = preparedWith_ && preparedWith_->first == photoFolder &&
                               preparedWith_->second == localeId;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        // With the same folder and locale, an equal entry would give the same texts, so preparing
        // it again is skipped.
        if (preparedAlike && entries[index] == rows_[index].entry) continue;
        Row next = prepared(std::move(entries[index]), photoFolder, localeId);
        // Besides the entry, only the thumbnail and the two prices depend on folder or locale. If
        // these match too, the row looks the same and no signal is sent, as for a row without
        // photos or prices after a change of locale.
        if (next.entry == rows_[index].entry && next.thumbnailURL == rows_[index].thumbnailURL &&
            next.lowPriceText == rows_[index].lowPriceText && next.highPriceText == rows_[index].highPriceText) {
            continue;
        }
        rows_[index] = std::move(next);
        const QModelIndex changed = this->index(static_cast<int>(index));
        emit dataChanged(changed, changed);
    }
    // Every row now shows what these would prepare from its entry.
    preparedWith_.emplace(photoFolder, localeId);
}

// Called before a single row is prepared. If its folder or locale differs from the shared pair,
// the pair is forgotten, so the next resetEntries prepares every row again. Otherwise, one price
// written for "de_DE" among "en_US" rows would be skipped as up to date by a later "en_US" reset.
void FastIDResultsModel::preparedOne(const std::filesystem::path& photoFolder, const std::string& localeId)
{
    if (preparedWith_ && (preparedWith_->first != photoFolder || preparedWith_->second != localeId)) {
        preparedWith_.reset();
    }
}

void FastIDResultsModel::updateEntry(FastIDResultEntry entry, const std::filesystem::path& photoFolder,
                                     const std::string& localeId)
{
    if (const std::optional<int> existing = rowOf(entry.id())) {
        if (rowAt(*existing).entry == entry) return;
        preparedOne(photoFolder, localeId);
        rows_[static_cast<std::size_t>(*existing)] = prepared(std::move(entry), photoFolder, localeId);
        const QModelIndex changed = index(*existing);
        emit dataChanged(changed, changed);
        return;
    }
    // Finds the first row whose number is not below the new one: among 1, 2, 5, a new 3 goes to
    // position 2. An empty list gives position 0.
    const auto place = std::lower_bound(
        rows_.begin(), rows_.end(), entry.entryNumber,
        [](const Row& row, std::int64_t number) { return row.entry.entryNumber < number; });
    const int position = static_cast<int>(place - rows_.begin());
    preparedOne(photoFolder, localeId);
    // Qt requires this announcement before the rows change and the closing call after it. Nothing
    // alters rows_ in between, so the iterator found above is still valid for the insert.
    beginInsertRows({}, position, position);
    rows_.insert(place, prepared(std::move(entry), photoFolder, localeId));
    endInsertRows();
}

void FastIDResultsModel::removeEntry(const Uuid& rowID)
{
    const std::optional<int> existing = rowOf(rowID);
    // An unknown id leaves without any signal, so removing the same entry twice does no harm.
    if (!existing) return;
    beginRemoveRows({}, *existing, *existing);
    rows_.erase(rows_.begin() + *existing);
    endRemoveRows();
}

// A linear search, since the rows are ordered by entry number and not by id.
std::optional<int> FastIDResultsModel::rowOf(const Uuid& rowID) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const Row& row) { return row.entry.id() == rowID; });
    if (found == rows_.end()) return std::nullopt;
    return static_cast<int>(found - rows_.begin());
}

// Every row counts as a group and those that did not fail as identified: 5 rows with 2 failures
// give 5 and 3.
FastIDResultRules::Counts FastIDResultsModel::counts() const
{
    FastIDResultRules::Counts counts{.groups = rows_.size()};
    counts.identified = static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return !row.entry.isFailed(); }));
    return counts;
}

} // namespace quendral
