#pragma once
// The Fast ID results as the table draws them: one row per photo group that
// has a run result, in the store's row order. Every text of a row (item,
// photo count, category, prices, confidence, notes), its sort keys, its
// sold-listings address and its thumbnail's file are worked out once when
// its result arrives, so sorting and scrolling format nothing. A result that
// arrives during a run changes or inserts that one row.
//
// FastIDResultsSortProxy puts the rows in the order the seller picked.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/FastIdentification/FastIDResultEntries.h"

namespace quendral {

class FastIDResultsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Fast ID results workspace owns it.")

public:
    enum Role {
        rowIDRole = Qt::UserRole + 1,
        entryNumberRole,
        itemTextRole,
        photoCountTextRole,
        /// The first photo's file; empty without a photo or with a stored name
        /// that is not a plain file name.
        thumbnailURLRole,
        rotationDegreesRole,
        categoryTextRole,
        lowPriceTextRole,
        highPriceTextRole,
        /// The row did not fail and has a sold-listings address.
        canVerifyPriceRole,
        confidenceLabelRole,
        /// A palette colour name.
        confidenceTintRole,
        notesTextRole,
        isFailedRole,
        /// "failed", "even" or "odd" (FastIDResultRules::RowStripe).
        stripeRole,
    };

    /// One prepared row.
    struct Row {
        FastIDResultEntry entry;
        FastIDSortKeys keys;
        QString itemText;
        QString photoCountText;
        QUrl thumbnailURL;
        QString categoryText;
        QString lowPriceText;
        QString highPriceText;
        std::optional<Url> soldListingsURL;
        QString confidenceLabel;
        QString confidenceTint;
        QString notesText;
        QString stripe;
    };

    explicit FastIDResultsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The entries in store order, their photos in `photoFolder`, prices in
    /// the locale `localeId`. When the same rows come back in the same order
    /// only the rows that changed are announced; otherwise one reset.
    void resetEntries(std::vector<FastIDResultEntry> entries, const std::filesystem::path& photoFolder,
                      const std::string& localeId);
    /// One entry new or changed: inserted at its entry number's place, or
    /// replaced in place.
    void updateEntry(FastIDResultEntry entry, const std::filesystem::path& photoFolder, const std::string& localeId);
    /// Removes the row of that id, when there is one.
    void removeEntry(const Uuid& rowID);

    const Row& rowAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    std::optional<int> rowOf(const Uuid& rowID) const;
    FastIDResultRules::Counts counts() const;

private:
    static Row prepared(FastIDResultEntry entry, const std::filesystem::path& photoFolder, const std::string& localeId);
    /// Notes the folder and locale a row was prepared with: once they differ
    /// from the rest, no row is taken as prepared alike any more.
    void preparedOne(const std::filesystem::path& photoFolder, const std::string& localeId);

    std::vector<Row> rows_;
    /// The photo folder and locale every row was prepared with, while they
    /// are the same for all: an unchanged entry then shows as it did, and a
    /// run's end that hands every entry back again formats none of them.
    std::optional<std::pair<std::filesystem::path, std::string>> preparedWith_;
};

} // namespace quendral
