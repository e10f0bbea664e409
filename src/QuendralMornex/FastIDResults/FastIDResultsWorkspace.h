#pragma once
// The backend of the Fast ID results workspace: after a Fast ID run the run
// workspace shows a ribbon (counts, the sort, the pricing notice, "Export
// CSV") above a table of the groups the run identified. Its rows are the
// store's rows with results (FastIDResultsModel), ordered by the main view's
// sort (FastIDResultsSortProxy); the sort itself lives in the main view's
// drafts state, so clearing the run workspace puts it back to "#" ascending.
// Its rules are FastIDResultRules.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/FastIDResults/FastIDResultsModel.h"
#include "QuendralMornex/FastIDResults/FastIDResultsSortProxy.h"
#include "QuendralWorkflowCore/FastIdentification/FastIDResultEntries.h"

namespace quendral {

class AppStore;
class MainViewState;

class FastIDResultsWorkspace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the Fast ID results workspace.")

    /// The rows in table order.
    Q_PROPERTY(quendral::FastIDResultsSortProxy* rows READ rows CONSTANT)
    Q_PROPERTY(bool hasEntries READ hasEntries NOTIFY changed)
    /// text, systemImage, tint (a palette colour name) per badge, in order.
    Q_PROPERTY(QVariantList countBadges READ countBadges NOTIFY changed)
    Q_PROPERTY(QString sortBadgeText READ sortBadgeText NOTIFY changed)
    Q_PROPERTY(QString sortBadgeSymbol READ sortBadgeSymbol NOTIFY changed)
    Q_PROPERTY(bool canExportResults READ canExportResults NOTIFY changed)
    /// title, width, isTrailing, isSortable, field, isActive, arrowSymbol per column, left to right.
    Q_PROPERTY(QVariantList columns READ columns NOTIFY changed)
    Q_PROPERTY(bool showsCategoryColumn READ showsCategoryColumn NOTIFY changed)
    /// The table is at least this wide; a narrower window scrolls it sideways.
    Q_PROPERTY(qreal minimumTableWidth READ minimumTableWidth NOTIFY changed)
    /// The columns, their spacing and the rows' insets side by side.
    Q_PROPERTY(qreal columnsWidth READ columnsWidth NOTIFY changed)
    Q_PROPERTY(QString pricingEstimateNotice READ pricingEstimateNotice CONSTANT)

public:
    /// What the workspace asks of the main view.
    struct Wiring {
        /// Asks where the store's latest results file goes and copies it there.
        std::function<void()> downloadLastRunResultsFile;
    };

    /// `viewState` and `store` outlive the object.
    FastIDResultsWorkspace(MainViewState& viewState, AppStore& store, Wiring wiring, QObject* parent = nullptr);

    FastIDResultsSortProxy* rows() { return &rows_; }
    const FastIDResultsModel& model() const { return model_; }

    bool hasEntries() const;
    QVariantList countBadges() const;
    QString sortBadgeText() const;
    QString sortBadgeSymbol() const;
    bool canExportResults() const;
    QVariantList columns() const;
    bool showsCategoryColumn() const;
    qreal minimumTableWidth() const;
    qreal columnsWidth() const;
    QString pricingEstimateNotice() const;

    /// A click on a sortable column title, by its FastIDSortField value.
    Q_INVOKABLE void toggleSort(int field);
    /// "Sold Listings" of a row: its search opens in the browser (https only);
    /// nothing for a failed row or one without an address.
    Q_INVOKABLE void openSoldListings(const QString& rowID);
    /// "Export CSV": the save panel, when there is a results file to export.
    Q_INVOKABLE void exportResultsCSV();

signals:
    void changed();

private:
    FastIDSortState sortState() const;
    /// Every row again from the store (a changed row list or results map).
    void rebuildEntries();
    /// One row's result arrived or changed during a run.
    void updateEntry(const Uuid& rowID);

    MainViewState& viewState_;
    AppStore& store_;
    Wiring wiring_;
    FastIDResultsModel model_;
    FastIDResultsSortProxy rows_{model_};
};

} // namespace quendral
