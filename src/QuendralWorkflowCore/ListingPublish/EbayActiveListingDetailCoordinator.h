#pragma once
// Loads one live eBay listing for editing: checks that the seller's eBay
// authorization is usable and makes it ready, reads the listing whole with
// GetItem, resolves its category and the category's fields, checks that the
// cached account data belongs to the seller's marketplace, downloads the
// listing's photos into a fresh folder and hands everything to the store's
// builder of the editable detail. A photo that cannot be downloaded is
// skipped with a message; the load goes on.
//
//   const auto detail = EbayActiveListingDetailCoordinator::refreshDetail(
//       {.environment = environment, .listingID = row.listingID, .summary = row,
//        .credentials = stored, .accountSnapshot = account, .cancellation = token},
//       {.missingStoredTokenMessage = "...", .missingClientCredentialsMessage = "..."}, dependencies);

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Bytes.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingActiveListingDetailSeed.h"

namespace quendral::EbayActiveListingDetailCoordinator {

/// The most photos of one listing the store downloads.
inline constexpr int defaultMaxImagesPerListing = 24;
/// The largest photo the live download accepts; eBay serves listing photos
/// far below this, so a larger answer is not a photo.
inline constexpr std::size_t maximumListingImageBytes = std::size_t{32} * 1024 * 1024;

struct Request {
    EbayEnvironment environment = EbayEnvironment::production;
    /// The eBay item id, handed on untouched.
    std::string listingID;
    /// The cached row, handed to the builder.
    EbaySellerActiveListing summary;
    EbayOAuthEnvironmentCredentials credentials;
    /// The cached account data of the environment; the load refuses to run without it.
    std::optional<EbayAccountDataSnapshot> accountSnapshot;
    /// Checked before the GetItem call, after it, before each photo and after the photos.
    CancellationToken cancellation;
};

/// The caller's words for the two authorization refusals.
struct AuthorizationPolicy {
    std::string missingStoredTokenMessage;
    std::string missingClientCredentialsMessage;
};

struct CategoryFieldResolution {
    EbayCategoryFieldRequirements requirements;
    std::optional<bool> itemConditionRequired;
    std::vector<EbayCategoryConditionMetadata> conditionMetadata;

    /// No fields, no condition rule: for a listing without a category.
    static CategoryFieldResolution empty() { return {}; }

    friend bool operator==(const CategoryFieldResolution&, const CategoryFieldResolution&) = default;
};

/// Everything the builder of the editable detail gets.
struct DetailBuildContext {
    EbayTradingActiveListingDetailSeed detailSeed;
    EbaySellerActiveListing summary;
    /// The folder the photos went into.
    std::filesystem::path imageDirectory;
    EbayEnvironment environment = EbayEnvironment::production;
    EbayCategoryOption resolvedCategory;
    CategoryFieldResolution categoryFieldResolution;
    std::optional<EbayAccountDataSnapshot> accountSnapshot;
    /// In listing order.
    std::vector<SavedDraftImage> downloadedImages;
    /// One sentence per photo that could not be downloaded, in listing order.
    std::vector<std::string> imageDownloadFailures;
};

struct Dependencies {
    /// Returns the credentials to use, with a user token ready, or throws.
    std::function<EbayOAuthEnvironmentCredentials(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)>
        ensureAuthorizationReadyForRun;
    /// GetItem, read by the listing detail parser.
    std::function<EbayTradingActiveListingDetailSeed(EbayEnvironment, const std::string& listingID,
                                                     const EbayOAuthEnvironmentCredentials&)>
        fetchActiveSellerListingDetail;
    std::function<EbayCategoryOption(const EbayCategoryOption&)> resolveCategoryOption;
    /// Never fails.
    std::function<CategoryFieldResolution(const std::string& categoryID, const std::string& categoryPath,
                                          const std::string& marketplaceID)>
        resolveCategoryFieldResolution;
    /// The folder for this load's photos, named from a fresh UUID.
    std::function<std::filesystem::path(EbayEnvironment, const Uuid&)> makeEditDirectory;
    int maxImagesPerListing = defaultMaxImagesPerListing;
    std::function<void(const std::filesystem::path&)> createDirectory;
    /// Performs one download (liveDownloadResponse in the application).
    std::function<HttpResponse(const HttpRequest&)> downloadResponse;
    std::function<void(const Bytes&, const std::filesystem::path&)> writeData;
    std::function<EbaySellerActiveListingDetail(const DetailBuildContext&)> makeDetail;
};

/// Refuses credentials without any stored user authorization or without
/// client ID or secret (checkRefused(the policy's text)), and cached
/// account data that is missing or of another marketplace than the seller's
/// ("Refresh eBay account data before loading listing details. ..."), the
/// latter after the GetItem call. The dependencies' failures pass through
/// unchanged; a failed photo becomes a message and the load goes on.
EbaySellerActiveListingDetail refreshDetail(const Request& request, const AuthorizationPolicy& authorizationPolicy,
                                            const Dependencies& dependencies);

struct DownloadedListingImages {
    std::vector<SavedDraftImage> images;
    std::vector<std::string> failureMessages;

    friend bool operator==(const DownloadedListingImages&, const DownloadedListingImages&) = default;
};

struct ListingImageDownload {
    /// Each address once (compared ignoring case), in order, at most `maxImagesPerListing`.
    std::vector<Url> sources;
    std::filesystem::path destinationDirectory;
    int maxImagesPerListing = defaultMaxImagesPerListing;
    /// Checked before each photo.
    CancellationToken cancellation;
};

/// Creates the folder (also for no photos; its failure ends the load) and
/// downloads the photos one at a time, each under a fresh UUID file name.
DownloadedListingImages downloadListingImages(const ListingImageDownload& download, const Dependencies& dependencies);

/// The photo's file extension: the address's own when it is 1 to 5 ASCII
/// letters or digits (lower-cased), else the one of its image Content-Type,
/// else "jpg".
std::string preferredSellerListingImageExtension(const Url& sourceURL, const HttpResponse& response);

/// The name shown for a downloaded photo: the address's last path component,
/// decoded, without path separators or control characters, with the
/// extension added when it has no dot; "listing-photo-<index + 1>.<ext>" when
/// nothing remains.
std::string preferredSellerListingImageOriginalFilename(const Url& sourceURL, std::size_t index,
                                                        const std::string& fileExtension);

/// The application's download: a GET of an http or https address only (any
/// other is refused before anything is sent), redirects followed within http
/// and https, answers above `maximumBytes` refused, cancellable.
std::function<HttpResponse(const HttpRequest&)> liveDownloadResponse(
    CancellationToken cancellation, std::size_t maximumBytes = maximumListingImageBytes);

/// Whether a listing photo is fetched at all: an https address, or one at an
/// origin (scheme, host and port) of `trustedOrigins`, the store's own eBay
/// addresses, which are https in the application and a loopback fake in tests.
/// A "file:" or other address would copy a local file into the edit folder
/// and upload it with the revision.
bool isDownloadableListingImageAddress(std::string_view address, const std::vector<Url>& trustedOrigins);

/// `download` for the addresses above only; any other fails that one photo
/// before anything is fetched.
std::function<HttpResponse(const HttpRequest&)> secureListingImageDownload(
    std::function<HttpResponse(const HttpRequest&)> download, std::vector<Url> trustedOrigins);

} // namespace quendral::EbayActiveListingDetailCoordinator
