#pragma once
// The eBay account data sheet's backend: what it shows of the store's cached
// account data for one environment, and the refresh it starts and cancels.
// It keeps no copy of the account data; every change the store announces
// recomputes what is shown, and the policy cards and the category tree are
// rebuilt only when their lists change. One is made per presentation, so a
// sheet shown again starts from its initial values; going away cancels a
// running refresh.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <set>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralWorkflowCore/SellerSettings/EbayAccountDataSheetRules.h"

namespace quendral {

class AppStore;
class PolicyCardsModel;
class StoreCategoryTreeModel;

class EbayAccountDataSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("QuendralMornex/Store/AppStore.h")
    Q_MOC_INCLUDE("QuendralMornex/SellerSettings/PolicyCardsModel.h")
    Q_MOC_INCLUDE("QuendralMornex/SellerSettings/StoreCategoryTreeModel.h")

    /// The store the sheet reads, handed over by its window.
    Q_PROPERTY(quendral::AppStore* store READ store WRITE setStore NOTIFY storeChanged)

    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY changed)
    Q_PROPERTY(bool canStartRefresh READ canStartRefresh NOTIFY changed)
    /// A blocking lock covers the sheet: its content is disabled and the overlay shows.
    Q_PROPERTY(bool isBlocked READ isBlocked NOTIFY changed)
    Q_PROPERTY(QString overlayTitle READ overlayTitle NOTIFY changed)
    Q_PROPERTY(QString overlayDetail READ overlayDetail NOTIFY changed)
    Q_PROPERTY(QString overlayProgress READ overlayProgress NOTIFY changed)
    /// "Cancel Refresh", or "Stopping..." once cancellation was requested.
    Q_PROPERTY(QString overlayCancelLabel READ overlayCancelLabel NOTIFY changed)
    /// Maps of `kind` ("workspace", "sync", "error", "refresh", "notice"), `text` and `showsCancel`.
    Q_PROPERTY(QVariantList statusLines READ statusLines NOTIFY changed)
    /// Maps of `label` and `value`.
    Q_PROPERTY(QVariantList identityRows READ identityRows NOTIFY changed)
    Q_PROPERTY(QString requirementNote READ requirementNote NOTIFY changed)

    Q_PROPERTY(bool isFulfillmentPoliciesExpanded MEMBER isFulfillmentPoliciesExpanded_ NOTIFY sectionsChanged)
    Q_PROPERTY(bool isPaymentPoliciesExpanded MEMBER isPaymentPoliciesExpanded_ NOTIFY sectionsChanged)
    Q_PROPERTY(bool isReturnPoliciesExpanded MEMBER isReturnPoliciesExpanded_ NOTIFY sectionsChanged)
    Q_PROPERTY(bool isStoreCategoriesExpanded MEMBER isStoreCategoriesExpanded_ NOTIFY sectionsChanged)
    Q_PROPERTY(quendral::PolicyCardsModel* fulfillmentPolicies READ fulfillmentPolicies CONSTANT)
    Q_PROPERTY(quendral::PolicyCardsModel* paymentPolicies READ paymentPolicies CONSTANT)
    Q_PROPERTY(quendral::PolicyCardsModel* returnPolicies READ returnPolicies CONSTANT)
    Q_PROPERTY(quendral::StoreCategoryTreeModel* storeCategories READ storeCategories CONSTANT)

public:
    explicit EbayAccountDataSheet(QObject* parent = nullptr);
    /// Leaving the screen cancels a refresh, also one another view started.
    ~EbayAccountDataSheet() override;

    AppStore* store() const { return store_; }
    void setStore(AppStore* store);

    EbayEnvironment selectedEnvironment() const { return selectedEnvironment_; }
    /// A new environment clears the messages and closes every policy card and
    /// category branch; the sections keep their state and a refresh goes on.
    void setSelectedEnvironment(EbayEnvironment environment);
    const EbayAccountDataSheetRules::RefreshState& refreshState() const { return refresh_; }
    const std::set<std::string>& expandedPolicyCardIDs() const { return expandedPolicyCardIDs_; }
    const std::set<std::string>& expandedStoreCategoryIDs() const { return expandedStoreCategoryIDs_; }
    std::optional<EbayAccountDataSnapshot> cachedSnapshot() const;

    bool isRefreshing() const { return refresh_.isRefreshing; }
    bool canStartRefresh() const;
    bool isBlocked() const;
    QString overlayTitle() const;
    QString overlayDetail() const;
    QString overlayProgress() const;
    QString overlayCancelLabel() const;
    QVariantList statusLines() const;
    QVariantList identityRows() const;
    QString requirementNote() const;
    PolicyCardsModel* fulfillmentPolicies() const { return fulfillmentPolicies_; }
    PolicyCardsModel* paymentPolicies() const { return paymentPolicies_; }
    PolicyCardsModel* returnPolicies() const { return returnPolicies_; }
    StoreCategoryTreeModel* storeCategories() const { return storeCategories_; }

    /// Starts a refresh task unless a refresh runs; the task begins on the
    /// next turn of the event loop, so a second start before then replaces it.
    Q_INVOKABLE void startRefreshFromEbay();
    /// Asks the store to stop its account-data sync (whoever started it) and
    /// cancels the held task; the task itself ends the refresh.
    Q_INVOKABLE void cancelRefreshFromEbay();

signals:
    void storeChanged();
    void changed();
    void sectionsChanged();

private:
    void storeStateChanged();
    void refreshFromEbay(std::uint64_t task);
    void togglePolicyCard(const std::string& key);
    void toggleStoreCategory(const std::string& categoryID);

    QPointer<AppStore> store_;
    EbayEnvironment selectedEnvironment_ = EbayEnvironment::production;
    EbayAccountDataSheetRules::RefreshState refresh_;
    /// Cancelled tasks, by id, until they begin (they then do nothing).
    std::set<std::uint64_t> cancelledTasks_;
    bool isFulfillmentPoliciesExpanded_ = false;
    bool isPaymentPoliciesExpanded_ = false;
    bool isReturnPoliciesExpanded_ = false;
    bool isStoreCategoriesExpanded_ = false;
    std::set<std::string> expandedPolicyCardIDs_;
    std::set<std::string> expandedStoreCategoryIDs_;
    PolicyCardsModel* fulfillmentPolicies_;
    PolicyCardsModel* paymentPolicies_;
    PolicyCardsModel* returnPolicies_;
    StoreCategoryTreeModel* storeCategories_;
};

} // namespace quendral
