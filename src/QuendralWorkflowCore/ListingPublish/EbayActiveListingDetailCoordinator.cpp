/*
 * A listing load runs as one straight sequence in refreshDetail, where a refused check or a failed
 * dependency leaves as an exception and no detail is built. Photos are the exception:
 * downloadListingImages catches each photo's error and turns it into a message, so one bad picture
 * costs only itself. Two naming functions decide the stored extension and the shown name from the
 * address and the response. The last three functions supply and restrict the download callable
 * that a caller can put into Dependencies::downloadResponse. Nothing is kept between calls; all
 * state travels in the request, the dependencies and the results.
 */
#include "QuendralWorkflowCore/ListingPublish/EbayActiveListingDetailCoordinator.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <set>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayActiveListingDetailCoordinator {

namespace {

/// 1 to 5 ASCII letters or digits: anything else taken from an address could
/// carry a separator, a dot segment or a control character into a file name.
bool isPlainListingImageExtension(std::string_view extension)
{
    // An address ending in a bare dot, such as "photo.", gives an empty extension and is turned
    // down here, so the caller goes on to the Content-Type.
    if (extension.empty() || extension.size() > 5) return false;
    return std::all_of(extension.begin(), extension.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

/// The address's last path component, percent-decoded; empty when that does not give UTF-8 text.
std::string decodedListingImageComponent(const Url& sourceURL)
{
    std::string component = sourceURL.lastPathComponent();
    // A bare "/" is no name. Returning empty text lets both naming functions take their fallbacks,
    // and the UTF-8 check comes first because the shown name is later split into code points.
    if (component == "/" || !text::isValidUtf8(component)) return {};
    return component;
}

bool isListingImageNameControl(char32_t codePoint)
{
    // Covers the C0 controls, DEL with the C1 controls, and the Unicode line and paragraph
    // separators, which could break a shown name over two lines.
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x2028 || codePoint == 0x2029;
}

// Used only when the caught error has no text of its own. An address without a last path component
// is named in full.
std::string listingImageDownloadFailure(const Url& source)
{
    const std::string component = source.lastPathComponent();
    return "Image download failed for " + (component.empty() ? source.string() : component) + ".";
}

/// "Image s-l1600.jpg could not be saved: No space left on device."
std::string listingImageSaveFailure(const Url& source, const std::string& reason)
{
    const std::string component = source.lastPathComponent();
    return "Image " + (component.empty() ? source.string() : component) + " could not be saved: " + reason + ".";
}

} // namespace

EbaySellerActiveListingDetail refreshDetail(const Request& request, const AuthorizationPolicy& authorizationPolicy,
                                            const Dependencies& dependencies)
{
    // 1-3. Authorization, made ready once.
    if (!request.credentials.holdsSession())
        throw OpenAIItemIdentifierError::checkRefused(authorizationPolicy.missingStoredTokenMessage);
    // Both credential checks come before any dependency is called, so a refusal here has no side
    // effects.
    if (request.credentials.clientID.empty() || request.credentials.clientSecret.empty())
        throw OpenAIItemIdentifierError::checkRefused(authorizationPolicy.missingClientCredentialsMessage);
    // The returned credentials, not the ones in the request, go into the GetItem call below, since
    // making them ready may have changed the token.
    const auto credentials = dependencies.ensureAuthorizationReadyForRun(request.environment, request.credentials);
    request.cancellation.throwIfCancelled();

    // 5-7. The listing and its category.
    const auto seed = dependencies.fetchActiveSellerListingDetail(request.environment, request.listingID, credentials);
    request.cancellation.throwIfCancelled();
    const auto category = dependencies.resolveCategoryOption(
        EbayCategoryOption{.categoryID = seed.categoryID, .categoryPath = seed.categoryName});

    // 8. The account data must be the seller's own marketplace's.
    const std::string registrationMarketplaceID =
        request.accountSnapshot ? text::trimmed(request.accountSnapshot->identity.registrationMarketplaceID)
                                : std::string();
    const std::string policiesMarketplaceID = request.accountSnapshot
                                                  ? text::trimmed(request.accountSnapshot->policies.marketplaceID)
                                                  : std::string();
    const auto marketplace = EbayMarketplace::supported(registrationMarketplaceID);
    // The marketplace test must come first because the comparison dereferences it. Account data
    // whose policies belong to EBAY_US while the seller is registered on EBAY_DE is refused; a
    // difference in letter case alone is not.
    if (!marketplace || !text::equalsCaseInsensitive(marketplace->id, policiesMarketplaceID))
        throw OpenAIItemIdentifierError::checkRefused(
            "Refresh eBay account data before loading listing details. The connected seller marketplace is missing "
            "or inconsistent.");

    // 9. Field requirements, when the listing has a category.
    const CategoryFieldResolution fields = text::trimmed(category.categoryID).empty()
                                               ? CategoryFieldResolution::empty()
                                               : dependencies.resolveCategoryFieldResolution(
                                                     category.categoryID, category.categoryPath, marketplace->id);

    // 10-12. Photos into a folder of this load's own.
    const auto folder = dependencies.makeEditDirectory(request.environment, Uuid::random());
    auto downloaded = downloadListingImages({.sources = seed.pictureURLs,
                                             .destinationDirectory = folder,
                                             .maxImagesPerListing = dependencies.maxImagesPerListing,
                                             .cancellation = request.cancellation},
                                            dependencies);
    // A cancellation during the last photo may have been caught there as a photo failure, and no
    // further loop pass follows to notice it. Without this check the load would hand out a detail
    // for a cancelled request.
    request.cancellation.throwIfCancelled();

    // 13.
    return dependencies.makeDetail({.detailSeed = seed,
                                    .summary = request.summary,
                                    .imageDirectory = folder,
                                    .environment = request.environment,
                                    .resolvedCategory = category,
                                    .categoryFieldResolution = fields,
                                    .accountSnapshot = request.accountSnapshot,
                                    .downloadedImages = std::move(downloaded.images),
                                    .imageDownloadFailures = std::move(downloaded.failureMessages)});
}

// Works in two passes: first the list of addresses is reduced, then each remaining one is fetched,
// named, written and recorded. Unless the call throws, each remaining address ends as exactly one
// image or one message, so five addresses with one failure give four images and one message.
DownloadedListingImages downloadListingImages(const ListingImageDownload& download, const Dependencies& dependencies)
{
    std::vector<Url> sources;
    std::set<std::string> seen;
    for (const auto& source : download.sources) {
        const std::string address = text::trimmed(source.string());
        // The lower-cased, trimmed address is only the key for spotting repeats; the first
        // spelling is the one kept. Of ".../A.jpg" and ".../a.jpg" the second is dropped.
        if (address.empty() || !seen.insert(text::lowercased(address)).second) continue;
        sources.push_back(source);
    }
    // Cutting after the repeats are gone keeps them from using up the limit: 30 addresses with 10
    // repeats leave 20, all within 24. A negative limit is raised to 0 before the cast, which
    // would otherwise turn it into a huge number and keep everything.
    sources.resize(std::min(sources.size(), static_cast<std::size_t>(std::max(download.maxImagesPerListing, 0))));

    dependencies.createDirectory(download.destinationDirectory);
    DownloadedListingImages result;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        const Url& source = sources[index];
        // Stands outside the try, because the catch below would record the cancellation as a
        // failed photo and carry on with the next one.
        download.cancellation.throwIfCancelled();
        try {
            HttpRequest httpRequest;
            httpRequest.method = "GET";
            httpRequest.url = text::trimmed(source.string());
            // The limit applies to each request, not to the whole set of photos.
            httpRequest.timeout = std::chrono::seconds(60);
            const HttpResponse response = dependencies.downloadResponse(httpRequest);
            // An empty body fails even with status 200, since it would be stored as a photo
            // without content. A redirect status that reaches this point fails too.
            if (response.statusCode < 200 || response.statusCode > 299 || response.body.empty())
                throw OpenAIItemIdentifierError::requestFailed(response.statusCode,
                                                               "Image download failed for " + source.string() + ".");
            const std::string extension = preferredSellerListingImageExtension(source, response);
            // The random name keeps two photos with the same last path component from overwriting
            // each other. The extension is the only part that can come from the address, and it
            // has passed the plain-character check.
            const std::string storedFilename = Uuid::random().uuidString() + "." + extension;
            dependencies.writeData(response.body, download.destinationDirectory / storedFilename);
            // Recorded only after the write succeeded, so no image entry points to a file that was
            // never stored. The index counts positions in the reduced list, failed photos
            // included, so fallback names can have gaps.
            result.images.emplace_back(Uuid::random(),
                                       preferredSellerListingImageOriginalFilename(source, index, extension),
                                       storedFilename, 0);
        } catch (const std::exception&) {
            const std::exception_ptr error = std::current_exception();
            // A photo the disk refuses is told by its name: a file error's what() is the path it was written to.
            if (isFileError(error)) {
                result.failureMessages.push_back(listingImageSaveFailure(source, errorReason(error)));
                continue;
            }
            // The error's own text is preferred; the general sentence replaces it only when that
            // text is blank.
            std::string message = text::trimmed(errorReason(error));
            result.failureMessages.push_back(message.empty() ? listingImageDownloadFailure(source) : message);
        }
    }
    return result;
}

std::string preferredSellerListingImageExtension(const Url& sourceURL, const HttpResponse& response)
{
    const std::string component = decodedListingImageComponent(sourceURL);
    // Only the text after the last dot counts: "photo.old.JPG" gives "jpg". An ending such as
    // "jpg~v2" is rejected for its tilde, and the Content-Type decides instead.
    if (const std::size_t dot = component.rfind('.'); dot != std::string::npos) {
        const std::string extension = text::trimmed(std::string_view(component).substr(dot + 1));
        if (isPlainListingImageExtension(extension)) return text::asciiLowercased(extension);
    }
    const std::string contentType = response.header("Content-Type").value_or("");
    // Parameters after the semicolon are cut off, so "image/PNG; q=1" becomes "image/png" and
    // gives "png". Without a semicolon the whole value is used.
    const std::string mediaType = text::lowercased(text::trimmed(contentType.substr(0, contentType.find(';'))));
    static const std::vector<std::pair<std::string_view, std::string_view>> extensionsByType{
        {"image/jpeg", "jpg"}, {"image/png", "png"},   {"image/webp", "webp"},
        {"image/gif", "gif"},  {"image/tiff", "tiff"}, {"image/heic", "heic"}};
    for (const auto& [type, extension] : extensionsByType)
        if (mediaType == type) return std::string(extension);
    // Reached for a missing or unlisted type; the image bytes are not looked at.
    return "jpg";
}

std::string preferredSellerListingImageOriginalFilename(const Url& sourceURL, std::size_t index,
                                                        const std::string& fileExtension)
{
    // Shown to the seller and kept with the photo, so it must stay one plain
    // name: a decoded "%2F" is a separator like any other.
    std::u32string kept;
    // Filtering whole code points leaves accented and other non-ASCII letters intact. A component
    // decoded to "a/b.jpg" becomes "ab.jpg".
    for (const char32_t codePoint : text::codePoints(decodedListingImageComponent(sourceURL)))
        if (codePoint != U'/' && codePoint != U'\\' && !isListingImageNameControl(codePoint)) kept += codePoint;
    const std::string name = text::trimmed(text::fromCodePoints(kept));
    // Trimming came after the filter, so a name made only of controls and spaces lands here too.
    // Index 0 with "png" gives "listing-photo-1.png".
    if (name.empty()) return "listing-photo-" + std::to_string(index + 1) + "." + fileExtension;
    // A dot anywhere is enough, so the shown ending can differ from the stored one:
    // "photo.original" stays as it is even when the file is stored as "png".
    if (text::contains(name, ".")) return name;
    return name + "." + fileExtension;
}

std::function<HttpResponse(const HttpRequest&)> liveDownloadResponse(CancellationToken cancellation,
                                                                     std::size_t maximumBytes)
{
    // The returned function can be copied; the shared pointer lets all copies use one client and
    // keeps it alive as long as any of them.
    auto client = std::make_shared<CurlHttpClient>(
        CurlHttpClient::Options{.followRedirects = true, .maximumResponseBytes = maximumBytes});
    return [client, cancellation](const HttpRequest& request) {
        // A listing's picture addresses come from eBay's answer; only web
        // addresses are fetched, never a local file or another protocol.
        const auto address = Url::parse(request.url);
        // An address that cannot be parsed gets an empty scheme and is refused with the others.
        const std::string scheme = address ? address->scheme() : std::string();
        if (scheme != "http" && scheme != "https")
            throw OpenAIItemIdentifierError::checkRefused("Image download failed for " + request.url +
                                                          ": only http and https addresses are downloaded.");
        cancellation.throwIfCancelled();
        // The token goes along so that a transfer already running can be stopped, which the check
        // above cannot do.
        return client->send(request, &cancellation);
    };
}

bool isDownloadableListingImageAddress(std::string_view address, const std::vector<Url>& trustedOrigins)
{
    const auto parsed = Url::parse(text::trimmed(address));
    if (!parsed || parsed->host().empty()) return false;
    if (parsed->scheme() == "https") return true;
    // Only addresses that are not https get this far. With an http origin on port 8080 in the
    // list, the same host on port 9000 is refused.
    return std::any_of(trustedOrigins.begin(), trustedOrigins.end(), [&](const Url& origin) {
        return origin.scheme() == parsed->scheme() && origin.host() == parsed->host() &&
               origin.port() == parsed->port();
    });
}

std::function<HttpResponse(const HttpRequest&)> secureListingImageDownload(
    std::function<HttpResponse(const HttpRequest&)> download, std::vector<Url> trustedOrigins)
{
    return [download = std::move(download), trustedOrigins = std::move(trustedOrigins)](const HttpRequest& request) {
        // Within downloadListingImages this refusal is thrown inside the per-photo try, so it ends
        // as a failure message and the other photos still load.
        if (!isDownloadableListingImageAddress(request.url, trustedOrigins)) {
            const auto parsed = Url::parse(text::trimmed(request.url));
            // The message names just the last path component, or "a listing photo" when there is
            // none, rather than the whole address.
            const std::string component = parsed ? parsed->lastPathComponent() : std::string();
            throw OpenAIItemIdentifierError::checkRefused(
                "Image download failed for " + (component.empty() ? std::string("a listing photo") : component) +
                ": only https addresses are downloaded.");
        }
        return download(request);
    };
}

} // namespace quendral::EbayActiveListingDetailCoordinator
