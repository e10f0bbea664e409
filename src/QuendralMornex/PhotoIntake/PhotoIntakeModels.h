#pragma once
// The lists the run workspace's photo intake scrolls: the photo library, the
// group rows (the store's row list with what the cards need from the view),
// and the photos of one group's strip. Each follows the store's published
// changes; a selection change announces only the selection role, so the
// photo cards (and their thumbnails) stay as they are. A photo's file is
// reached only through the stored-file resolver: a name that is not a plain
// file name gives no address, and the card shows its failure symbol. A
// group's strip reads through `RowPhotosSource`, which the photo intake
// implements, so the models need nothing of the intake itself.

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QIdentityProxyModel>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"

namespace quendral {

class AppStore;
class MainViewState;
class PhotoLibraryStore;

/// What a group's photo strip reads: the photo library and the folder of its
/// photos. A QObject, as the strip's view hands it in.
class RowPhotosSource : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;
    virtual const PhotoLibraryStore& photoLibrary() const = 0;
    virtual const std::filesystem::path& photoFolder() const = 0;
};

/// The file address of a stored photo in `folder`; empty when the stored name
/// is not a plain file name.
QUrl storedPhotoURL(const std::filesystem::path& folder, const ImportedImage& image);

/// The roles every photo list shares.
enum PhotoListRole {
    PhotoImageIDRole = Qt::UserRole + 1,
    PhotoOriginalFilenameRole,
    PhotoImageURLRole,
    PhotoRotationDegreesRole,
    PhotoImportedAtRole,
    PhotoIsSelectedRole,
};
QHash<int, QByteArray> photoListRoleNames();
QVariant photoListData(const ImportedImage& image, const std::filesystem::path& folder, bool isSelected, int role);

/// The photo library: the imported photos not yet in a group, in the store's order.
class PhotoLibraryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The photo intake owns it.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit PhotoLibraryModel(AppStore& store, QObject* parent = nullptr);

    int count() const { return rowCount(); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return photoListRoleNames(); }

signals:
    void countChanged();

private:
    AppStore& store_;
};

/// The group rows with what each card shows: the store's rows model with the
/// card's number, tags, note, expansion, run activity and the remove button.
class GroupRowsModel : public QIdentityProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The photo intake owns it.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RowNumberRole = Qt::UserRole + 100,
        GroupTagRole,
        PhotoCountTagRole,
        NoteRole,
        CreatedAtTextRole,
        HasRunActivityRole,
        IsExpandedRole,
        RemoveSelectedTitleRole,
        RemoveSelectedEnabledRole,
        RemoveSelectedTooltipRole,
        HasQueueStatusRole,
        HasRunResultRole,
    };

    GroupRowsModel(AppStore& store, MainViewState& viewState, QObject* parent = nullptr);

    int count() const { return rowCount(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    /// Every card's view roles may have changed.
    void viewRolesChanged();

    AppStore& store_;
    MainViewState& viewState_;
};

/// The photos of one group's strip: a row of the run, or a row built for
/// review during a fixed-count intake.
class RowPhotosModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendral::RowPhotosSource* intake READ intake WRITE setIntake NOTIFY sourceChanged)
    Q_PROPERTY(QString rowID READ rowID WRITE setRowID NOTIFY sourceChanged)
    Q_PROPERTY(bool builtRow READ builtRow WRITE setBuiltRow NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RowPhotosModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    RowPhotosSource* intake() const { return intake_; }
    void setIntake(RowPhotosSource* intake);
    QString rowID() const { return rowIDText_; }
    void setRowID(const QString& rowID);
    bool builtRow() const { return builtRow_; }
    void setBuiltRow(bool builtRow);

    int count() const { return rowCount(); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return photoListRoleNames(); }

signals:
    void sourceChanged();
    void countChanged();

private:
    /// The group as the store holds it now; null when it is gone.
    const ImageRow* row() const;
    void reload();
    void connectSource();

    QPointer<RowPhotosSource> intake_;
    QString rowIDText_;
    std::optional<Uuid> rowID_;
    bool builtRow_ = false;
    /// The photos as last announced, so a change to the group resets only its own strip.
    std::vector<ImportedImage> images_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace quendral
