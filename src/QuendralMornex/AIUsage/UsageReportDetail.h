#pragma once
// The open report of the AI usage workspace: its toolbar badges, header,
// summary cards and metadata, and its items in item-number order (equal
// numbers in stored order). Rows write their texts when first drawn, so a
// report of hundreds of items opens at once.

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralWorkflowCore/AIUsage/RunUsagePresentation.h"

namespace quendral {

class UsageItemsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The report detail owns its items.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ItemIDRole = Qt::UserRole + 1,
        NumberRole,
        NameRole,
        PhotosRole,
        StatusRole,
        IsFailedRole,
        InputRole,
        CachedRole,
        OutputRole,
        CostRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }

    /// Lists the items of `report` (kept by the caller until the next call), or none.
    void setReport(const RunUsageReport* report);

signals:
    void countChanged();

private:
    const RunUsageReport* report_ = nullptr;
    std::vector<RunUsageItemSummary> items_;
    std::vector<std::size_t> order_;
    mutable std::vector<std::optional<RunUsageItemRowTexts>> texts_;
};

class UsageReportDetail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The AI usage workspace owns its detail.")

    Q_PROPERTY(bool hasReport READ hasReport NOTIFY changed)
    Q_PROPERTY(QStringList toolbarBadges READ toolbarBadges NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    /// Each {title, value, accent}; accent names a palette role.
    Q_PROPERTY(QVariantList summaryCards READ summaryCards NOTIFY changed)
    /// Each {title, value}.
    Q_PROPERTY(QVariantList metadataPairs READ metadataPairs NOTIFY changed)
    Q_PROPERTY(QVariantList cachePairs READ cachePairs NOTIFY changed)
    Q_PROPERTY(quendral::UsageItemsModel* items READ items CONSTANT)

public:
    explicit UsageReportDetail(QObject* parent = nullptr);

    /// Shows `report`; nothing changes when it is the report already shown.
    void setReport(const std::optional<RunUsageReport>& report);
    const std::optional<RunUsageReport>& report() const { return report_; }

    bool hasReport() const { return report_.has_value(); }
    QStringList toolbarBadges() const { return toolbarBadges_; }
    QString title() const { return title_; }
    QString subtitle() const { return subtitle_; }
    QVariantList summaryCards() const { return summaryCards_; }
    QVariantList metadataPairs() const { return metadataPairs_; }
    QVariantList cachePairs() const { return cachePairs_; }
    UsageItemsModel* items() { return &items_; }

signals:
    void changed();

private:
    std::optional<RunUsageReport> report_;
    QStringList toolbarBadges_;
    QString title_;
    QString subtitle_;
    QVariantList summaryCards_;
    QVariantList metadataPairs_;
    QVariantList cachePairs_;
    UsageItemsModel items_;
};

} // namespace quendral
