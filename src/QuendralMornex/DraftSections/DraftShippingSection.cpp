/*
 * Serves the Shipping card's policy, return, postal code and country rows from the open draft's
 * working snapshot, and keeps a shipping service catalog load going while the draft is in legacy
 * mode. Setters write through edit(), and the result comes back as a working-copy signal. That
 * signal, the store's signals, open() and close() all end in noteChange(), which first reconsiders
 * the catalog load and then emits changed(). The load is tied to an identity made from the
 * marketplace and the shipping configuration, so a new identity replaces it, and closing or
 * leaving legacy mode cancels it.
 */
#include "QuendralMornex/DraftSections/DraftShippingSection.h"

#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralMornex/DraftSections/DraftLegacyShippingMode.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralWorkflowCore/DraftEditing/DraftShippingSectionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftPricingSectionRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {

namespace {

namespace Key = EbayDraftPublishFieldKey;
namespace Rules = DraftShippingSectionRules;

QString qText(const std::string& text) { return QString::fromStdString(text); }

QStringList qTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts) list.append(QString::fromStdString(text));
    return list;
}

// Gives the country lookup the plain one-argument form the option rules take. country() and
// setCountry() must pass the same function, or a name shown in the list would not be found again
// when picked.
std::string countryLabel(std::string_view code) { return EbayCountryResolver::displayName(code); }

} // namespace

DraftShippingSection::DraftShippingSection(AppStore& store, DraftWorkingCopies& workingCopies, QObject* parent)
    : QObject(parent), store_(store), workingCopies_(workingCopies)
{
    // Setters emit nothing themselves, so the redraw after an edit arrives here. Other drafts'
    // edits are ignored.
    connect(&workingCopies_, &DraftWorkingCopies::workingCopyChanged, this, [this](const Uuid& draftID) {
        if (opening_ && opening_->draftID == draftID) noteChange();
    });
    // The mode, the policies and the service options follow the store.
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this,
            &DraftShippingSection::noteChange);
    // Fires when catalog data changes, which includes this section's own load.
    // reconsiderCatalogTask() then finds the same identity with its token still held, so the
    // signal doesn't start another load.
    connect(store_.ebayAccount(), &EbayAccountStore::ebayShippingServiceCatalogByEnvironmentChanged, this,
            &DraftShippingSection::noteChange);
    // A stored draft's own mode (a conversion to business policies) follows the draft store.
    connect(store_.drafts(), &DraftStore::savedDraftsChanged, this, &DraftShippingSection::noteChange);
    // The profile decides the environment, and through it the cached account that the mode and the
    // policy lists rest on.
    connect(&store_, &AppStore::profileChanged, this, &DraftShippingSection::noteChange);
    connect(&store_, &AppStore::sellerWorkspacesByEnvironmentChanged, this, &DraftShippingSection::noteChange);
    // Legacy mode's backend plugs in here, made over this section:
    legacyMode_ = new DraftLegacyShippingMode(*this, store_, workingCopies_, this);
}

// Cancels the load so that it doesn't go on for a section that is gone.
DraftShippingSection::~DraftShippingSection() { cancelCatalogTask(); }

// --- Opening ------------------------------------------------------------------------------------

void DraftShippingSection::open(Opening opening)
{
    // Must be in place before noteChange(), which reads the new draft's mode, id and marketplace
    // to decide on the catalog load.
    opening_ = std::move(opening);
    noteChange();
}

// Returns false before open() for a malformed or unknown id, so the card stays on what it showed.
// The marketplace id is taken as given, without a check.
bool DraftShippingSection::openDraft(const QString& draftID, const QString& marketplaceID)
{
    const std::optional<Uuid> id = Uuid::parse(draftID.toStdString());
    if (!id) return false;
    const bool isSavedDraft = workingCopies_.storedSavedDraft(*id) != nullptr;
    // A draft made by a run is accepted even when no saved draft exists under the id.
    if (!isSavedDraft && !workingCopies_.originalPostRunDraftSnapshot(*id)) return false;
    open({.draftID = *id,
          .snapshot = workingCopies_.persistedSavedDraftSnapshot(*id, {}),
          .marketplaceID = marketplaceID.toStdString(),
          .defaultsToFirstOption = true,
          .currentLocationDisplay = {}});
    return true;
}

void DraftShippingSection::close()
{
    if (!opening_) return;
    // Cleared before noteChange(): isLegacyMode() is then false, which is what cancels a running
    // load.
    opening_.reset();
    noteChange();
}

// --- What both contents read ----------------------------------------------------------------------

EbayEnvironment DraftShippingSection::environment() const { return store_.profile().effectiveEbayEnvironment(); }

std::optional<EbayAccountDataSnapshot> DraftShippingSection::cachedAccount() const
{
    return store_.cachedEbayAccountData(environment());
}

ListingEditorSnapshot DraftShippingSection::fallbackSnapshot() const
{
    if (!opening_) return {};
    // A saved draft's stored snapshot follows the store (a conversion to
    // business policies shows at once); a live listing keeps what it was given.
    return workingCopies_.persistedSavedDraftSnapshot(opening_->draftID, opening_->snapshot);
}

ListingEditorSnapshot DraftShippingSection::workingSnapshot() const
{
    if (!opening_) return {};
    // Unlike fallbackSnapshot(), this one carries the edits made on the card.
    return workingCopies_.savedDraftSnapshot(opening_->draftID, opening_->snapshot);
}

// Resolved from the persisted snapshot rather than the working one, so edits not yet stored have
// no say in the mode.
EbayDraftPublishStructureMode DraftShippingSection::effectiveMode() const
{
    return LegacyShippingWorkingDetails::resolvedDraftPublishStructureMode(fallbackSnapshot(), cachedAccount());
}

bool DraftShippingSection::isLegacyMode() const
{
    // The test of opening_ comes first because effectiveMode() would otherwise resolve a mode for
    // a default snapshot, and a closed card could count as legacy.
    return opening_ && effectiveMode() == EbayDraftPublishStructureMode::legacyTrading;
}

// Combines two sources for the same draft: the working snapshot and the legacy details the working
// copies hold beside it. The shipping configuration, and so the catalog identity, is derived from
// the result.
TradingShippingDetailsSnapshot DraftShippingSection::editableLegacyDetails() const
{
    if (!opening_) return {};
    return LegacyShippingWorkingDetails::editableLegacyShippingDetails(
        workingSnapshot(), workingCopies_.savedDraftLegacyShippingDetails(opening_->draftID, opening_->snapshot));
}

EbayLegacyShippingTypeConfiguration DraftShippingSection::shippingConfiguration() const
{
    const TradingShippingDetailsSnapshot details = editableLegacyDetails();
    // The configuration depends on the presence of international shipping as well as on the type,
    // so adding or removing it can change the catalog identity too.
    return EbayLegacyShippingTypeResolver::configuration(details.shippingType, details.hasInternationalShipping());
}

bool DraftShippingSection::calculatedRatesInUse() const { return Rules::calculatedRatesInUse(shippingConfiguration()); }

// Equal strings mean that a load already started still fits. A closed section gives an empty one.
std::string DraftShippingSection::catalogTaskIdentity() const
{
    if (!opening_) return {};
    return Rules::catalogTaskIdentity(opening_->marketplaceID, shippingConfiguration());
}

// --- Business-policy content --------------------------------------------------------------------

std::vector<EbayPolicySummary> DraftShippingSection::fulfillmentPolicies() const
{
    const auto account = cachedAccount();
    // With no cached account the list is empty, just as for an account without such policies.
    return account ? account->policies.fulfillmentPolicies : std::vector<EbayPolicySummary>{};
}

std::vector<EbayPolicySummary> DraftShippingSection::returnPolicies() const
{
    const auto account = cachedAccount();
    return account ? account->policies.returnPolicies : std::vector<EbayPolicySummary>{};
}

// Needs no open draft, since the choices come from the account alone.
QStringList DraftShippingSection::shippingPolicyLabels() const
{
    return qTexts(DraftPricingSectionRules::policyPicker(fulfillmentPolicies(), false, {}).labels);
}

QString DraftShippingSection::shippingPolicyPlaceholder() const
{
    return qText(
        DraftPricingSectionRules::policyPicker(fulfillmentPolicies(), false, Rules::shippingPolicyEmptyListText)
            .placeholder);
}

QString DraftShippingSection::shippingPolicy() const
{
    if (!opening_) return {};
    const auto policies = fulfillmentPolicies();
    // With defaultsToFirstOption set, the picker offers a default id for a draft that stores none.
    // It is used for the label and not written back.
    const auto picker = DraftPricingSectionRules::policyPicker(policies, opening_->defaultsToFirstOption, {});
    return qText(DraftListingFieldRules::policyLabel(workingSnapshot(), Key::fulfillmentPolicyID,
                                                     picker.defaultPolicyID, policies));
}

void DraftShippingSection::setShippingPolicy(const QString& text)
{
    // Fetched before the edit, so the callback matches the chosen label against one fixed list.
    const auto policies = fulfillmentPolicies();
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setPolicy(snapshot, Key::fulfillmentPolicyID, text.toStdString(), policies, true);
    });
}

QStringList DraftShippingSection::returnPolicyLabels() const
{
    return qTexts(DraftPricingSectionRules::policyPicker(returnPolicies(), false, {}).labels);
}

QString DraftShippingSection::returnPolicyPlaceholder() const
{
    return qText(
        DraftPricingSectionRules::policyPicker(returnPolicies(), false, Rules::returnPolicyEmptyListText).placeholder);
}

// Works as shippingPolicy() does, with the return policy list and key; a change to one pair of
// accessors usually concerns the other.
QString DraftShippingSection::returnPolicy() const
{
    if (!opening_) return {};
    const auto policies = returnPolicies();
    const auto picker = DraftPricingSectionRules::policyPicker(policies, opening_->defaultsToFirstOption, {});
    return qText(
        DraftListingFieldRules::policyLabel(workingSnapshot(), Key::returnPolicyID, picker.defaultPolicyID, policies));
}

void DraftShippingSection::setReturnPolicy(const QString& text)
{
    const auto policies = returnPolicies();
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setPolicy(snapshot, Key::returnPolicyID, text.toStdString(), policies, true);
    });
}

QString DraftShippingSection::postalCode() const
{
    if (!opening_) return {};
    // Reading applies the same sanitizer and length limit as setPostalCode(), so a value stored by
    // another route is shown under the same rule.
    return qText(EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
        DraftListingFieldRules::publishFieldValue(workingSnapshot(), Key::legacyPostalCode, ""),
        EbayLegacyTradingFieldSanitizer::postalCodeMaxLength));
}

void DraftShippingSection::setPostalCode(const QString& text)
{
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setPublishFieldValue(
            snapshot, Key::legacyPostalCode,
            EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(text.toStdString(),
                                                                 EbayLegacyTradingFieldSanitizer::postalCodeMaxLength));
    });
}

QString DraftShippingSection::country() const
{
    if (!opening_) return {};
    // The draft stores a country code while the card shows its name. The code list and
    // countryLabel translate between them, here and in setCountry().
    return qText(DraftListingFieldRules::mappedOptionLabel(workingSnapshot(), Key::legacyCountry, "",
                                                           Rules::countryCodes(), countryLabel));
}

void DraftShippingSection::setCountry(const QString& text)
{
    const std::vector<std::string> codes = Rules::countryCodes();
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setMappedOption(snapshot, Key::legacyCountry, text.toStdString(), codes, false,
                                                countryLabel);
    });
}

QStringList DraftShippingSection::countryNames()
{
    // Built on the first call and kept for the life of the process; the names depend on neither
    // draft nor account.
    static const QStringList names = qTexts(Rules::countryNames());
    return names;
}

QString DraftShippingSection::locationNote() const
{
    // Also answers while closed, with an empty location, so the note doesn't need an open draft.
    return qText(Rules::locationNote(opening_ ? opening_->currentLocationDisplay : std::string()));
}

// --- Writing ------------------------------------------------------------------------------------

void DraftShippingSection::edit(const std::function<void(ListingEditorSnapshot&)>& change)
{
    if (!opening_) return;
    // The working copies announce the change, which redraws the card.
    workingCopies_.editSavedDraftWorkingSnapshot(opening_->draftID, opening_->snapshot, change);
}

void DraftShippingSection::noteChange()
{
    // Runs before the signal, so listeners that read the section find the catalog load already
    // matched to the new state.
    reconsiderCatalogTask();
    emit changed();
}

// --- Catalog task -------------------------------------------------------------------------------

void DraftShippingSection::reconsiderCatalogTask()
{
    // Besides stopping the load, this guards the code below: legacy mode implies an open draft, so
    // opening_ can be dereferenced from here on.
    if (!isLegacyMode()) return cancelCatalogTask();
    const std::string identity = catalogTaskIdentity();
    // noteChange() runs on each edit of the draft, so without this test typing in a field would
    // restart the load again and again. The token is kept after a load ends, so a finished one
    // isn't repeated for the same identity either.
    if (catalogToken_ && identity == runningCatalogIdentity_) return;
    // Must come before the assignment below, because cancelling also clears
    // runningCatalogIdentity_.
    cancelCatalogTask();
    runningCatalogIdentity_ = identity;
    // The job captures this pointer and copies of the two values instead of the section, so it
    // doesn't depend on opening_, which may be reset or replaced while it runs.
    AppStore* store = &store_;
    const EbayEnvironment env = environment();
    const std::string marketplaceID = opening_->marketplaceID;
    // Keyed by the draft, so a superseded run's outcome is dropped.
    catalogToken_ = store_.jobs().startReplacing(
        "draft-shipping-section-" + opening_->draftID.uuidString(),
        [store, env, marketplaceID](const AsyncJobs::Context& context) {
            store->ebayAccount()->ensureEbayShippingServiceCatalogLoadedIfNeeded(context, env, marketplaceID, {});
        },
        [] {},
        // The load reports through the store; a cancelled or failed run leaves the cache as it was.
        [](const std::exception_ptr&) {});
}

void DraftShippingSection::cancelCatalogTask()
{
    // May be called with no load running, as happens on each change outside legacy mode. Dropping
    // the token and the identity together lets the same identity start a fresh load later.
    if (catalogToken_) catalogToken_->cancel();
    catalogToken_.reset();
    runningCatalogIdentity_.clear();
}

// --- QML ----------------------------------------------------------------------------------------

QString DraftShippingSection::draftIDText() const
{
    return opening_ ? qText(opening_->draftID.uuidString()) : QString();
}

QString DraftShippingSection::marketplaceIDText() const
{
    // Like draftIDText(), gives a null string while closed, so QML can read it at any time.
    return opening_ ? qText(opening_->marketplaceID) : QString();
}

} // namespace quendral
