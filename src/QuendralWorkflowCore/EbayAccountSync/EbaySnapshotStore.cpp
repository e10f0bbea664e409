#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"

#include <system_error>
#include <utility>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

template <class Snapshot>
std::optional<Snapshot> loadSnapshotFile(const std::filesystem::path& path)
{
    try {
        const auto bytes = files::readFileIfExists(path);
        if (!bytes) return std::nullopt;
        const Json json = parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        return json.get<Snapshot>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <class Snapshot>
void saveSnapshotFile(const Snapshot& snapshot, const std::filesystem::path& path)
{
    Json json = snapshot;
    files::writeAtomically(path, prettySorted(json));
}

template <class Snapshot, class Load>
std::map<EbayEnvironment, Snapshot> loadEach(const std::vector<EbayEnvironment>& environments, Load load)
{
    std::map<EbayEnvironment, Snapshot> snapshots;
    for (const auto environment : environments) {
        if (auto snapshot = load(environment)) snapshots.insert_or_assign(environment, std::move(*snapshot));
    }
    return snapshots;
}

void clearSnapshotDirectoryContents(const std::filesystem::path& folder)
{
    for (const auto& entry : files::listFolder(folder)) {
        std::error_code error;
        std::filesystem::remove_all(entry.path, error);
        if (error) throw FileError(entry.path, error.message());
    }
}

} // namespace

EbaySnapshotStore::EbaySnapshotStore(EnvironmentPaths productionPaths, EnvironmentPaths sandboxPaths)
    : productionPaths_(std::move(productionPaths)), sandboxPaths_(std::move(sandboxPaths))
{
}

const EbaySnapshotStore::EnvironmentPaths& EbaySnapshotStore::paths(EbayEnvironment environment) const
{
    return environment == EbayEnvironment::sandbox ? sandboxPaths_ : productionPaths_;
}

std::map<EbayEnvironment, EbayAccountDataSnapshot> EbaySnapshotStore::loadAccountDataSnapshots(
    const std::vector<EbayEnvironment>& environments) const
{
    return loadEach<EbayAccountDataSnapshot>(environments, [this](EbayEnvironment e) { return loadAccountData(e); });
}

std::map<EbayEnvironment, EbaySellerListingsSnapshot> EbaySnapshotStore::loadSellerListingsSnapshots(
    const std::vector<EbayEnvironment>& environments) const
{
    return loadEach<EbaySellerListingsSnapshot>(environments,
                                                [this](EbayEnvironment e) { return loadSellerListings(e); });
}

std::map<EbayEnvironment, EbayShippingServiceCatalogSnapshot> EbaySnapshotStore::loadShippingServiceCatalogSnapshots(
    const std::vector<EbayEnvironment>& environments) const
{
    return loadEach<EbayShippingServiceCatalogSnapshot>(
        environments, [this](EbayEnvironment e) { return loadShippingServiceCatalog(e); });
}

std::optional<EbayAccountDataSnapshot> EbaySnapshotStore::loadAccountData(EbayEnvironment environment) const
{
    return loadSnapshotFile<EbayAccountDataSnapshot>(paths(environment).accountDataFileURL);
}

std::optional<EbaySellerListingsSnapshot> EbaySnapshotStore::loadSellerListings(EbayEnvironment environment) const
{
    return loadSnapshotFile<EbaySellerListingsSnapshot>(paths(environment).sellerListingsFileURL);
}

std::optional<EbayShippingServiceCatalogSnapshot> EbaySnapshotStore::loadShippingServiceCatalog(
    EbayEnvironment environment) const
{
    return loadSnapshotFile<EbayShippingServiceCatalogSnapshot>(paths(environment).shippingServiceCatalogFileURL);
}

void EbaySnapshotStore::saveAccountData(const EbayAccountDataSnapshot& snapshot, EbayEnvironment environment) const
{
    saveSnapshotFile(snapshot, paths(environment).accountDataFileURL);
}

void EbaySnapshotStore::saveSellerListings(const EbaySellerListingsSnapshot& snapshot,
                                           EbayEnvironment environment) const
{
    saveSnapshotFile(snapshot, paths(environment).sellerListingsFileURL);
}

void EbaySnapshotStore::saveShippingServiceCatalog(const EbayShippingServiceCatalogSnapshot& snapshot,
                                                   EbayEnvironment environment) const
{
    saveSnapshotFile(snapshot, paths(environment).shippingServiceCatalogFileURL);
}

std::optional<EbaySellerListingsSnapshot> EbaySnapshotStore::updateCachedSellerActiveListing(
    EbayEnvironment environment, const std::string& listingID,
    const std::function<void(EbaySellerActiveListing&)>& update) const
{
    auto snapshot = loadSellerListings(environment);
    if (!snapshot) return std::nullopt;
    for (auto& listing : snapshot->activeListings) {
        if (!text::equalsCaseInsensitive(listing.listingID, listingID)) continue;
        update(listing);
        saveSellerListings(*snapshot, environment);
        return snapshot;
    }
    return std::nullopt;
}

void EbaySnapshotStore::clearSellerListingsCache(EbayEnvironment environment) const
{
    const auto& environmentPaths = paths(environment);
    files::createDirectories(environmentPaths.sellerListingImagesDirectoryURL);
    clearSnapshotDirectoryContents(environmentPaths.sellerListingImagesDirectoryURL);
    std::error_code error;
    std::filesystem::remove(environmentPaths.sellerListingsFileURL, error);
    if (error) throw FileError(environmentPaths.sellerListingsFileURL, error.message());
}

std::filesystem::path EbaySnapshotStore::sellerListingImagesDirectoryURL(EbayEnvironment environment) const
{
    return paths(environment).sellerListingImagesDirectoryURL;
}

std::filesystem::path EbaySnapshotStore::activeListingEditImagesDirectoryURL(EbayEnvironment environment) const
{
    return paths(environment).activeListingEditImagesDirectoryURL;
}

std::filesystem::path EbaySnapshotStore::transientActiveListingEditDirectoryURL(EbayEnvironment environment,
                                                                                const Uuid& sessionID) const
{
    return paths(environment).activeListingEditImagesDirectoryURL / text::asciiLowercased(sessionID.uuidString());
}

} // namespace quendral
