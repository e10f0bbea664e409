#pragma once
// The photo grid of the Fill Blank Specifics photo choice: one row per photo
// offered, in list order, with its thumbnail file, the main photo's mark,
// whether it is ticked, and what a screen reader says of it. A change of the
// ticks alone updates only the rows whose tick moved.

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <set>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct FillPhotoChoicePhoto {
    SavedDraftImage image{};
    /// The photo's file; a photo without a known file still has its cell, whose thumbnail fails to load.
    std::filesystem::path file{};

    friend bool operator==(const FillPhotoChoicePhoto&, const FillPhotoChoicePhoto&) = default;
};

class FillPhotoChoiceModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The photo choice owns its grid.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ImageIDRole = Qt::UserRole + 1,
        ThumbnailURLRole,
        RotationDegreesRole,
        IsPrimaryRole,
        IsSelectedRole,
        AccessibilityLabelRole,
        AccessibilityValueRole,
    };

    using QAbstractListModel::QAbstractListModel;

    /// Replaces the photos when they differ, else updates the ticks that moved.
    void setPhotos(std::vector<FillPhotoChoicePhoto> photos, std::set<Uuid> selectedImageIDs);
    const std::vector<FillPhotoChoicePhoto>& photos() const { return photos_; }

    int count() const { return static_cast<int>(photos_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<FillPhotoChoicePhoto> photos_;
    std::set<Uuid> selectedImageIDs_;
};

} // namespace quendral
