#pragma once
// The AI Usage workspace: the history of stored usage reports, filtered by
// date, area, action and provider, and the details of the report the main
// view holds open. The filters belong to one visit: entering the workspace
// starts them afresh. The open report lives in the main view's shell state,
// so it outlives the screen; it is looked up in the store again whenever the
// stored reports change, and dropped when the store no longer holds it.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "QuendralMornex/AIUsage/CustomDateField.h"
#include "QuendralMornex/AIUsage/UsageReportDetail.h"
#include "QuendralMornex/AIUsage/UsageReportsModel.h"
#include "QuendralWorkflowCore/AIUsage/AIUsageHistoryFilters.h"

namespace quendral {

class AppStore;
class MainViewState;

class AIUsageWorkspace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the AI usage workspace.")

    Q_PROPERTY(quendral::UsageReportsFilterProxy* reports READ reports CONSTANT)
    Q_PROPERTY(quendral::UsageReportDetail* detail READ detail CONSTANT)
    Q_PROPERTY(quendral::CustomDateField* customStart READ customStart CONSTANT)
    Q_PROPERTY(quendral::CustomDateField* customEnd READ customEnd CONSTANT)
    Q_PROPERTY(bool showsDetails READ showsDetails NOTIFY changed)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY changed)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY changed)
    Q_PROPERTY(QString pricingExplanation READ pricingExplanation CONSTANT)
    Q_PROPERTY(QString dateValue READ dateValue NOTIFY changed)
    Q_PROPERTY(QString areaValue READ areaValue NOTIFY changed)
    Q_PROPERTY(QString actionValue READ actionValue NOTIFY changed)
    Q_PROPERTY(QString providerValue READ providerValue NOTIFY changed)
    /// Each menu's items as {title, checked}; the action and provider menus
    /// list only the options after their "All" item. Each list tells its own
    /// change, and only when what it lists changed: a menu makes its items
    /// anew whenever its list is replaced.
    Q_PROPERTY(QVariantList dateOptions READ dateOptions NOTIFY dateOptionsChanged)
    Q_PROPERTY(QVariantList areaOptions READ areaOptions NOTIFY areaOptionsChanged)
    Q_PROPERTY(QVariantList actionOptions READ actionOptions NOTIFY actionOptionsChanged)
    Q_PROPERTY(QVariantList providerOptions READ providerOptions NOTIFY providerOptionsChanged)
    Q_PROPERTY(bool allActionsChecked READ allActionsChecked NOTIFY changed)
    Q_PROPERTY(bool allProvidersChecked READ allProvidersChecked NOTIFY changed)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY changed)
    Q_PROPERTY(bool showsCustomRange READ showsCustomRange NOTIFY changed)
    Q_PROPERTY(QString entryCountText READ entryCountText NOTIFY changed)
    /// Empty while no report passes the filters.
    Q_PROPERTY(QString latestEntryText READ latestEntryText NOTIFY changed)

public:
    /// What the history card shows below its filter bar.
    enum class ContentState { NoReports, NoMatches, Table };
    Q_ENUM(ContentState)

    /// `viewState` and `store` outlive the workspace.
    AIUsageWorkspace(MainViewState& viewState, AppStore& store, QObject* parent = nullptr);

    UsageReportsFilterProxy* reports() { return &proxy_; }
    UsageReportDetail* detail() { return &detail_; }
    CustomDateField* customStart() { return &customStart_; }
    CustomDateField* customEnd() { return &customEnd_; }

    const AIUsageHistoryFilterState& filterState() const { return state_; }
    /// The open report as the store now holds it; nothing when none is open
    /// or the store no longer holds it.
    std::optional<RunUsageReport> resolvedSelectedReport() const;
    /// Replaces the held report by the store's copy, or clears it.
    void syncSelectedReport();
    /// The marketplace whose order of day and month the date fields use.
    std::optional<std::string> aiUsageDateRegistrationMarketplaceID() const;

    bool showsDetails() const { return detail_.hasReport(); }
    ContentState contentState() const;
    QString emptyTitle() const;
    QString emptySymbol() const;
    QString emptyDescription() const;
    QString pricingExplanation() const;
    QString dateValue() const;
    QString areaValue() const;
    QString actionValue() const;
    QString providerValue() const;
    QVariantList dateOptions() const { return menus_.date; }
    QVariantList areaOptions() const { return menus_.area; }
    QVariantList actionOptions() const { return menus_.action; }
    QVariantList providerOptions() const { return menus_.provider; }
    bool allActionsChecked() const { return !state_.selectedActionFilterID; }
    bool allProvidersChecked() const { return !state_.selectedProviderFilter; }
    bool hasActiveFilters() const;
    bool showsCustomRange() const;
    QString entryCountText() const;
    QString latestEntryText() const;

    /// A menu item, by its place among that menu's options; -1 is the
    /// action and provider menus' "All" item.
    Q_INVOKABLE void chooseDateFilter(int index);
    Q_INVOKABLE void chooseAreaFilter(int index);
    Q_INVOKABLE void chooseActionFilter(int index);
    Q_INVOKABLE void chooseProviderFilter(int index);
    /// "Reset": every filter and both custom dates as on entry; an open report stays open.
    Q_INVOKABLE void resetFilters();
    /// "Open" on a history row.
    Q_INVOKABLE void openReport(int row);
    /// "All Entries".
    Q_INVOKABLE void showAllEntries();

signals:
    void changed();
    void dateOptionsChanged();
    void areaOptionsChanged();
    void actionOptionsChanged();
    void providerOptionsChanged();

private:
    /// The workspace came on screen: fresh filters, the date order, the open report synced.
    void entered();
    void storedReportsChanged();
    void setState(const AIUsageHistoryFilterState& state);
    void setCustomDate(bool start, Date value);
    void showResolvedReport();
    /// Lists each menu's items afresh, and tells the lists that changed.
    void updateMenus();

    MainViewState& viewState_;
    AppStore& store_;
    AIUsageHistoryFilterState state_;
    std::vector<AIUsageActionFilterOption> actionOptions_;
    std::vector<LLMProvider> providerOptions_;
    struct MenuLists {
        QVariantList date;
        QVariantList area;
        QVariantList action;
        QVariantList provider;
    };
    MenuLists menus_;
    UsageReportsModel model_;
    UsageReportsFilterProxy proxy_{model_};
    UsageReportDetail detail_;
    CustomDateField customStart_;
    CustomDateField customEnd_;
};

} // namespace quendral
