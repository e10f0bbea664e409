#pragma once
// The store's eBay account data and catalogs of each environment, as cached
// in the seller workspace of that environment, and the state of the account
// data sync.
//
// State only: the store's operations (AppStore) read and change it; each
// setter announces its change, and a list with id lookups rebuilds them.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyReturnPolicyMetadataDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class EbayLeafCategoryFile;
struct EbayCategoryFieldCatalogSnapshot;
struct EbayCategoryPolicyCatalogSnapshot;
struct EbayCategoryPolicyCoverageReport;

class EbayAccountStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")

public:
    explicit EbayAccountStore(QObject* parent = nullptr);
    ~EbayAccountStore() override;

    /// Cached account data of each environment.
    const std::map<EbayEnvironment, EbayAccountDataSnapshot>& ebayAccountDataByEnvironment() const
    {
        return ebayAccountDataByEnvironment_;
    }
    void setEbayAccountDataByEnvironment(std::map<EbayEnvironment, EbayAccountDataSnapshot> value);
    /// Cached shipping services of each environment.
    const std::map<EbayEnvironment, EbayShippingServiceCatalogSnapshot>& ebayShippingServiceCatalogByEnvironment() const
    {
        return ebayShippingServiceCatalogByEnvironment_;
    }
    void setEbayShippingServiceCatalogByEnvironment(
        std::map<EbayEnvironment, EbayShippingServiceCatalogSnapshot> value);
    /// Cached return-policy rules per marketplace-and-category key.
    const std::map<EbayEnvironment, std::map<std::string, EbayLegacyReturnPolicyCategoryPolicy>>&
    ebayLegacyReturnPolicyMetadataByEnvironment() const
    {
        return ebayLegacyReturnPolicyMetadataByEnvironment_;
    }
    void setEbayLegacyReturnPolicyMetadataByEnvironment(
        std::map<EbayEnvironment, std::map<std::string, EbayLegacyReturnPolicyCategoryPolicy>> value);
    /// An account data sync is under way.
    const bool& isSyncingEbayAccountData() const { return isSyncingEbayAccountData_; }
    void setIsSyncingEbayAccountData(bool value);
    /// The account data sync waits before a retry.
    const bool& isEbayAccountDataSyncCoolingDown() const { return isEbayAccountDataSyncCoolingDown_; }
    void setIsEbayAccountDataSyncCoolingDown(bool value);
    /// The status line of the account data sync.
    const std::optional<std::string>& ebayAccountDataSyncStatusMessage() const
    {
        return ebayAccountDataSyncStatusMessage_;
    }
    void setEbayAccountDataSyncStatusMessage(std::optional<std::string> value);
    /// The running account data sync's operation lock.
    const std::optional<Uuid>& activeEbayAccountSyncOperationID() const { return activeEbayAccountSyncOperationID_; }
    void setActiveEbayAccountSyncOperationID(std::optional<Uuid> value);
    /// The seller asked the account data sync to stop.
    const bool& isEbayAccountDataSyncCancellationRequested() const
    {
        return isEbayAccountDataSyncCancellationRequested_;
    }
    void setIsEbayAccountDataSyncCancellationRequested(bool value);

    /// The leaf-category list of one file, parsed once and kept; it reads the
    /// file again only when the file changed. One handle per file for the
    /// life of the store.
    std::shared_ptr<const EbayLeafCategoryFile> leafCategoryFile(const std::filesystem::path& file) const;

    // --- A marketplace's category field and policy catalogs -----------------------
    // Parsed once and kept; a file is read again only when it (or, for the
    // field catalog, its summary) changed on disk. Every member may be called
    // from any thread.

    /// The stored field catalog as EbayCategoryFieldCatalogStorageCoordinator::loadCatalog reads it.
    std::shared_ptr<const EbayCategoryFieldCatalogSnapshot> storedCategoryFieldCatalog(
        const std::filesystem::path& file, const std::filesystem::path& metadataFile,
        std::string_view expectedMarketplaceID) const;
    /// Keeps the catalog just written to the two files.
    void rememberCategoryFieldCatalog(const std::filesystem::path& file, const std::filesystem::path& metadataFile,
                                      std::shared_ptr<const EbayCategoryFieldCatalogSnapshot> catalog) const;
    /// Null when the file is missing, unreadable or does not decode.
    std::shared_ptr<const EbayCategoryPolicyCatalogSnapshot> storedCategoryPolicyCatalog(
        const std::filesystem::path& file) const;
    void rememberCategoryPolicyCatalog(const std::filesystem::path& file,
                                       std::shared_ptr<const EbayCategoryPolicyCatalogSnapshot> catalog) const;
    /// Null when the file is missing, unreadable or does not decode.
    std::shared_ptr<const EbayCategoryPolicyCoverageReport> storedCategoryPolicyCoverageReport(
        const std::filesystem::path& file) const;
    void rememberCategoryPolicyCoverageReport(const std::filesystem::path& file,
                                              std::shared_ptr<const EbayCategoryPolicyCoverageReport> report) const;
    /// How many times a policy catalog file was read and parsed (for tests and benchmarks).
    int categoryPolicyCatalogLoadCount() const;
    /// Held while one marketplace's category files are read, changed and
    /// written, so two operations never lose each other's changes. The same
    /// thread may take it again (a save inside a resolution that holds it).
    std::unique_lock<std::recursive_mutex> lockCategoryCatalogs(const std::string& marketplaceID) const;

signals:
    void ebayAccountDataByEnvironmentChanged();
    void ebayShippingServiceCatalogByEnvironmentChanged();
    void ebayLegacyReturnPolicyMetadataByEnvironmentChanged();
    void isSyncingEbayAccountDataChanged();
    void isEbayAccountDataSyncCoolingDownChanged();
    void ebayAccountDataSyncStatusMessageChanged();
    void activeEbayAccountSyncOperationIDChanged();
    void isEbayAccountDataSyncCancellationRequestedChanged();

private:
    std::map<EbayEnvironment, EbayAccountDataSnapshot> ebayAccountDataByEnvironment_;
    std::map<EbayEnvironment, EbayShippingServiceCatalogSnapshot> ebayShippingServiceCatalogByEnvironment_;
    std::map<EbayEnvironment, std::map<std::string, EbayLegacyReturnPolicyCategoryPolicy>>
        ebayLegacyReturnPolicyMetadataByEnvironment_;
    bool isSyncingEbayAccountData_ = false;
    bool isEbayAccountDataSyncCoolingDown_ = false;
    std::optional<std::string> ebayAccountDataSyncStatusMessage_;
    std::optional<Uuid> activeEbayAccountSyncOperationID_;
    bool isEbayAccountDataSyncCancellationRequested_ = false;
    mutable std::map<std::filesystem::path, std::shared_ptr<const EbayLeafCategoryFile>> leafCategoryFiles_;
    mutable std::mutex leafCategoryFilesMutex_;
    struct CategoryCatalogCaches;
    std::unique_ptr<CategoryCatalogCaches> categoryCatalogCaches_;
};

} // namespace quendral
