/*
 * Keeps two lists of shipping service rows, domestic and international, in step with the legacy
 * shipping details held in the shell state, and turns edits of those rows into new details. A row
 * setter changes no row itself: it passes the edit to the owning object, which reads the current
 * details, has a rules function build an edited copy and writes that copy back to the state. The
 * rows are then derived again from the state, so that the state stays the single source of what is
 * shown. Service options follow the marketplace and the rate type and must be loaded before the
 * rows, whose derivation uses the lookup built from them. The form is reached only through a set
 * of closures, each of which may be empty.
 */
#include "QuendralMornex/RunSetup/RunSetupLegacyShipping.h"

#include <QVariantMap>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftDefaultsRules.h"

namespace quendral {

namespace {

namespace Rules = RunSetupLegacyShippingRules;
namespace Edits = LegacyShippingFieldEdits;
using ServiceTextField = Edits::ServiceTextField;

QString runSetupShippingText(const std::string& text) { return QString::fromStdString(text); }

QStringList runSetupShippingTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts) list << runSetupShippingText(text);
    return list;
}

// Tells whether an index names a service in the scope's list. With two services, 0 and 1 pass,
// while -1 and 2 fail; an empty list refuses every index. moveService() also passes the target
// position through here, so values just outside the list are expected input.
bool runSetupShippingIndexInList(const TradingShippingDetailsSnapshot& details, ActiveLegacyShippingServiceScope scope,
                                 long index)
{
    return index >= 0 &&
           static_cast<std::size_t>(index) < LegacyShippingWorkingDetails::services(details, scope).size();
}

} // namespace

// The lookup is built right away from services_ as it starts out, because refresh() dereferences
// it and setServices() returns early when its first list equals the starting one. services_
// therefore has to be declared before lookup_.
RunSetupLegacyShippingServiceRows::RunSetupLegacyShippingServiceRows(Owner& owner, Scope scope, QObject* parent)
    : ServiceRowsListModel(parent),
      owner_(owner),
      scope_(scope),
      lookup_(std::make_unique<EbayShippingServiceDisplayLookup>(services_))
{
}

RunSetupLegacyShippingServiceRows::~RunSetupLegacyShippingServiceRows() = default;

int RunSetupLegacyShippingServiceRows::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children, as Qt expects of list
    // models.
    return parent.isValid() ? 0 : count();
}

// Answers from the rows built by the last refresh() and reads no state, so a value changes only
// when the rows are replaced. A bad index gives an invalid QVariant.
QVariant RunSetupLegacyShippingServiceRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const Rules::ServiceRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (static_cast<Role>(role)) {
    case TitleRole: return runSetupShippingText(row.title);
    case DropdownKeyRole: return runSetupShippingText(row.dropdownKey);
    case ServiceLabelRole: return runSetupShippingText(row.serviceLabel);
    case ServiceCodeRole: return runSetupShippingText(row.serviceCode);
    case ShowsFreeShippingRole: return row.showsFreeShipping;
    case FreeShippingTextRole: return runSetupShippingText(row.freeShippingText);
    case CostTitleRole: return runSetupShippingText(row.costTitle);
    case CostRole: return runSetupShippingText(row.cost);
    case AdditionalCostRole: return runSetupShippingText(row.additionalCost);
    case CostLockedRole: return row.costLocked;
    case ShowsDestinationsRole: return row.showsDestinations;
    case DestinationsTextRole: return runSetupShippingText(row.destinationsText);
    case MessagesRole: return runSetupShippingTexts(row.messages);
    case CanMoveUpRole: return row.canMoveUp;
    case CanMoveDownRole: return row.canMoveDown;
    }
    // Reached for roles the switch does not list, such as Qt's built-in display role. Leaving out
    // a default case lets compilers warn when an enumerator is missing.
    return {};
}

// QML delegates reach a role by these names, so a role added to data() needs an entry here too,
// and renaming one breaks the bindings that use it.
QHash<int, QByteArray> RunSetupLegacyShippingServiceRows::roleNames() const
{
    return {
        {TitleRole, "title"},
        {DropdownKeyRole, "dropdownKey"},
        {ServiceLabelRole, "serviceLabel"},
        {ServiceCodeRole, "serviceCode"},
        {ShowsFreeShippingRole, "showsFreeShipping"},
        {FreeShippingTextRole, "freeShippingText"},
        {CostTitleRole, "costTitle"},
        {CostRole, "cost"},
        {AdditionalCostRole, "additionalCost"},
        {CostLockedRole, "costLocked"},
        {ShowsDestinationsRole, "showsDestinations"},
        {DestinationsTextRole, "destinationsText"},
        {MessagesRole, "messages"},
        {CanMoveUpRole, "canMoveUp"},
        {CanMoveDownRole, "canMoveDown"},
    };
}

// Replaces the selectable services and what is derived from them. The rows are left as they are,
// although their derivation uses the lookup, so the caller has to run refresh() afterwards.
void RunSetupLegacyShippingServiceRows::setServices(std::vector<EbayShippingServiceSummary> services)
{
    // An equal list ends here, so the frequent refreshes neither rebuild the options nor announce
    // a change to the dropdowns.
    if (services == services_) return;
    services_ = std::move(services);
    // Built from the member after the move, since the parameter no longer holds the list; the
    // option maps below need this new lookup.
    lookup_ = std::make_unique<EbayShippingServiceDisplayLookup>(services_);
    serviceOptionMaps_.clear();
    for (const auto& option : Rules::serviceSelectionOptions(services_, *lookup_)) {
        serviceOptionMaps_ << QVariantMap{{QStringLiteral("value"), runSetupShippingText(option.value)},
                                          {QStringLiteral("label"), runSetupShippingText(option.label)}};
    }
    emit serviceOptionsChanged();
}

// Derives the rows again from the given details and rate type. The coverage list is compared and
// announced separately, because the ship-to locations can change while the rows stay equal.
void RunSetupLegacyShippingServiceRows::refresh(const TradingShippingDetailsSnapshot& details,
                                                EbayLegacyShippingRateType rateType)
{
    std::vector<Rules::ServiceRow> next = Rules::serviceRows(details, scope_, rateType, *lookup_);

    const QStringList nextCoverage = runSetupShippingTexts(details.shipToLocations);
    if (nextCoverage != coverage_) {
        // Stored before the signal so that a handler reads the new coverage. The rows are still
        // the previous ones at this moment.
        coverage_ = nextCoverage;
        emit coverageChanged();
    }

    // The count is announced only when replaceRows() reports true; the result is not a sign of
    // whether row contents changed.
    if (replaceRows(rows_, std::move(next))) emit countChanged();
}

// The new row appears through the owner's store() and the refresh() that follows, not by an
// insertion here; the same holds for the other edits below.
void RunSetupLegacyShippingServiceRows::addService() { owner_.addService(scope_); }

// The index goes on unchecked because the owner checks both ends of the range.
void RunSetupLegacyShippingServiceRows::removeService(int index) { owner_.removeService(scope_, index); }

void RunSetupLegacyShippingServiceRows::moveService(int index, int direction)
{
    owner_.moveService(scope_, index, direction);
}

void RunSetupLegacyShippingServiceRows::setService(int index, const QString& value)
{
    // A negative index, such as the -1 Qt views use for no current row, is dropped before it
    // reaches the owner.
    if (index < 0) return;
    owner_.setServiceSelection(scope_, index, value.toStdString());
}

void RunSetupLegacyShippingServiceRows::setFreeShippingText(int index, const QString& text)
{
    if (index < 0) return;
    // The control delivers text, which the shared draft rule turns into the boolean the details
    // hold.
    owner_.setServiceFreeShipping(scope_, index,
                                  DraftFieldInputRules::normalizedDraftBooleanSelectionValue(text.toStdString()));
}

void RunSetupLegacyShippingServiceRows::setCost(int index, const QString& text)
{
    if (index < 0) return;
    // The money field's own filter first, then the row's amount rule.
    owner_.setServiceText(scope_, index, ServiceTextField::cost,
                          DraftFieldInputRules::sanitizedDraftMoneyFieldInput(text.toStdString()), true);
}

void RunSetupLegacyShippingServiceRows::setAdditionalCost(int index, const QString& text)
{
    if (index < 0) return;
    // Takes the same two steps as setCost(): the money filter, then the amount rule requested by
    // the final true.
    owner_.setServiceText(scope_, index, ServiceTextField::additionalCost,
                          DraftFieldInputRules::sanitizedDraftMoneyFieldInput(text.toStdString()), true);
}

void RunSetupLegacyShippingServiceRows::setDestinations(int index, const QString& text)
{
    // Destinations can be edited for international services only, and the owner's setter has no
    // scope parameter, so a call on the domestic list must stop here or it would change an
    // international service.
    if (index < 0 || scope_ != Scope::international) return;
    owner_.setInternationalServiceLocationsText(index, text.toStdString());
}

// Both row lists are children of this object, which deletes them through Qt ownership, and they
// hold a reference back to it. The view state and the options are kept by reference and must
// outlive it.
RunSetupLegacyShipping::RunSetupLegacyShipping(MainViewState& viewState, LegacyShippingOptions& options, Form form,
                                               QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      options_(options),
      form_(std::move(form)),
      domestic_(new RunSetupLegacyShippingServiceRows(*this, Scope::domestic, this)),
      international_(new RunSetupLegacyShippingServiceRows(*this, Scope::international, this))
{
    connect(&options_, &LegacyShippingOptions::catalogChanged, this, &RunSetupLegacyShipping::refresh);
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        const ShellViewState& now = viewState_.shellState();
        // Only these parts of the shell state matter to the cards: the details themselves, the
        // field values and cleared names behind the rate type and the starting values, and the
        // active preset. Other state changes cause no rebuild.
        if (now.runSetupDraftDefaultLegacyShippingDetails != previous.runSetupDraftDefaultLegacyShippingDetails ||
            now.runSetupDraftDefaultFieldValuesByName != previous.runSetupDraftDefaultFieldValuesByName ||
            now.runSetupClearedDraftDefaultFieldNames != previous.runSetupClearedDraftDefaultFieldNames ||
            now.activeRunSetupPresetID != previous.activeRunSetupPresetID) {
            refresh();
        }
    });
    // Fills the options and rows once, since no signal has arrived yet.
    refresh();
}

// Delegates first, so the rows are already filled from the form when its change signal is
// connected. The closures keep a reference to the form, which must therefore stay alive as long as
// they can be called.
RunSetupLegacyShipping::RunSetupLegacyShipping(MainViewState& viewState, LegacyShippingOptions& options,
                                               RunSetupForm& form, QObject* parent)
    : RunSetupLegacyShipping(viewState, options, formOf(form), parent)
{
    // The starting details and the flat fields follow the workspace's draft defaults.
    connect(&form, &RunSetupForm::formChanged, this, &RunSetupLegacyShipping::refresh);
}

RunSetupLegacyShipping::~RunSetupLegacyShipping() = default;

// Binds each closure to the form by reference, so every call reads its current values and not a
// copy from construction time. The designated initialisers must keep the order in which Form
// declares its members.
RunSetupLegacyShipping::Form RunSetupLegacyShipping::formOf(RunSetupForm& form)
{
    return {
        .editableDetails = [&form] { return form.editableRunSetupDraftDefaultLegacyShippingDetails(); },
        .initialDetails = [&form] { return form.initialRunSetupDraftDefaultLegacyShippingDetails(); },
        .mirrorPrimaryDomesticFields =
            [&form](const std::optional<Details>& details) {
                form.mirrorRunSetupPrimaryDomesticLegacyShippingFields(details);
            },
        .marketplaceID = [&form] { return form.activeDraftMarketplaceIDForMassUpdate(); },
        // Free shipping keeps the cards at the flat rate, as the form's clean-up does.
        .rateType =
            [&form] {
                return RunSetupDraftDefaultsRules::shippingRateType(
                    form.runSetupEffectiveDraftDefaultFieldValue(
                        std::string(EbayDraftPublishFieldKey::legacyFreeShipping)),
                    form.runSetupEffectiveDraftDefaultFieldValue(
                        std::string(EbayDraftPublishFieldKey::legacyShippingRateType)));
            },
    };
}

// Swaps all closures at once and reads everything again. An empty closure has a fallback: the
// stored details, no starting details, an empty marketplace id, the flat rate, or no mirroring.
void RunSetupLegacyShipping::setForm(Form form)
{
    form_ = std::move(form);
    refresh();
}

// The starting point of the service edits. It yields a value even when nothing is stored, so the
// first edit has details to work on.
RunSetupLegacyShipping::Details RunSetupLegacyShipping::editableDetails() const
{
    if (form_.editableDetails) return form_.editableDetails();
    // Without the form's derivation: the stored details made editable.
    return LegacyShippingWorkingDetails::displayedEditEntry(storedDetails().value_or(Details{}));
}

EbayLegacyShippingRateType RunSetupLegacyShipping::rateType() const
{
    return form_.rateType ? form_.rateType() : EbayLegacyShippingRateType::flat;
}

// The stored value as it is, with none kept distinct from empty details; the location rules
// receive that difference.
std::optional<RunSetupLegacyShipping::Details> RunSetupLegacyShipping::storedDetails() const
{
    return viewState_.shellState().runSetupDraftDefaultLegacyShippingDetails;
}

QString RunSetupLegacyShipping::coverageText() const
{
    return runSetupShippingText(locationsText(LocationList::shipTo));
}

QString RunSetupLegacyShipping::excludedLocationsText() const
{
    return runSetupShippingText(locationsText(LocationList::exclude));
}

// The label depends on the option list last given to this scope's rows, so the options have to be
// loaded first.
std::string RunSetupLegacyShipping::serviceSelectionLabel(Scope scope, int index) const
{
    const auto& rows = scope == Scope::domestic ? *domestic_ : *international_;
    return Edits::serviceSelectionLabel(editableDetails(), scope, index, rows.services());
}

void RunSetupLegacyShipping::setServiceSelection(Scope scope, int index, std::string_view text)
{
    const auto& rows = scope == Scope::domestic ? *domestic_ : *international_;
    store(Edits::withServiceSelection(editableDetails(), scope, index, text, rows.services()));
}

std::string RunSetupLegacyShipping::serviceText(Scope scope, int index, ServiceTextField field) const
{
    return Edits::serviceText(editableDetails(), scope, index, field);
}

void RunSetupLegacyShipping::setServiceText(Scope scope, int index, ServiceTextField field, std::string_view text,
                                            bool sanitizeAsAmount)
{
    store(Edits::withServiceText(editableDetails(), scope, index, field, text, sanitizeAsAmount));
}

bool RunSetupLegacyShipping::serviceFreeShipping(Scope scope, int index) const
{
    return Edits::serviceFreeShipping(editableDetails(), scope, index);
}

void RunSetupLegacyShipping::setServiceFreeShipping(Scope scope, int index, bool freeShipping)
{
    store(Edits::withServiceFreeShipping(editableDetails(), scope, index, freeShipping));
}

std::string RunSetupLegacyShipping::internationalServiceLocationsText(int index) const
{
    return Edits::serviceLocationsText(editableDetails(), Scope::international, index);
}

void RunSetupLegacyShipping::setInternationalServiceLocationsText(int index, std::string_view text)
{
    store(Rules::withInternationalServiceLocationsText(editableDetails(), index, text));
}

// Location lists are worked out from the stored and the starting details, passed separately, and
// not from editableDetails() as the service fields are.
std::string RunSetupLegacyShipping::locationsText(LocationList list) const
{
    const std::optional<Details> initial = form_.initialDetails ? form_.initialDetails() : std::nullopt;
    return Rules::locationsText(storedDetails(), initial, list);
}

// Uses the same two sources as locationsText(), so an edit starts from the lists the field was
// showing.
void RunSetupLegacyShipping::setLocationsText(LocationList list, std::string_view text)
{
    const std::optional<Details> initial = form_.initialDetails ? form_.initialDetails() : std::nullopt;
    store(Rules::withLocationsText(storedDetails(), initial, list, text));
}

void RunSetupLegacyShipping::addService(Scope scope) { store(Rules::withAddedService(editableDetails(), scope)); }

void RunSetupLegacyShipping::removeService(Scope scope, int index)
{
    // Read once, so the index is checked against the same list the service is removed from.
    const Details details = editableDetails();
    if (!runSetupShippingIndexInList(details, scope, index)) return;
    store(Edits::withRemovedService(details, scope, index));
}

void RunSetupLegacyShipping::moveService(Scope scope, int index, int direction)
{
    const Details details = editableDetails();
    // Both the service and its target must lie in the list. With three services, index 2 and
    // direction 1 gives 3 and is refused, as is index 0 with direction -1. A refused move skips
    // store(), so nothing is written or mirrored.
    if (!runSetupShippingIndexInList(details, scope, index) ||
        !runSetupShippingIndexInList(details, scope, static_cast<long>(index) + direction)) {
        return;
    }
    store(Edits::withMovedService(details, scope, index, direction));
}

void RunSetupLegacyShipping::setCoverageText(const QString& text)
{
    setLocationsText(LocationList::shipTo, text.toStdString());
}

void RunSetupLegacyShipping::setExcludedLocationsText(const QString& text)
{
    setLocationsText(LocationList::exclude, text.toStdString());
}

// The one path by which edits here reach the state. The order matters: the state is written first,
// then the flat fields are mirrored, and the rows are read last, because they are derived from
// both.
void RunSetupLegacyShipping::store(const Details& edited)
{
    // The rules decide what form the edit is kept in, and that can be none; the mirror below
    // receives this result, not the raw edit.
    const std::optional<Details> stored = Rules::storedDetails(edited);
    viewState_.updateShellState(
        [&](ShellViewState& state) { state.runSetupDraftDefaultLegacyShippingDetails = stored; });
    if (form_.mirrorPrimaryDomesticFields) form_.mirrorPrimaryDomesticFields(stored);
    // The state's announcement refreshes the cards when something changed; an
    // edit that changed nothing still re-reads them, so a field shows the stored value again.
    refreshRows();
}

// Loads both option lists for the same marketplace and rate type. It touches no rows, so
// refreshRows() has to follow.
void RunSetupLegacyShipping::refreshServiceOptions()
{
    const std::string marketplace = form_.marketplaceID ? form_.marketplaceID() : std::string();
    const EbayLegacyShippingRateType rate = rateType();
    domestic_->setServices(options_.services(Scope::domestic, marketplace, rate));
    international_->setServices(options_.services(Scope::international, marketplace, rate));
}

// Details and rate type are read once and shared, so both cards show the same state. The locations
// signal goes out without a comparison, even after an edit that changed nothing.
void RunSetupLegacyShipping::refreshRows()
{
    const Details details = editableDetails();
    const EbayLegacyShippingRateType rate = rateType();
    domestic_->refresh(details, rate);
    international_->refresh(details, rate);
    emit locationsChanged();
}

void RunSetupLegacyShipping::refresh()
{
    // Options come first: the rows take their texts through the lookup that setServices()
    // rebuilds, and in the opposite order they would be derived from the previous services.
    refreshServiceOptions();
    refreshRows();
}

} // namespace quendral
