/*
 * Serves the legacy shipping pickers by reading the store's cached service catalog at the moment
 * of each call and running it through the shared option rules. No catalog copy is held here; the
 * only state of its own is a revision counter, raised by the two store signals wired up in the
 * constructor, so views know when to ask again. Construction also installs the legacy shipping
 * rules into the working copies, when there are any, which ties snapshot edits made there to the
 * same rule set.
 */
#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"

#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"

namespace quendral {

namespace {

// Keeps the order of the option pairs, so the picker lists them as the rules declare them.
QStringList legacyOptionLabels(const std::vector<EbayLegacyTradingOption>& options)
{
    QStringList labels;
    for (const auto& option : options) labels << QString::fromStdString(option.label);
    return labels;
}

} // namespace

LegacyShippingOptions::LegacyShippingOptions(AppStore& store, DraftWorkingCopies* workingCopies, QObject* parent)
    : LegacyShippingServiceChoices(parent), store_(store)
{
    // Without working copies the object still serves the pickers; only the rule hand-over is
    // skipped.
    if (workingCopies) {
        workingCopies->setLegacyShippingRules({
            .editableDetails = LegacyShippingWorkingDetails::editableLegacyShippingDetails,
            .synchronizedDetails =
                [workingCopies](const ListingEditorSnapshot& snapshot,
                                const std::optional<TradingShippingDetailsSnapshot>& existing) {
                    // The structure mode is resolved from the snapshot passed in on each call, not
                    // captured at installation, so a draft whose mode has changed since is
                    // synchronized under its current one.
                    return LegacyShippingWorkingDetails::synchronizedLegacyShippingDetails(
                        snapshot, workingCopies->resolvedDraftPublishStructureMode(snapshot), existing);
                },
        });
    }
    connect(store_.ebayAccount(), &EbayAccountStore::ebayShippingServiceCatalogByEnvironmentChanged, this,
            &LegacyShippingOptions::noteCatalogChange);
    // The catalog on offer also depends on the seller's marketplace.
    connect(&store_, &AppStore::profileChanged, this, &LegacyShippingOptions::noteCatalogChange);
}

void LegacyShippingOptions::noteCatalogChange()
{
    // Raised before the signal, so a binding that re-reads the revision in response sees a new
    // number, such as 1 after 0, and evaluates again.
    ++catalogRevision_;
    emit catalogChanged();
}

std::vector<EbayShippingServiceSummary> LegacyShippingOptions::services(ActiveLegacyShippingServiceScope scope,
                                                                        std::string_view marketplaceID,
                                                                        EbayLegacyShippingRateType rateType) const
{
    // The environment comes from the current profile, so a profile change can select another
    // cached catalog even when no catalog was reloaded.
    const auto catalog = store_.ebayAccount()->cachedEbayShippingServiceCatalog(
        store_.profile().effectiveEbayEnvironment());
    return scope == ActiveLegacyShippingServiceScope::domestic
               ? LegacyShippingServiceOptions::ebayLegacyShippingServices(catalog, marketplaceID, rateType)
               : LegacyShippingServiceOptions::ebayLegacyInternationalShippingServices(catalog, marketplaceID,
                                                                                       rateType);
}

QStringList LegacyShippingOptions::serviceLabels(bool international, const QString& marketplaceID,
                                                 const QString& rateType) const
{
    // QML passes the rate type as text; flat is the fallback handed to the resolver.
    const auto offered = services(
        international ? ActiveLegacyShippingServiceScope::international : ActiveLegacyShippingServiceScope::domestic,
        marketplaceID.toStdString(),
        resolvedEbayLegacyShippingRateType(rateType.toStdString(), EbayLegacyShippingRateType::flat));
    // The rows model builds its picker labels with this same lookup class, so equal service lists
    // give equal labels in both places.
    const EbayShippingServiceDisplayLookup lookup(offered);
    QStringList labels;
    for (const std::string& label : lookup.labels()) {
        labels << QString::fromStdString(label);
    }
    return labels;
}

QString LegacyShippingOptions::rateTypeLabel(const QString& value) const
{
    return QString::fromStdString(LegacyShippingServiceOptions::ebayLegacyOptionLabel(
        value.toStdString(), LegacyShippingServiceOptions::ebayLegacyShippingRateTypeOptionPairs()));
}

QString LegacyShippingOptions::returnWindowLabel(const QString& value) const
{
    return QString::fromStdString(LegacyShippingServiceOptions::ebayLegacyOptionLabel(
        value.toStdString(), LegacyShippingServiceOptions::ebayLegacyReturnWindowOptionPairs()));
}

QStringList LegacyShippingOptions::rateTypeLabels() const
{
    return legacyOptionLabels(LegacyShippingServiceOptions::ebayLegacyShippingRateTypeOptionPairs());
}

QStringList LegacyShippingOptions::returnWindowLabels() const
{
    return legacyOptionLabels(LegacyShippingServiceOptions::ebayLegacyReturnWindowOptionPairs());
}

} // namespace quendral
