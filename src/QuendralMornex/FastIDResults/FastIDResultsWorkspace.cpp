#include "QuendralMornex/FastIDResults/FastIDResultsWorkspace.h"

#include <QVariantMap>

#include <algorithm>
#include <utility>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralDomain/Drafts/ListingPricingGuidanceDomain.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

FastIDResultsWorkspace::FastIDResultsWorkspace(MainViewState& viewState, AppStore& store, Wiring wiring,
                                               QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), wiring_(std::move(wiring))
{
    PhotoLibraryStore* library = store_.photoLibrary();
    connect(library, &PhotoLibraryStore::rowsChanged, this, [this] { rebuildEntries(); });
    connect(library, &PhotoLibraryStore::rowRunResultsByRowIDChanged, this, [this] { rebuildEntries(); });
    connect(library, &PhotoLibraryStore::rowRunStateChanged, this, [this](const Uuid& rowID) { updateEntry(rowID); });
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this] {
        if (rows_.sortState() == sortState()) return;
        rows_.setSortState(sortState());
        emit changed();
    });
    connect(store_.runs(), &RunStore::lastRunResultsFilePathChanged, this, &FastIDResultsWorkspace::changed);
    connect(store_.runs(), &RunStore::activeRunConfigurationChanged, this, &FastIDResultsWorkspace::changed);
    rows_.setSortState(sortState());
    rebuildEntries();
}

FastIDSortState FastIDResultsWorkspace::sortState() const
{
    const DraftsViewState& drafts = viewState_.draftsState();
    return {.field = drafts.fastIDSortField, .ascending = drafts.fastIDSortAscending};
}

void FastIDResultsWorkspace::rebuildEntries()
{
    const PhotoLibraryStore* library = store_.photoLibrary();
    model_.resetEntries(FastIDResultRules::resultEntries(library->rows(), library->rowRunResultsByRowID()),
                        store_.backings().imageFolder, locale::currentLocale());
    emit changed();
}

void FastIDResultsWorkspace::updateEntry(const Uuid& rowID)
{
    const PhotoLibraryStore* library = store_.photoLibrary();
    const auto& rows = library->rows();
    const auto result = library->rowRunResultsByRowID().find(rowID);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const ImageRow& each) { return each.id == rowID; });
    if (result == library->rowRunResultsByRowID().end() || row == rows.end()) {
        model_.removeEntry(rowID);
    } else {
        model_.updateEntry({.row = *row, .entryNumber = (row - rows.begin()) + 1, .result = result->second},
                           store_.backings().imageFolder, locale::currentLocale());
    }
    emit changed();
}

bool FastIDResultsWorkspace::hasEntries() const { return model_.rowCount() > 0; }

QVariantList FastIDResultsWorkspace::countBadges() const
{
    QVariantList badges;
    for (const FastIDResultRules::RibbonBadge& badge : FastIDResultRules::countBadges(model_.counts())) {
        badges.append(QVariantMap{{QStringLiteral("text"), QString::fromStdString(badge.text)},
                                  {QStringLiteral("systemImage"), QString::fromStdString(badge.systemImage)},
                                  {QStringLiteral("tint"), QString::fromStdString(badge.tint)}});
    }
    return badges;
}

QString FastIDResultsWorkspace::sortBadgeText() const
{
    return QString::fromStdString(FastIDResultRules::sortBadge(sortState()).text);
}

QString FastIDResultsWorkspace::sortBadgeSymbol() const
{
    return QString::fromStdString(FastIDResultRules::sortBadge(sortState()).systemImage);
}

bool FastIDResultsWorkspace::canExportResults() const
{
    return FastIDResultRules::canExportResults(store_.runs()->lastRunResultsFilePath());
}

bool FastIDResultsWorkspace::showsCategoryColumn() const
{
    // The current run setup decides, not the run that produced the results.
    return store_.runs()->activeRunConfiguration().categorySuggestionsEnabled;
}

QVariantList FastIDResultsWorkspace::columns() const
{
    const FastIDSortState sort = sortState();
    QVariantList result;
    for (const FastIDResultRules::Column& column : FastIDResultRules::columns(showsCategoryColumn())) {
        const bool isActive = column.sortField == sort.field;
        result.append(QVariantMap{
            {QStringLiteral("title"), QString::fromStdString(column.title)},
            {QStringLiteral("width"), column.width},
            {QStringLiteral("isTrailing"), column.isTrailing},
            {QStringLiteral("isSortable"), column.sortField.has_value()},
            {QStringLiteral("field"), column.sortField ? static_cast<int>(*column.sortField) : -1},
            {QStringLiteral("isActive"), isActive},
            {QStringLiteral("arrowSymbol"),
             isActive ? QString::fromStdString(FastIDResultRules::sortArrowSymbol(sort.ascending)) : QString()},
        });
    }
    return result;
}

qreal FastIDResultsWorkspace::minimumTableWidth() const
{
    return FastIDResultRules::minimumTableWidth(showsCategoryColumn());
}

qreal FastIDResultsWorkspace::columnsWidth() const
{
    const std::vector<FastIDResultRules::Column> all = FastIDResultRules::columns(showsCategoryColumn());
    qreal total = 2 * FastIDResultRules::rowHorizontalInset;
    for (const FastIDResultRules::Column& column : all) total += column.width;
    return total + FastIDResultRules::columnSpacing * static_cast<qreal>(all.size() - 1);
}

QString FastIDResultsWorkspace::pricingEstimateNotice() const
{
    return QString::fromUtf8(ListingPricingGuidance::compactEstimateDisclaimer.data(),
                             static_cast<qsizetype>(ListingPricingGuidance::compactEstimateDisclaimer.size()));
}

void FastIDResultsWorkspace::toggleSort(int field)
{
    if (field < static_cast<int>(FastIDSortField::entryNumber) ||
        field > static_cast<int>(FastIDSortField::confidence)) {
        return;
    }
    const FastIDSortState next = FastIDResultRules::toggleFastIDSort(sortState(), static_cast<FastIDSortField>(field));
    viewState_.updateDraftsState([&](DraftsViewState& drafts) {
        drafts.fastIDSortField = next.field;
        drafts.fastIDSortAscending = next.ascending;
    });
}

void FastIDResultsWorkspace::openSoldListings(const QString& rowID)
{
    const std::optional<Uuid> id = Uuid::parse(rowID.toStdString());
    if (!id) return;
    const std::optional<int> row = model_.rowOf(*id);
    if (!row) return;
    const FastIDResultsModel::Row& entry = model_.rowAt(*row);
    if (entry.entry.isFailed() || !entry.soldListingsURL) return;
    // Only eBay's https search leaves the application.
    if (entry.soldListingsURL->scheme() == "https") PlatformWorkspace::open(*entry.soldListingsURL);
}

void FastIDResultsWorkspace::exportResultsCSV()
{
    if (!canExportResults() || !wiring_.downloadLastRunResultsFile) return;
    wiring_.downloadLastRunResultsFile();
}

} // namespace quendral
