/*
 * Holds the gallery's photo cards as a flat Qt list model, one row per card and one role per value
 * a delegate reads. `setCards` takes a complete new list, compares it with the rows held by photo
 * id, and picks between a full reset and in-place changes announced row by row. `data` then
 * answers from the stored cards, so views see new values only after `setCards` has announced them.
 */
#include "QuendralMornex/DraftPhotoGallery/DraftPhotoListModel.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

namespace quendral {

void DraftPhotoListModel::setCards(std::vector<DraftPhotoCard> cards)
{
    // Sizes are compared first because this form of `std::equal` reads as many cards from `cards_`
    // as `cards` has.
    const bool sameRows = cards.size() == cards_.size() &&
                          std::equal(cards.begin(), cards.end(), cards_.begin(),
                                     [](const DraftPhotoCard& a, const DraftPhotoCard& b) {
                                         return a.image.id == b.image.id;
                                     });
    const bool sharesPhotos = std::ranges::any_of(cards, [this](const DraftPhotoCard& card) {
        return std::ranges::any_of(cards_,
                                   [&card](const DraftPhotoCard& kept) { return kept.image.id == card.image.id; });
    });
    // The same draft with photos added, removed or moved: A, B, C becoming B, A, C resets, since
    // rewriting by position would turn one photo's card into another's.
    if (!sameRows && sharesPhotos) {
        beginResetModel();
        cards_ = std::move(cards);
        endResetModel();
        return;
    }
    // Another draft's photos (none shared) take over the cards already made,
    // in place: making the grid anew cost every switch to another draft more
    // than its new values.
    const std::size_t kept = std::min(cards.size(), cards_.size());
    // Row bounds are inclusive: going from three cards to one keeps 1 and removes rows 1 to 2.
    if (cards_.size() > kept) {
        beginRemoveRows({}, static_cast<int>(kept), static_cast<int>(cards_.size() - 1));
        cards_.resize(kept);
        endRemoveRows();
    }
    for (std::size_t row = 0; row < kept; ++row) {
        // For the same photos in the same order this is the only step that acts: one turned photo
        // announces one row.
        if (cards[row] == cards_[row]) continue;
        cards_[row] = std::move(cards[row]);
        const QModelIndex changed = index(static_cast<int>(row));
        emit dataChanged(changed, changed);
    }
    // From A, B to C, D, E, two rows were rewritten above and row 2 is inserted here. Only cards
    // past `kept` are moved, as the earlier ones may already be moved from.
    if (cards.size() > kept) {
        beginInsertRows({}, static_cast<int>(kept), static_cast<int>(cards.size() - 1));
        cards_.insert(cards_.end(), std::make_move_iterator(cards.begin() + static_cast<std::ptrdiff_t>(kept)),
                      std::make_move_iterator(cards.end()));
        endInsertRows();
    }
}

// Cards have no children, so a valid parent has no rows.
int DraftPhotoListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(cards_.size());
}

QVariant DraftPhotoListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= cards_.size()) return {};
    const DraftPhotoCard& card = cards_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ImageIDRole: return QString::fromStdString(card.image.id.uuidString());
    case ImageURLRole: return card.imageURL;
    case RotationDegreesRole: return static_cast<double>(card.image.rotationDegrees);
    case OriginalFilenameRole: return QString::fromStdString(card.image.originalFilename);
    case IsPrimaryRole: return card.isPrimary;
    case IsPreviewSelectedRole: return card.isPreviewSelected;
    case CanRemoveRole: return card.canRemove;
    case RemoveHelpTextRole: return QString::fromStdString(PostRunDraftPresenters::photoRemoveHelpText(card.canRemove));
    default: return {};
    }
}

// QML delegates bind to these names as text, so a renamed role must be renamed there too.
QHash<int, QByteArray> DraftPhotoListModel::roleNames() const
{
    return {{ImageIDRole, "imageID"},
            {ImageURLRole, "imageURL"},
            {RotationDegreesRole, "rotationDegrees"},
            {OriginalFilenameRole, "originalFilename"},
            {IsPrimaryRole, "isPrimary"},
            {IsPreviewSelectedRole, "isPreviewSelected"},
            {CanRemoveRole, "canRemove"},
            {RemoveHelpTextRole, "removeHelpText"}};
}

} // namespace quendral
