#pragma once
// The label and value lines of one read-only card of the published detail,
// and the photos of the archived gallery's grid, as small list models: a new
// record replaces their rows, and only a change of the chosen photo touches
// the grid's outlines.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftLists/PublishedDraftDetailPresenters.h"

namespace quendral {

class PublishedDraftDetailRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The published detail owns its rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, ValueRole };

    using QAbstractListModel::QAbstractListModel;

    /// Replaces the rows when they differ.
    void setRows(std::vector<PublishedDraftDetailPresenters::DetailRow> rows);
    const std::vector<PublishedDraftDetailPresenters::DetailRow>& rows() const { return rows_; }

    int count() const { return static_cast<int>(rows_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<PublishedDraftDetailPresenters::DetailRow> rows_;
};

/// One cell of the gallery's grid.
struct PublishedDraftThumbnail {
    SavedDraftImage image{};
    /// None for a name storedImageFilePath refuses (never listed by the gallery).
    std::optional<std::filesystem::path> file{};

    friend bool operator==(const PublishedDraftThumbnail&, const PublishedDraftThumbnail&) = default;
};

class PublishedDraftThumbnailsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The published photo gallery owns its grid.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ImageIDRole = Qt::UserRole + 1,
        ImageURLRole,
        RotationDegreesRole,
        IsPrimaryRole,
        IsSelectedRole,
        OriginalFilenameRole,
    };

    using QAbstractListModel::QAbstractListModel;

    /// Replaces the photos when they differ; outlines the chosen one (none: no outline).
    void setThumbnails(std::vector<PublishedDraftThumbnail> thumbnails, std::optional<Uuid> chosenImageID);
    const std::vector<PublishedDraftThumbnail>& thumbnails() const { return thumbnails_; }
    const std::optional<Uuid>& chosenImageID() const { return chosenImageID_; }

    int count() const { return static_cast<int>(thumbnails_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<PublishedDraftThumbnail> thumbnails_;
    std::optional<Uuid> chosenImageID_;
};

} // namespace quendral
