#include "QuendralMornex/DraftPhotoGallery/DraftPhotoListModel.h"

#include <algorithm>
#include <utility>

#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

namespace quendral {

void DraftPhotoListModel::setCards(std::vector<DraftPhotoCard> cards)
{
    const bool sameRows = cards.size() == cards_.size() &&
                          std::equal(cards.begin(), cards.end(), cards_.begin(),
                                     [](const DraftPhotoCard& a, const DraftPhotoCard& b) {
                                         return a.image.id == b.image.id;
                                     });
    if (!sameRows) {
        beginResetModel();
        cards_ = std::move(cards);
        endResetModel();
        return;
    }
    for (std::size_t row = 0; row < cards.size(); ++row) {
        if (cards[row] == cards_[row]) continue;
        cards_[row] = std::move(cards[row]);
        const QModelIndex changed = index(static_cast<int>(row));
        emit dataChanged(changed, changed);
    }
}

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
