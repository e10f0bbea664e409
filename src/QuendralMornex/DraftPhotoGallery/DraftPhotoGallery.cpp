// One gallery for every kind of draft: what is the same (the preview rule,
// captions, cards, the guards of each action) is worked out here once, and
// every change is handed to the kind's source.

#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftDetailPresenters.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

namespace quendral {

namespace Presenters = SavedDraftDetailPresenters;

namespace {

// The length is passed along because a string_view need not end in a null character; the bytes are
// read as UTF-8.
QString draftPhotoGalleryText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives `images()` something to refer to while no draft is there, so callers can loop, count and
// test for empty without asking first.
const std::vector<SavedDraftImage> noDraftPhotos;

} // namespace

// The source is connected before the first read, so a change it reports from then on reaches
// `refresh()`. Both steps run in the body, when every member, the card model included, is already
// built.
DraftPhotoGallery::DraftPhotoGallery(MainViewState& viewState, std::unique_ptr<DraftPhotoGallerySource> source,
                                     QObject* parent)
    : QObject(parent), viewState_(viewState), source_(std::move(source))
{
    source_->follow(*this);
    refresh();
}

DraftPhotoGallery::~DraftPhotoGallery() = default;

QString DraftPhotoGallery::draftId() const
{
    return draftID_ ? QString::fromStdString(draftID_->uuidString()) : QString();
}

// The new id is compared with the draft last read from the source, not with the last text given
// here. `draftID_` is not written either: the source takes the id, and `refresh()` reads back what
// it now shows. Text that does not parse reaches the source as no draft.
void DraftPhotoGallery::setDraftId(const QString& draftId)
{
    if (!namedByView() || draftId == this->draftId()) return;
    source_->showDraft(Uuid::parse(draftId.toStdString()));
    refresh();
}

// The one place that writes the gallery's cached state. It reads four values from the source and
// works out the preview and the cards from them, so the getters and the card model agree with each
// other between two calls.
void DraftPhotoGallery::refresh()
{
    std::optional<Uuid> draftID = source_->draftID();
    std::optional<std::vector<SavedDraftImage>> photos = source_->photos();
    std::filesystem::path folder = source_->photoFolder();
    std::optional<Uuid> chosen = source_->chosenPreviewID();
    // No difference means no signal, so calling this more often than needed is harmless. A draft
    // without photos (an empty list) and no draft at all (no list) count as different here, and
    // `hasDraft` rests on that.
    if (draftID == draftID_ && photos == photos_ && folder == folder_ && chosen == chosen_) return;
    draftID_ = std::move(draftID);
    photos_ = std::move(photos);
    folder_ = std::move(folder);
    chosen_ = std::move(chosen);
    // The members must be assigned by now: `shown` refers into `photos_`, and `photoURL` below
    // reads `folder_`.
    const std::vector<SavedDraftImage>& shown = images();
    preview_ = Presenters::previewImage(shown, chosen_);
    const bool editable = source_->traits().editable;
    std::vector<DraftPhotoCard> cards;
    cards.reserve(shown.size());
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const SavedDraftImage& image = shown[index];
        // With no choice made, `chosen_` equals no id and no card is outlined, even though a photo
        // is previewed. An editable draft of three photos lets each be removed; with one photo
        // left, none can be.
        cards.push_back({.image = image,
                         .imageURL = photoURL(image),
                         .isPrimary = index == 0,
                         // Only an explicit choice outlines a card.
                         .isPreviewSelected = chosen_ == image.id,
                         .canRemove = editable && shown.size() > 1});
    }
    // The model is filled before `changed()` goes out, so whoever reads it on the signal finds the
    // new cards.
    cards_.setCards(std::move(cards));
    emit changed();
}

// The reference points into `photos_`, which a refresh replaces; don't keep it across one.
const std::vector<SavedDraftImage>& DraftPhotoGallery::images() const { return photos_ ? *photos_ : noDraftPhotos; }

QUrl DraftPhotoGallery::photoURL(const SavedDraftImage& image) const
{
    const auto file = storedImageFilePath(folder_, image.storedFilename);
    return file ? QUrl::fromLocalFile(QString::fromStdString(file->string())) : QUrl();
}

QString DraftPhotoGallery::title() const { return draftPhotoGalleryText(source_->traits().title); }

QString DraftPhotoGallery::note() const { return draftPhotoGalleryText(source_->traits().note); }

QString DraftPhotoGallery::emptyText() const { return draftPhotoGalleryText(source_->traits().emptyText); }

QString DraftPhotoGallery::countTitle() const
{
    return QString::fromStdString(Presenters::photoCountTitle(images().size()));
}

// Needs a draft to be there, not photos: an empty list still goes to the presenter, which decides
// by the count.
bool DraftPhotoGallery::canImport() const
{
    return source_->traits().editable && photos_ && Presenters::canImportPhotos(photos_->size());
}

QString DraftPhotoGallery::previewImageID() const
{
    return preview_ ? QString::fromStdString(preview_->id.uuidString()) : QString();
}

QUrl DraftPhotoGallery::previewImageURL() const { return preview_ ? photoURL(*preview_) : QUrl(); }

bool DraftPhotoGallery::previewIsPrimary() const
{
    return preview_ && !images().empty() && images().front().id == preview_->id;
}

QString DraftPhotoGallery::previewCaption() const
{
    if (!preview_) return {};
    std::vector<Uuid> ids;
    ids.reserve(images().size());
    for (const SavedDraftImage& image : images()) ids.push_back(image.id);
    return QString::fromStdString(PostRunDraftPresenters::previewImageCaption(preview_->id, ids));
}

bool DraftPhotoGallery::canOpenLightbox() const
{
    // A photo whose stored name is refused has no file to show: the kinds that need one open nothing.
    return preview_ && (!source_->traits().viewerNeedsFile || !previewImageURL().isEmpty());
}

// Null for text that is no id and for a photo the draft no longer has, so the actions below ignore
// a stale card. The pointer leads into `photos_` and lasts only until the next refresh that finds
// a change.
const SavedDraftImage* DraftPhotoGallery::image(const QString& imageID) const
{
    const auto id = Uuid::parse(imageID.toStdString());
    if (!id) return nullptr;
    const std::vector<SavedDraftImage>& shown = images();
    const auto found = std::find_if(shown.begin(), shown.end(),
                                    [&](const SavedDraftImage& image) { return image.id == *id; });
    return found == shown.end() ? nullptr : &*found;
}

// --- Actions -----------------------------------------------------------------------------------------------

void DraftPhotoGallery::importPhotos()
{
    if (!canImport()) return;
    source_->importPhotos();
}

// The photo count is not checked here, unlike in `canImport()`: a drop on a full draft still
// reaches the source, whose answer is returned.
bool DraftPhotoGallery::dropFiles(const QList<QUrl>& urls)
{
    if (!source_->traits().editable || !photos_) return false;
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : urls) {
        // Only local files get a path, but the source also receives the whole list: two URLs with
        // one local file arrive as two `urls` and one entry in `files`.
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    }
    return source_->dropFiles(urls, files);
}

void DraftPhotoGallery::setDropTargeted(bool targeted)
{
    if (!source_->traits().editable || !draftID_) return;
    source_->setDropTargeted(targeted);
}

void DraftPhotoGallery::beginPhotoDrag(const QString& imageID)
{
    const SavedDraftImage* photo = image(imageID);
    if (!source_->traits().editable || !photo) return;
    source_->beginPhotoDrag(photo->id);
}

// An empty target does not parse and so becomes no target, which the source takes as the end of
// the list.
void DraftPhotoGallery::reorderPhoto(const QString& movingImageID, const QString& targetImageID)
{
    const auto moving = Uuid::parse(movingImageID.toStdString());
    if (!source_->traits().editable || !photos_ || !moving) return;
    source_->reorderPhoto(*moving, Uuid::parse(targetImageID.toStdString()));
}

// Nothing cached changes here; the new angle shows once a refresh reads the photos again from the
// source.
void DraftPhotoGallery::rotatePhotoClockwise(const QString& imageID)
{
    const SavedDraftImage* photo = image(imageID);
    if (!source_->traits().editable || !photo) return;
    source_->rotatePhotoClockwise(photo->id);
}

// Removes nothing itself: it leaves a pending context in the main view's state for the
// confirmation. The context holds its own id and filename, so it does not depend on the photo
// pointer. A draft's last photo is refused, matching `canRemove` on the cards.
void DraftPhotoGallery::requestPhotoRemoval(const QString& imageID)
{
    const SavedDraftImage* photo = image(imageID);
    const std::optional<DraftPhotoDeletionSource> owner = source_->deletionSource();
    if (!source_->traits().editable || !photo || !owner || images().size() < 2) return;
    DraftPhotoDeletionContext context{
        .source = *owner, .imageID = photo->id, .originalFilename = photo->originalFilename};
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.pendingDraftPhotoDeletionContext = std::move(context); });
}

// Works for read-only kinds too, since `editable` is not asked. The choice is stored by the source
// and read back by the refresh.
void DraftPhotoGallery::choosePreview(const QString& imageID)
{
    const SavedDraftImage* photo = image(imageID);
    if (!draftID_ || !photo) return;
    source_->choosePreview(photo->id);
    refresh();
}

void DraftPhotoGallery::openLightbox()
{
    if (!canOpenLightbox()) return;
    // A copy, because a refresh while the viewer opens could replace `preview_`. Reading it is
    // allowed since `canOpenLightbox()` is true only with a preview.
    const Uuid opened = preview_->id;
    auto context = source_->viewerContext(images(), opened);
    // Without a context the view state stays as it was and the source is not told of an opening.
    if (!context) return;
    viewState_.updateShellState([&](ShellViewState& state) { state.photoViewerContext = std::move(*context); });
    source_->viewerOpened(opened);
    refresh();
}

} // namespace quendral
