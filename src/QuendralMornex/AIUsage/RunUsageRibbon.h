#pragma once
// The usage badges of the run ribbons (Fast ID results and the post-run draft
// queue): while a stored report's items are exactly the rows with run
// results, its Input, Cached and Output counts and an "AI Usage" button that
// opens the report in the AI Usage workspace. The report's item-id sets are
// made once per change of the stored reports; the match is looked for again
// when those or the rows with results change, never while drawing.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralWorkflowCore/AIUsage/RunUsageRibbonRules.h"

namespace quendral {

class AppStore;
class MainViewState;

class RunUsageRibbon : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the run usage ribbon.")

    Q_PROPERTY(bool hasReport READ hasReport NOTIFY changed)
    /// Each {kind: "input" | "cached" | "output", text, symbol}, in ribbon order.
    Q_PROPERTY(QVariantList badges READ badges NOTIFY changed)
    Q_PROPERTY(QString reportID READ reportID NOTIFY changed)

public:
    /// `viewState` and `store` outlive the ribbon.
    RunUsageRibbon(MainViewState& viewState, AppStore& store, QObject* parent = nullptr);

    /// The stored report whose items are exactly the rows with run results
    /// (the latest such report), or nothing.
    const std::optional<RunUsageReport>& currentVisibleRunUsageReport() const { return report_; }
    bool hasReport() const { return report_.has_value(); }
    QVariantList badges() const { return badges_; }
    QString reportID() const;

    /// "AI Usage": opens the report the ribbon shows, as the store now holds it.
    Q_INVOKABLE void openReport();
    /// Opens `report` (the store's copy when it still has one) in the AI
    /// Usage workspace, on its details.
    void openRunUsageReport(const RunUsageReport& report);

signals:
    void changed();

private:
    void reportsChanged();
    void refresh();

    MainViewState& viewState_;
    AppStore& store_;
    RunUsageRibbonRules::ReportItemSets itemSets_;
    std::optional<RunUsageReport> report_;
    QVariantList badges_;
};

} // namespace quendral
