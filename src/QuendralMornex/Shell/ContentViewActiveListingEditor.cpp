// The Active Listing Editor's wiring: the session's working copy is the draft
// working copies' entry under its draft id, its legacy values and readiness
// are the legacy shipping card's, the listings it looks in are the listings
// workspace's, and its photo choice is the live listing one.

#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/SellerListings/ActiveListingEditor.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"

namespace quendral {

SellerActiveListingEditorHost& ContentView::makeActiveListingEditor()
{
    ActiveListingEditor::Wiring wiring{
        .savedDraftSnapshot =
            [this](const Uuid& draftID, const ListingEditorSnapshot& fallback) {
                return draftWorkingCopies_.savedDraftSnapshot(draftID, fallback);
            },
        .setSavedDraftWorkingSnapshot =
            [this](const Uuid& draftID, const ListingEditorSnapshot& snapshot, const ListingEditorSnapshot& fallback) {
                draftWorkingCopies_.setSavedDraftWorkingSnapshot(draftID, snapshot, fallback);
            },
        .filteredListings =
            [this] {
                // The table's rows in its order: the ids it shows, matched against the cache.
                const std::vector<EbaySellerActiveListing>& all = sellerListingsWorkspace_.allSellerActiveListings();
                std::map<std::string, const EbaySellerActiveListing*> byID;
                for (const EbaySellerActiveListing& listing : all) byID.emplace(listing.listingID, &listing);
                std::vector<EbaySellerActiveListing> shown;
                for (const std::string& id : sellerListingsWorkspace_.filteredListingIDs()) {
                    if (const auto found = byID.find(id); found != byID.end()) shown.push_back(*found->second);
                }
                return shown;
            },
        .environment = [this] { return sellerListingsWorkspace_.resolvedEnvironment(); },
        .hasPendingLegacyStructureChanges =
            [this] { return liveListingLegacyShippingSection_.hasPendingLegacyStructureChanges(); },
        .editReadiness =
            [this](const ListingEditorSnapshot& liveSnapshot) {
                // The card answers for the session it is open on; the editor body opens it too.
                const auto& session = viewState_.operationsState().sellerActiveListingEditSession;
                if (session &&
                    liveListingLegacyShippingSection_.draftIDText().toStdString() != session->draftID.uuidString()) {
                    const std::optional<EbayMarketplace> marketplace = store_.activeSellerMarketplace(
                        sellerListingsWorkspace_.resolvedEnvironment());
                    liveListingLegacyShippingSection_.open(*session, liveSnapshot,
                                                           marketplace ? marketplace->id : std::string());
                }
                return liveListingLegacyShippingSection_.editReadiness(liveSnapshot);
            },
        .discardAssets = [this](const Url& folder) { discardAssets(folder); },
        .lifecycle = sellerActiveListingEditSessionLifecycleDependencies(),
        .presentFillPhotoSelection =
            [this] { sellerActiveListingFillPhotoChoice_->presentSellerActiveListingFillPhotoSelection(); },
        .presentEditor =
            [this](const EbaySellerActiveListing& listing) {
                sellerListingsWorkspace_.presentSellerActiveListingEditor(listing);
            },
        .openLog =
            [this](const std::string& path) {
                return PlatformWorkspace::openUploadLog(path, store_.locations().logsDirectoryPath);
            },
    };
    activeListingEditor_ = std::make_unique<ActiveListingEditor>(viewState_, store_, std::move(wiring), this);
    return *activeListingEditor_;
}

void ContentView::wireActiveListingEditor()
{
    ActiveListingEditor* editor = activeListingEditor_.get();
    connect(sellerActiveListingFillPhotoChoice_.get(), &FillPhotoChoice::liveListingConfirmed, editor,
            [editor](const std::vector<SavedDraftImage>& selectedImages) {
                editor->enrichSellerActiveListingBlankSpecifics(selectedImages);
            });
    sheets_->setDiscardSellerActiveListingEditSession([editor] { editor->discardSellerActiveListingEditSession(); });
    // The listings it looks in while loading, the working copy and legacy edits of its session.
    connect(&sellerListingsWorkspace_, &SellerListingsWorkspace::changed, editor, &ActiveListingEditor::refresh);
    connect(&draftWorkingCopies_, &DraftWorkingCopies::workingCopyChanged, editor,
            &ActiveListingEditor::noteWorkingCopyChanged);
    connect(&liveListingLegacyShippingSection_, &LiveListingLegacyShippingSection::changed, editor,
            &ActiveListingEditor::refresh);
}

} // namespace quendral
