#pragma once
// The photo cards of a draft's gallery, in the draft's order: each card's
// file (reached through storedImageFilePath; a refused name shows as a
// missing file), rotation, "Main" badge, preview outline and whether it may
// be removed. Keeps its rows when only their values change, so a rotation
// or a new preview choice never rebuilds the grid, and another draft's
// photos take over the rows already made. Photos of the same draft added,
// removed or moved reset the rows.

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"

namespace quendral {

/// One card as the model shows it.
struct DraftPhotoCard {
    SavedDraftImage image;
    /// Empty for a stored name the photo folder refuses.
    QUrl imageURL;
    bool isPrimary = false;
    bool isPreviewSelected = false;
    bool canRemove = false;

    friend bool operator==(const DraftPhotoCard&, const DraftPhotoCard&) = default;
};

class DraftPhotoListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A draft photo gallery owns its photo cards.")

public:
    enum Role {
        ImageIDRole = Qt::UserRole + 1,
        ImageURLRole,
        RotationDegreesRole,
        OriginalFilenameRole,
        IsPrimaryRole,
        IsPreviewSelectedRole,
        CanRemoveRole,
        RemoveHelpTextRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    void setCards(std::vector<DraftPhotoCard> cards);
    const std::vector<DraftPhotoCard>& cards() const { return cards_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<DraftPhotoCard> cards_;
};

} // namespace quendral
