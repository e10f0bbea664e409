#pragma once
// The three eBay snapshot files of one seller workspace (account data,
// shipping catalog, active listings) per environment, and the two listing
// image folders beside them. No cache and no state beyond the paths: every
// call goes to the file system. All three are caches eBay can give again, so
// an unreadable file reads as missing and the next save replaces it.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class EbaySnapshotStore {
public:
    struct EnvironmentPaths {
        std::filesystem::path accountDataFilePath;
        std::filesystem::path shippingServiceCatalogFilePath;
        std::filesystem::path sellerListingsFilePath;
        std::filesystem::path sellerListingImagesFolder;
        /// Live-listing edit sessions keep their photos in folders below it.
        std::filesystem::path activeListingEditImagesFolder;
    };

    EbaySnapshotStore(EnvironmentPaths productionPaths, EnvironmentPaths sandboxPaths);

    // Loads never fail: a missing, unreadable or undecodable file gives nothing.
    std::map<EbayEnvironment, EbayAccountDataSnapshot> loadAccountDataSnapshots(
        const std::vector<EbayEnvironment>& environments) const;
    std::map<EbayEnvironment, EbaySellerListingsSnapshot> loadSellerListingsSnapshots(
        const std::vector<EbayEnvironment>& environments) const;
    std::map<EbayEnvironment, EbayShippingServiceCatalogSnapshot> loadShippingServiceCatalogSnapshots(
        const std::vector<EbayEnvironment>& environments) const;
    std::optional<EbayAccountDataSnapshot> loadAccountData(EbayEnvironment environment) const;
    std::optional<EbaySellerListingsSnapshot> loadSellerListings(EbayEnvironment environment) const;
    std::optional<EbayShippingServiceCatalogSnapshot> loadShippingServiceCatalog(EbayEnvironment environment) const;

    // Saves write pretty-printed JSON with sorted keys and whole-second dates,
    // atomically; the folder must exist. Encoding and write errors are thrown.
    void saveAccountData(const EbayAccountDataSnapshot& snapshot, EbayEnvironment environment) const;
    void saveSellerListings(const EbaySellerListingsSnapshot& snapshot, EbayEnvironment environment) const;
    void saveShippingServiceCatalog(const EbayShippingServiceCatalogSnapshot& snapshot,
                                    EbayEnvironment environment) const;

    /// Changes the first cached listing whose id equals `listingID` ignoring
    /// case (not trimmed) and writes the snapshot back, nothing else changed.
    /// Nothing when there is no snapshot or no such listing (the file is not
    /// touched); a write error is thrown and the old file stays.
    std::optional<EbaySellerListingsSnapshot> updateCachedSellerActiveListing(
        EbayEnvironment environment, const std::string& listingID,
        const std::function<void(EbaySellerActiveListing&)>& update) const;

    /// Creates the listing image folder when missing, empties it (hidden
    /// entries too) and removes the listings file. The first failing step
    /// throws; the steps before it stay done.
    void clearSellerListingsCache(EbayEnvironment environment) const;

    std::filesystem::path sellerListingImagesFolder(EbayEnvironment environment) const;
    std::filesystem::path activeListingEditImagesFolder(EbayEnvironment environment) const;
    /// The edit images folder followed by the session id in lower case.
    std::filesystem::path transientActiveListingEditFolder(EbayEnvironment environment, const Uuid& sessionID) const;

    const EnvironmentPaths& paths(EbayEnvironment environment) const;

private:
    EnvironmentPaths productionPaths_;
    EnvironmentPaths sandboxPaths_;
};

} // namespace quendral
