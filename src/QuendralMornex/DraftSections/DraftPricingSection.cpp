/*
 * Serves the Pricing card's rows from the working snapshot of one open draft. Getters fetch that
 * snapshot afresh on each call, and setters pass a callback through edit(), which drops the write
 * while no draft is open. The single signal changed() covers all rows: store and working-copy
 * signals raise it, as do open(), close() and setAmount(). Policy lists and the payment row also
 * depend on the account cached for the profile's current environment, so they can change without
 * an edit to the draft.
 */
#include "QuendralMornex/DraftSections/DraftPricingSection.h"

#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {

namespace {

namespace Key = EbayDraftPublishFieldKey;
namespace Rules = DraftPricingSectionRules;

// Needed just for the placeholder; the other policyPicker() calls here use its labels or default
// id and pass empty text.
constexpr std::string_view paymentPolicyEmptyListText = "No payment policies synced";

QString qString(const std::string& text) { return QString::fromStdString(text); }

} // namespace

DraftPricingSection::DraftPricingSection(AppStore& store, DraftWorkingCopies& workingCopies, QObject* parent)
    : QObject(parent), store_(store), workingCopies_(workingCopies)
{
    // Apart from setAmount(), the setters emit nothing themselves, so this signal is what redraws
    // the card after their edits. Edits to other drafts are filtered out by id.
    connect(&workingCopies_, &DraftWorkingCopies::workingCopyChanged, this, [this](const Uuid& draftID) {
        if (opening_ && opening_->draftID == draftID) emit changed();
    });
    // The payment row and its policies follow the cached account.
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this,
            &DraftPricingSection::changed);
    // effectiveMode() reads the persisted snapshot, so a stored draft that changes can show or
    // hide the payment row.
    connect(store_.drafts(), &DraftStore::savedDraftsChanged, this, &DraftPricingSection::changed);
    // The profile decides the environment, and with it which account's policies and mode apply.
    connect(&store_, &AppStore::profileChanged, this, &DraftPricingSection::changed);
    connect(&store_, &AppStore::sellerWorkspacesByEnvironmentChanged, this, &DraftPricingSection::changed);
}

void DraftPricingSection::open(Opening opening)
{
    opening_ = std::move(opening);
    // The map is keyed by field, not by draft, so text left from the previous draft would
    // otherwise be offered for the new one.
    lastKeystrokes_.clear();
    emit changed();
}

// Both failing checks return before open(), so a malformed or unknown id leaves the card on
// whatever it showed before.
bool DraftPricingSection::openDraft(const QString& draftID)
{
    const std::optional<Uuid> id = Uuid::parse(draftID.toStdString());
    if (!id) return false;
    // Either source is enough: a draft made by a run passes without having been saved.
    if (!workingCopies_.storedSavedDraft(*id) && !workingCopies_.originalPostRunDraftSnapshot(*id)) return false;
    open({.draftID = *id,
          .snapshot = workingCopies_.persistedSavedDraftSnapshot(*id, {}),
          .defaultsToFirstPolicy = true});
    return true;
}

void DraftPricingSection::close()
{
    // A second close() in a row stays silent.
    if (!opening_) return;
    opening_.reset();
    lastKeystrokes_.clear();
    emit changed();
}

// --- What the card reads ------------------------------------------------------------------------

EbayEnvironment DraftPricingSection::environment() const { return store_.profile().effectiveEbayEnvironment(); }

// Looked up on each call, so a switch of environment needs no invalidation here.
std::optional<EbayAccountDataSnapshot> DraftPricingSection::cachedAccount() const
{
    return store_.cachedEbayAccountData(environment());
}

std::vector<EbayPolicySummary> DraftPricingSection::paymentPolicies() const
{
    const auto account = cachedAccount();
    // A missing account and an account without payment policies both give an empty list; callers
    // can't tell them apart.
    return account ? account->policies.paymentPolicies : std::vector<EbayPolicySummary>{};
}

ListingEditorSnapshot DraftPricingSection::fallbackSnapshot() const
{
    if (!opening_) return {};
    return workingCopies_.persistedSavedDraftSnapshot(opening_->draftID, opening_->snapshot);
}

ListingEditorSnapshot DraftPricingSection::workingSnapshot() const
{
    if (!opening_) return {};
    return workingCopies_.savedDraftSnapshot(opening_->draftID, opening_->snapshot);
}

// While closed this still resolves a mode, from a default snapshot, which is why
// showsPaymentPolicy() tests opening_ first.
EbayDraftPublishStructureMode DraftPricingSection::effectiveMode() const
{
    return LegacyShippingWorkingDetails::resolvedDraftPublishStructureMode(fallbackSnapshot(), cachedAccount());
}

// --- Rows ---------------------------------------------------------------------------------------

QString DraftPricingSection::formatText() { return qString(std::string(Rules::formatText)); }

// The three amount rows differ just in their AmountField; amount() and setAmount() hold the shared
// logic, including the remembered keystroke.
QString DraftPricingSection::itemPrice() const { return amount(AmountField::price); }
void DraftPricingSection::setItemPrice(const QString& text) { setAmount(AmountField::price, text); }
QString DraftPricingSection::minimumOffer() const { return amount(AmountField::minimumOffer); }
void DraftPricingSection::setMinimumOffer(const QString& text) { setAmount(AmountField::minimumOffer, text); }
QString DraftPricingSection::autoAcceptOffer() const { return amount(AmountField::autoAccept); }
void DraftPricingSection::setAutoAcceptOffer(const QString& text) { setAmount(AmountField::autoAccept, text); }

QString DraftPricingSection::quantity() const
{
    if (!opening_) return {};
    // The text is sanitized on reading as well as on writing, so a quantity stored by another
    // route is shown under the same rule.
    return qString(DraftFieldInputRules::sanitizedWholeNumberInput(DraftListingFieldRules::publishFieldValue(
        workingSnapshot(), Key::availableQuantity, Key::defaultAvailableQuantity)));
}

void DraftPricingSection::setQuantity(const QString& text)
{
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setPublishFieldValue(
            snapshot, Key::availableQuantity, DraftFieldInputRules::sanitizedWholeNumberInput(text.toStdString()));
    });
}

bool DraftPricingSection::showsPaymentPolicy() const
{
    return opening_ && Rules::showsPaymentPolicyRow(effectiveMode());
}

QStringList DraftPricingSection::paymentPolicyLabels() const
{
    QStringList labels;
    for (const std::string& label : Rules::policyPicker(paymentPolicies(), false, {}).labels) {
        labels.append(qString(label));
    }
    return labels;
}

QString DraftPricingSection::paymentPolicyPlaceholder() const
{
    return qString(Rules::policyPicker(paymentPolicies(), false, paymentPolicyEmptyListText).placeholder);
}

QString DraftPricingSection::paymentPolicy() const
{
    if (!opening_) return {};
    const auto policies = paymentPolicies();
    // The picker supplies the id to fall back on, and policyLabel() then finds the label in the
    // same copy of the list, so both come from one read of the account.
    const auto picker = Rules::policyPicker(policies, opening_->defaultsToFirstPolicy, {});
    return qString(
        DraftListingFieldRules::policyLabel(workingSnapshot(), Key::paymentPolicyID, picker.defaultPolicyID, policies));
}

void DraftPricingSection::setPaymentPolicy(const QString& text)
{
    const auto policies = paymentPolicies();
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setPolicy(snapshot, Key::paymentPolicyID, text.toStdString(), policies, true);
    });
}

bool DraftPricingSection::allowOffers() const
{
    // Both a closed card and a draft without this field read as false.
    return opening_ && DraftListingFieldRules::booleanFieldValue(workingSnapshot(), Key::allowOffers, false);
}

void DraftPricingSection::setAllowOffers(bool allowed)
{
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setBooleanFieldValue(snapshot, Key::allowOffers, allowed);
    });
}

// --- Amounts ------------------------------------------------------------------------------------

QString DraftPricingSection::amount(AmountField field) const
{
    if (!opening_) return {};
    const ListingEditorSnapshot snapshot = workingSnapshot();
    std::string stored;
    switch (field) {
    // The price is a member of the snapshot, while the offer amounts are publish fields found by
    // key, with empty text when unset.
    case AmountField::price: stored = snapshot.listPrice; break;
    case AmountField::minimumOffer:
        stored = DraftListingFieldRules::publishFieldValue(snapshot, Key::offerMinimumAmount, "");
        break;
    case AmountField::autoAccept:
        stored = DraftListingFieldRules::publishFieldValue(snapshot, Key::offerAutoAcceptAmount, "");
        break;
    }
    // A remembered keystroke outlives changes made to the draft elsewhere, so shownAmount() gets
    // the stored text as well and settles which one to show. No entry, as after open(), becomes
    // nullopt.
    const auto keystroke = lastKeystrokes_.find(field);
    return qString(Rules::shownAmount(stored, keystroke == lastKeystrokes_.end()
                                                  ? std::nullopt
                                                  : std::optional<Rules::TypedAmount>(keystroke->second)));
}

void DraftPricingSection::setAmount(AmountField field, const QString& typed)
{
    if (!opening_) return;
    const Rules::TypedAmount amount = Rules::typedAmount(typed.toStdString());
    // Recorded before the edit, because the edit can raise changed() on the way, and a getter
    // called from there must already find the new text.
    lastKeystrokes_[field] = amount;
    // Just the stored form goes into the draft; the typed form stays in lastKeystrokes_.
    edit([&](ListingEditorSnapshot& snapshot) {
        switch (field) {
        case AmountField::price: snapshot.listPrice = amount.stored; return;
        case AmountField::minimumOffer:
            return DraftListingFieldRules::setPublishFieldValue(snapshot, Key::offerMinimumAmount, amount.stored);
        case AmountField::autoAccept:
            return DraftListingFieldRules::setPublishFieldValue(snapshot, Key::offerAutoAcceptAmount, amount.stored);
        }
    });
    // An unchanged snapshot announces nothing; the field still shows the keystroke's text.
    emit changed();
}

// --- Writing ------------------------------------------------------------------------------------

void DraftPricingSection::edit(const std::function<void(ListingEditorSnapshot&)>& change)
{
    // This check lets setters be called on a closed card without a test of their own.
    if (!opening_) return;
    workingCopies_.editSavedDraftWorkingSnapshot(opening_->draftID, opening_->snapshot, change);
}

QString DraftPricingSection::draftIDText() const
{
    return opening_ ? qString(opening_->draftID.uuidString()) : QString();
}

} // namespace quendral
