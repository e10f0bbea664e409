#pragma once
// The backend of the live listing editor's "Item Category" card: the
// listing's eBay category path, which this editor never changes, and the
// seller's store category, chosen among the synced leaf categories and kept
// in the working snapshot under the reserved store category key. Clearing the
// choice removes the key; no free text is ever stored.
//
// It keeps nothing of the listing: the host hands it the session's draft id
// and loaded snapshot, and the working snapshot is read and written through
// the two closures it is given. The options come from StoreCategoryOptions,
// worked out once per account snapshot.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/SellerListings/StoreCategoryOptions.h"

namespace quendral {

class ActiveListingCategorySection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The listing editor's body owns its category section.")

    Q_PROPERTY(bool hasSession READ hasSession NOTIFY changed)
    Q_PROPERTY(QString draftID READ draftIDText NOTIFY changed)
    Q_PROPERTY(QString categoryPath READ categoryPath NOTIFY changed)
    /// The label of the stored store category; writing a label stores its id, an empty text clears it.
    Q_PROPERTY(QString storeCategory READ storeCategory WRITE setStoreCategory NOTIFY changed)
    Q_PROPERTY(QStringList storeCategoryLabels READ storeCategoryLabels NOTIFY optionsChanged)
    /// "Select store category", or "No store categories synced".
    Q_PROPERTY(QString storeCategoryPlaceholder READ storeCategoryPlaceholder NOTIFY optionsChanged)
    Q_PROPERTY(bool hasStoreCategoryOptions READ hasStoreCategoryOptions NOTIFY optionsChanged)

public:
    /// The working snapshot of a draft id (the fallback while it has none) and its one writer.
    struct WorkingSnapshots {
        std::function<ListingEditorSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback)> read;
        std::function<void(const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                           const ListingEditorSnapshot& fallback)>
            write;
    };

    explicit ActiveListingCategorySection(WorkingSnapshots workingSnapshots, QObject* parent = nullptr);

    /// Shows the card for a session: `fallback` is the listing as loaded.
    void open(const Uuid& draftID, ListingEditorSnapshot fallback);
    void close();
    /// The account's synced store categories; the options change only when these do.
    void setStoreCategories(const std::vector<EbayStoreCategorySummary>& categories);
    /// The host calls this after a working snapshot changed.
    void noteWorkingSnapshotChanged(const Uuid& draftID);

    bool hasSession() const { return draftID_.has_value(); }
    QString draftIDText() const;
    QString categoryPath() const;
    QString storeCategory() const;
    void setStoreCategory(const QString& label);
    QStringList storeCategoryLabels() const { return labels_; }
    QString storeCategoryPlaceholder() const;
    bool hasStoreCategoryOptions() const { return !options_.categoryIDs().empty(); }
    const StoreCategoryOptions& options() const { return options_; }

signals:
    void changed();
    void optionsChanged();

private:
    ListingEditorSnapshot workingSnapshot() const;
    /// Sends `changed` for a change that may move anything shown.
    void announce();

    struct Shown {
        QString categoryPath;
        QString storeCategory;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    /// What the card last heard.
    std::optional<Shown> shown_;

    WorkingSnapshots workingSnapshots_;
    std::optional<Uuid> draftID_;
    ListingEditorSnapshot fallback_;
    StoreCategoryOptions options_;
    QStringList labels_;
};

} // namespace quendral
