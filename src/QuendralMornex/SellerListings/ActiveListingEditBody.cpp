#include "QuendralMornex/SellerListings/ActiveListingEditBody.h"

#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingSection.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingBusinessPolicyCoordinator.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"

namespace quendral {

namespace {

QString bodyText(const std::string& text) { return QString::fromStdString(text); }

constexpr int liveListingDescriptionMaxLength = 500000;

/// The session's working snapshot read and written through the draft working copies.
template <class WorkingSnapshots>
WorkingSnapshots workingSnapshotsOver(DraftWorkingCopies& workingCopies)
{
    return {.read =
                [&workingCopies](const Uuid& draftID, const ListingEditorSnapshot& fallback) {
                    return workingCopies.savedDraftSnapshot(draftID, fallback);
                },
            .write =
                [&workingCopies](const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                                 const ListingEditorSnapshot& fallback) {
                    workingCopies.setSavedDraftWorkingSnapshot(draftID, snapshot, fallback);
                }};
}

} // namespace

ActiveListingEditBody::ActiveListingEditBody(MainViewState& viewState, AppStore& store,
                                             DraftWorkingCopies& workingCopies,
                                             CustomItemSpecifics& customItemSpecifics,
                                             LiveListingLegacyShippingSection& legacyShipping, QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      workingCopies_(workingCopies),
      legacyShipping_(legacyShipping),
      itemSections_(store, workingCopies, viewState, customItemSpecifics),
      pricingSection_(store, workingCopies),
      shippingSection_(store, workingCopies),
      legacyShippingFields_(legacyShipping,
                            workingSnapshotsOver<LiveListingLegacyShippingSection::WorkingSnapshots>(workingCopies)),
      category_(workingSnapshotsOver<ActiveListingCategorySection::WorkingSnapshots>(workingCopies))
{
    connect(&viewState_, &MainViewState::operationsStateChanged, this, [this] {
        followSession();
        refresh();
    });
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this] { followGalleryState(); });
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this] { followGalleryState(); });
    connect(&workingCopies_, &DraftWorkingCopies::workingCopyChanged, this, [this](const Uuid& draftID) {
        if (!session_ || session_->draftID != draftID) return;
        category_.noteWorkingSnapshotChanged(draftID);
        refresh();
    });
    // The listing's category came after it was judged (its editor fetched it).
    connect(store_.drafts(), &DraftStore::draftCategoryMetadataStored, this, [this](const QString& categoryID) {
        if (session_ && text::trimmed(workingSnapshot().categoryID) == categoryID.toStdString()) refresh();
    });
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this, [this] {
        const auto account = accountData();
        category_.setStoreCategories(account ? account->storeCategories : std::vector<EbayStoreCategorySummary>{});
        refresh();
    });

    connect(&gallery_, &ListingPhotoGalleryModel::selectionChosen, this, [this](const Uuid& imageID) {
        if (!session_) return;
        const Uuid draftID = session_->draftID;
        viewState_.updateDraftsState(
            [&](DraftsViewState& state) { state.selectedPreviewImageIDByDraftID[draftID] = imageID; });
    });
    connect(&gallery_, &ListingPhotoGalleryModel::photoViewerRequested, this,
            [this](const PhotoViewerContext& context) {
                viewState_.updateShellState([&](ShellViewState& state) { state.photoViewerContext = context; });
            });
    connect(&gallery_, &ListingPhotoGalleryModel::photoViewerDismissed, this,
            [this] { viewState_.updateShellState([](ShellViewState& state) { state.photoViewerContext.reset(); }); });

    const auto account = accountData();
    category_.setStoreCategories(account ? account->storeCategories : std::vector<EbayStoreCategorySummary>{});
    followSession();
    refresh();
}

ActiveListingEditBody::~ActiveListingEditBody() = default;

// --- Following the session ------------------------------------------------------------------

EbayEnvironment ActiveListingEditBody::environment() const
{
    return WorkspaceDialogTexts::resolvedSellerListingsEnvironment(
        viewState_.operationsState().sellerListingsEnvironment);
}

std::optional<EbayAccountDataSnapshot> ActiveListingEditBody::accountData() const
{
    return store_.cachedEbayAccountData(environment());
}

std::string ActiveListingEditBody::marketplaceID() const
{
    const auto marketplace = store_.activeSellerMarketplace(environment());
    return marketplace ? marketplace->id : std::string();
}

void ActiveListingEditBody::followSession()
{
    const auto& operations = viewState_.operationsState();
    const auto& session = operations.sellerActiveListingEditSession;
    if (session != session_) {
        if (session) {
            openSections(*session);
        } else {
            closeSections();
        }
    } else if (session_ && operations.sellerActiveListingRecentlyFilledFieldKeys != highlightedFieldKeys_) {
        reopenItemSections();
    }
    followGalleryState();
}

void ActiveListingEditBody::openSections(const SellerActiveListingEditSession& session)
{
    session_ = session;
    reopenItemSections();
    const ListingEditorSnapshot& loaded = session.detail.snapshot;
    const std::string marketplace = marketplaceID();
    pricingSection_.open({.draftID = session.draftID, .snapshot = loaded, .defaultsToFirstPolicy = false});
    shippingSection_.open({.draftID = session.draftID,
                           .snapshot = loaded,
                           .marketplaceID = marketplace,
                           .defaultsToFirstOption = false,
                           .currentLocationDisplay = session.detail.locationDisplay});
    // The legacy card also answers the readiness of either mode.
    legacyShipping_.open(session, loaded, marketplace);
    gallery_.setPhotos(session.draftID, session.detail);
    category_.open(session.draftID, loaded);
}

void ActiveListingEditBody::closeSections()
{
    session_.reset();
    highlightedFieldKeys_.clear();
    itemSections_.close();
    pricingSection_.close();
    shippingSection_.close();
    if (legacyShipping_.hasSession()) legacyShipping_.close();
    gallery_.clear();
    category_.close();
}

void ActiveListingEditBody::reopenItemSections()
{
    if (!session_) return;
    highlightedFieldKeys_ = viewState_.operationsState().sellerActiveListingRecentlyFilledFieldKeys;
    // A live listing's blank fields stay blank: no "Enter value" hints.
    itemSections_.open({.draftID = session_->draftID,
                        .snapshot = session_->detail.snapshot,
                        .categoryEditMetadata = store_.draftCategoryEditMetadata(workingSnapshot().categoryID),
                        .textEntryPlaceholder = "",
                        .choicePlaceholder = "",
                        .highlightedFieldKeys = highlightedFieldKeys_,
                        .descriptionMaxLength = liveListingDescriptionMaxLength});
}

void ActiveListingEditBody::followGalleryState()
{
    if (!session_) {
        gallery_.setPhotoViewerContext(std::nullopt);
        return;
    }
    const auto& selections = viewState_.draftsState().selectedPreviewImageIDByDraftID;
    const auto selection = selections.find(session_->draftID);
    gallery_.setStoredSelection(selection == selections.end() ? std::nullopt : std::optional(selection->second));
    gallery_.setPhotoViewerContext(viewState_.shellState().photoViewerContext);
}

// --- Derived values ---------------------------------------------------------------------------

ListingEditorSnapshot ActiveListingEditBody::workingSnapshot() const
{
    if (!session_) return {};
    return workingCopies_.savedDraftSnapshot(session_->draftID, session_->detail.snapshot);
}

void ActiveListingEditBody::refresh()
{
    if (session_) {
        warning_ = SellerActiveListingBusinessPolicyWarningCoordinator::warningState(session_->detail, accountData());
        readiness_ = legacyShipping_.editReadiness(workingSnapshot());
    } else {
        warning_.reset();
        readiness_ = {};
    }
    issueCard_ = ActiveListingEditBodyRules::issueCard(readiness_.issues);
    Shown now = shownNow();
    if (shown_ == now) return;
    shown_ = std::move(now);
    emit changed();
}

ActiveListingEditBody::Shown ActiveListingEditBody::shownNow() const
{
    return {.hasSession = hasSession(),
            .draftID = draftIDText(),
            .hasWarning = hasWarning(),
            .warningIsDanger = warningIsDanger(),
            .warningBadgeText = warningBadgeText(),
            .warningHeadline = warningHeadline(),
            .warningBody = warningBody(),
            .showsStatusPanel = showsStatusPanel(),
            .showsFailureLine = showsFailureLine(),
            .failureMessage = failureMessage(),
            .showsIssueCard = showsIssueCard(),
            .issueHeader = issueHeader(),
            .issueRows = issueRows(),
            .overflowLine = overflowLine(),
            .noteRows = noteRows(),
            .isLegacyShipping = isLegacyShipping(),
            .isFilling = isFilling()};
}

QString ActiveListingEditBody::draftIDText() const
{
    return session_ ? bodyText(session_->draftID.uuidString()) : QString();
}

bool ActiveListingEditBody::warningIsDanger() const
{
    return warning_ && warning_->severity == SellerActiveListingBusinessPolicyWarningSeverity::danger;
}

QString ActiveListingEditBody::warningBadgeText() const { return warning_ ? bodyText(warning_->badgeText) : QString(); }
QString ActiveListingEditBody::warningHeadline() const { return warning_ ? bodyText(warning_->headline) : QString(); }
QString ActiveListingEditBody::warningBody() const { return warning_ ? bodyText(warning_->body) : QString(); }

bool ActiveListingEditBody::showsStatusPanel() const
{
    return hasSession() && ActiveListingEditBodyRules::showsStatusPanel(
                               readiness_, viewState_.operationsState().sellerActiveListingEditFailureMessage);
}

bool ActiveListingEditBody::showsFailureLine() const
{
    return hasSession() && ActiveListingEditBodyRules::showsFailureLine(
                               viewState_.operationsState().sellerActiveListingEditFailureMessage);
}

QString ActiveListingEditBody::failureMessage() const
{
    return bodyText(viewState_.operationsState().sellerActiveListingEditFailureMessage.value_or(""));
}

QString ActiveListingEditBody::issueHeader() const
{
    return showsIssueCard() ? bodyText(issueCard_.header) : QString();
}

QStringList ActiveListingEditBody::noteRows() const
{
    QStringList rows;
    if (!hasSession()) return rows;
    for (const std::string& note : readiness_.notes) rows.append(bodyText(note));
    return rows;
}

QStringList ActiveListingEditBody::issueRows() const
{
    QStringList rows;
    if (!showsIssueCard()) return rows;
    for (const std::string& row : issueCard_.rows) rows.append(bodyText(row));
    return rows;
}

QString ActiveListingEditBody::overflowLine() const
{
    return showsIssueCard() ? bodyText(issueCard_.overflowLine.value_or("")) : QString();
}

bool ActiveListingEditBody::isLegacyShipping() const
{
    return session_ && ActiveListingEditBodyRules::shippingMode(workingSnapshot()) ==
                           ActiveListingEditBodyRules::ShippingMode::legacyTrading;
}

bool ActiveListingEditBody::isFilling() const
{
    return viewState_.operationsState().sellerActiveListingEditEnrichmentTask.has_value();
}

QString ActiveListingEditBody::fillProgressTitle() { return QStringLiteral("Filling Specifics"); }

QString ActiveListingEditBody::fillProgressMessage()
{
    return QStringLiteral("Analyzing listing photos and filling only fields that are currently blank.");
}

} // namespace quendral
