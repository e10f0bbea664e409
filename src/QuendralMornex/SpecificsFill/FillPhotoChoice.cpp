/*
 * Drives a photo choice that keeps its ticks and alert message in the main view's operations
 * state, with kind_ deciding which group of state fields it reads and writes. Actions such as a
 * toggle or a cancel write to that state and do not touch the grid themselves. The state's change
 * signal leads to refresh(), which reloads the grid model, recomputes the counts and emits
 * changed() only when something shown differs. Confirming reads the model's photos together with
 * the stored ticks and hands the result on by signal, leaving the choice open.
 */
#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"

#include <optional>
#include <utility>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingEditorRules.h"
#include "QuendralWorkflowCore/SpecificsFill/ListingFillPhotoSelectionCoordinator.h"

namespace quendral {

namespace {

QString fillPhotoChoiceText(std::string_view text)
{
    // A string_view need not end in a null character, so its length goes along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

FillPhotoChoice::FillPhotoChoice(Kind kind, MainViewState& viewState, QObject* parent)
    : QObject(parent), kind_(kind), viewState_(viewState)
{
    // Passing `this` as context ends the connection with this object. The refresh below picks up a
    // choice that is already open in the state, for which no signal would come.
    connect(&viewState_, &MainViewState::operationsStateChanged, this, [this] { refresh(); });
    refresh();
}

bool FillPhotoChoice::isPresented() const
{
    const DraftOperationsViewState& state = viewState_.operationsState();
    if (kind_ == Kind::draft) return state.draftFillPhotoSelectionContext.has_value();
    // Both halves are needed: offeredPhotos() dereferences the session on the strength of this
    // answer, so a raised flag without a session must count as closed.
    return state.isShowingSellerActiveListingFillPhotoSelection && state.sellerActiveListingEditSession.has_value();
}

QString FillPhotoChoice::detailText() const
{
    return fillPhotoChoiceText(kind_ == Kind::draft ? FillPhotoChoiceRules::draftDetailText
                                                    : FillPhotoChoiceRules::sellerActiveListingDetailText);
}

QString FillPhotoChoice::emptyStateDescription() const
{
    if (kind_ == Kind::sellerActiveListing) {
        return fillPhotoChoiceText(FillPhotoChoiceRules::sellerActiveListingEmptyStateDescription);
    }
    const auto& context = viewState_.operationsState().draftFillPhotoSelectionContext;
    return context ? QString::fromStdString(context->emptyStateDescription) : QString();
}

bool FillPhotoChoice::isShowingAlert() const
{
    const DraftOperationsViewState& state = viewState_.operationsState();
    // The presence of a message decides, not its text: an empty but set message still counts as
    // showing.
    return kind_ == Kind::draft ? state.draftFillPhotoSelectionErrorMessage.has_value()
                                : state.sellerActiveListingFillPhotoSelectionErrorMessage.has_value();
}

QString FillPhotoChoice::alertMessage() const
{
    const DraftOperationsViewState& state = viewState_.operationsState();
    const std::optional<std::string>& message = kind_ == Kind::draft
                                                    ? state.draftFillPhotoSelectionErrorMessage
                                                    : state.sellerActiveListingFillPhotoSelectionErrorMessage;
    return message ? QString::fromStdString(*message) : QString();
}

// Reads the grid model, not the state, so it gives the photos as of the last refresh(); refresh()
// must therefore load the model before it calls this.
std::vector<SavedDraftImage> FillPhotoChoice::images() const
{
    std::vector<SavedDraftImage> images;
    images.reserve(photos_.photos().size());
    for (const FillPhotoChoicePhoto& photo : photos_.photos()) images.push_back(photo.image);
    return images;
}

// The reference points into the view state, so copy the set if it has to outlast a state update.
const std::set<Uuid>& FillPhotoChoice::selectedImageIDs() const
{
    const DraftOperationsViewState& state = viewState_.operationsState();
    return kind_ == Kind::draft ? state.draftFillSelectedImageIDs : state.sellerActiveListingFillSelectedImageIDs;
}

std::vector<FillPhotoChoicePhoto> FillPhotoChoice::offeredPhotos() const
{
    std::vector<FillPhotoChoicePhoto> offered;
    // This guard makes the unchecked dereferences of the context and the session below valid.
    if (!isPresented()) return offered;
    const DraftOperationsViewState& state = viewState_.operationsState();
    if (kind_ == Kind::draft) {
        // The presenters resolved each file through the store's checked stored-name rule.
        for (const DraftFillPhotoSelectionPhoto& photo : state.draftFillPhotoSelectionContext->photos) {
            offered.push_back({.image = photo.image, .file = photo.imageFilePath});
        }
        return offered;
    }
    const EbaySellerActiveListingDetail& detail = state.sellerActiveListingEditSession->detail;
    for (const SavedDraftImage& image : detail.images) {
        // The fill's own rule: a photo without a readable file of the session's folder shows as unreadable.
        const std::optional<std::filesystem::path> file = ActiveListingEditorRules::sessionImageFile(
            detail.imageDirectoryURL, image.storedFilename);
        // A photo without a file keeps its place with an empty path, so it can still be ticked and
        // grid indexes keep matching the session's list.
        offered.push_back({.image = image, .file = file.value_or(std::filesystem::path())});
    }
    return offered;
}

void FillPhotoChoice::presentSellerActiveListingFillPhotoSelection()
{
    if (kind_ != Kind::sellerActiveListing) return;
    viewState_.updateOperationsState([](DraftOperationsViewState& state) {
        // Checked inside the update, so without a session neither the ticks, the message nor the
        // flag change.
        if (!state.sellerActiveListingEditSession) return;
        state.sellerActiveListingFillSelectedImageIDs = ListingFillPhotoSelectionCoordinator::allImageIDs(
            state.sellerActiveListingEditSession->detail.images);
        state.sellerActiveListingFillPhotoSelectionErrorMessage.reset();
        state.isShowingSellerActiveListingFillPhotoSelection = true;
    });
}

// Replaces the whole set of ticks. The set is taken by value because the update moves it into the
// state.
void FillPhotoChoice::setSelection(std::set<Uuid> selection)
{
    const Kind kind = kind_;
    viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
        (kind == Kind::draft ? state.draftFillSelectedImageIDs
                             : state.sellerActiveListingFillSelectedImageIDs) = std::move(selection);
        // Every change of the ticks clears the alert's message.
        (kind == Kind::draft ? state.draftFillPhotoSelectionErrorMessage
                             : state.sellerActiveListingFillPhotoSelectionErrorMessage)
            .reset();
    });
}

void FillPhotoChoice::setMessage(std::optional<std::string> message)
{
    const Kind kind = kind_;
    viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
        (kind == Kind::draft ? state.draftFillPhotoSelectionErrorMessage
                             : state.sellerActiveListingFillPhotoSelectionErrorMessage) = std::move(message);
    });
}

void FillPhotoChoice::selectAll()
{
    if (!isPresented()) return;
    // Builds the set from the offered photos alone, so stale ids drop out here, whereas toggle()
    // starts from the stored set.
    setSelection(ListingFillPhotoSelectionCoordinator::allImageIDs(images()));
}

void FillPhotoChoice::deselectAll()
{
    if (!isPresented()) return;
    setSelection({});
}

void FillPhotoChoice::toggle(int index)
{
    // The index comes from QML and is checked against the current grid: with 3 photos, 0 to 2 pass
    // while -1 and 3 do nothing.
    if (!isPresented() || index < 0 || index >= photos_.count()) return;
    const Uuid id = photos_.photos()[static_cast<std::size_t>(index)].image.id;
    setSelection(ListingFillPhotoSelectionCoordinator::toggledSelection(id, selectedImageIDs()));
}

void FillPhotoChoice::confirm()
{
    if (!isPresented()) return;
    // The rules get the stored ticks as they are, stale ids included, along with the photos
    // offered. An outcome with an error message goes no further than the alert, and the ticks stay
    // for another try.
    FillPhotoChoiceRules::ConfirmOutcome outcome = FillPhotoChoiceRules::confirm(images(), selectedImageIDs());
    if (outcome.errorMessage) {
        setMessage(std::move(outcome.errorMessage));
        return;
    }
    if (kind_ == Kind::draft) {
        // A copy: the fill clears the state it came from.
        const DraftFillPhotoSelectionContext context = *viewState_.operationsState().draftFillPhotoSelectionContext;
        emit confirmed(context, outcome.selectedImages);
        return;
    }
    emit liveListingConfirmed(outcome.selectedImages);
}

// Clears the fields of its own kind in one update. For the live listing the edit session stays
// loaded; only the flag, ticks and message go. It needs no open choice, since clearing fields that
// are already clear is harmless.
void FillPhotoChoice::cancel()
{
    const Kind kind = kind_;
    viewState_.updateOperationsState([kind](DraftOperationsViewState& state) {
        if (kind == Kind::draft) {
            state.draftFillPhotoSelectionContext.reset();
            state.draftFillSelectedImageIDs.clear();
            state.draftFillPhotoSelectionErrorMessage.reset();
            return;
        }
        state.isShowingSellerActiveListingFillPhotoSelection = false;
        state.sellerActiveListingFillSelectedImageIDs.clear();
        state.sellerActiveListingFillPhotoSelectionErrorMessage.reset();
    });
}

// Only the message goes; the choice stays open with its ticks.
void FillPhotoChoice::dismissAlert() { setMessage(std::nullopt); }

void FillPhotoChoice::refresh()
{
    // Must come first: images() on the next line reads the model this call fills. A closed choice
    // offers no photos, so closing also empties the grid.
    photos_.setPhotos(offeredPhotos(), selectedImageIDs());
    presentation_ = FillPhotoChoiceRules::presentation(images(), selectedImageIDs());
    Shown shown{.isPresented = isPresented(),
                .presentation = presentation_,
                .alertMessage = alertMessage(),
                .isShowingAlert = isShowingAlert(),
                .emptyStateDescription = emptyStateDescription()};
    // The state signal also fires for changes that have nothing to do with this choice; they end
    // here. shown_ is stored before the signal, so a listener that causes another refresh() is
    // compared with the new values.
    if (shown == shown_) return;
    shown_ = std::move(shown);
    emit changed();
}

} // namespace quendral
