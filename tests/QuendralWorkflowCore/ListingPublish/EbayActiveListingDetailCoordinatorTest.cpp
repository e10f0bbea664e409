/*
 * Runs the loading of one active listing's details through scripted dependencies, then its photo
 * rules through a fake picture host. A load authorizes, fetches the listing, resolves its
 * category, checks the seller's marketplace, downloads the photos and hands everything to a
 * builder. LoadHarness records the calls in order, so a refused or cancelled load can be shown to
 * stop at the right step. PictureHost skips those earlier steps and calls the photo download
 * directly, writing real files into a scratch folder.
 */
#include "QuendralWorkflowCore/ListingPublish/EbayActiveListingDetailCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "support/FakeEbayPictures.h"
#include "support/ScratchFolder.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Detail = EbayActiveListingDetailCoordinator;

// The coordinator takes its refusal texts from the caller, so the tests compare against these
// fields rather than repeat the wording.
const Detail::AuthorizationPolicy policy{.missingStoredTokenMessage = "Authorize eBay OAuth for Live first.",
                                         .missingClientCredentialsMessage = "Missing eBay Client ID for Live."};

/// Every dependency scripted; the calls are recorded in order.
struct LoadHarness {
    test_support::ScratchFolder scratch;
    std::vector<std::string> calls;
    EbayTradingActiveListingDetailSeed seed;
    // Filled only when makeDetail runs, so an empty value proves that a load stopped before the
    // build step.
    std::optional<Detail::DetailBuildContext> context;
    std::vector<std::string> fieldResolutionArguments;
    // Copies of the token share their state: cancelling this one also stops a request that was
    // made earlier from it.
    CancellationToken cancellation;
    bool cancelDuringFetch = false;

    LoadHarness()
    {
        seed.listingID = "110554459381";
        // The outer spaces show where the category ID is passed on as received.
        seed.categoryID = " 20625 ";
        seed.categoryName = "Bowls";
        seed.pictureURLs = {*Url::parse("https://i.ebayimg.com/images/g/a/s-l1600.jpg")};
    }

    // A request that loads without refusal; tests spoil one part of it at a time. The two
    // marketplace IDs differ in spaces and letter case but still count as the same marketplace,
    // EBAY_US.
    Detail::Request request()
    {
        Detail::Request r;
        r.environment = EbayEnvironment::sandbox;
        r.listingID = "110554459381";
        r.summary.listingID = "110554459381";
        r.credentials.clientID = "app-id";
        r.credentials.clientSecret = "cert-id";
        r.credentials.refreshToken = "v^1.1#refresh";
        EbayAccountDataSnapshot account;
        account.identity.registrationMarketplaceID = " EBAY_US ";
        account.policies.marketplaceID = "ebay_us";
        r.accountSnapshot = account;
        r.cancellation = cancellation;
        return r;
    }

    // The callbacks capture this harness by pointer, so it must outlive the returned dependencies
    // and must not be moved while they are in use.
    Detail::Dependencies dependencies()
    {
        Detail::Dependencies d;
        d.ensureAuthorizationReadyForRun = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& c) {
            calls.push_back("authorize");
            auto ready = c;
            // The changed access token shows up in the recorded GetItem call, which proves that
            // the fetch uses the credentials returned by authorization and not those of the
            // request.
            ready.accessToken = "ready";
            return ready;
        };
        d.fetchActiveSellerListingDetail = [this](EbayEnvironment, const std::string& id,
                                                  const EbayOAuthEnvironmentCredentials& c) {
            calls.push_back("GetItem " + id + " " + c.accessToken);
            // Cancels after the call is recorded but still returns the seed, so the coordinator
            // has to notice the cancellation itself.
            if (cancelDuringFetch) cancellation.cancel();
            return seed;
        };
        d.resolveCategoryOption = [this](const EbayCategoryOption& option) {
            // The bar between ID and path keeps the spaces around the ID visible in the record.
            calls.push_back("category " + option.categoryID + "|" + option.categoryPath);
            return EbayCategoryOption{.categoryID = option.categoryID, .categoryPath = "Home > " + option.categoryPath};
        };
        d.resolveCategoryFieldResolution = [this](const std::string& id, const std::string& path,
                                                  const std::string& marketplace) {
            fieldResolutionArguments = {id, path, marketplace};
            Detail::CategoryFieldResolution resolution;
            resolution.requirements.requiredFieldNames = {"Brand"};
            resolution.itemConditionRequired = true;
            return resolution;
        };
        d.makeEditDirectory = [this](EbayEnvironment environment, const Uuid& id) {
            return scratch.path() / std::string(rawValue(environment)) / id.uuidString();
        };
        // Creates the folder for real, because writeData stores the photo files in it afterwards.
        d.createDirectory = [this](const std::filesystem::path& folder) {
            calls.push_back("mkdir");
            files::createDirectories(folder);
        };
        d.downloadResponse = [this](const HttpRequest& request) {
            calls.push_back("download " + request.method + " " + request.url);
            HttpResponse response;
            response.statusCode = 200;
            response.body = {'J', 'P', 'E', 'G'};
            return response;
        };
        d.writeData = [](const Bytes& data, const std::filesystem::path& file) { files::writeAtomically(file, data); };
        d.makeDetail = [this](const Detail::DetailBuildContext& built) {
            context = built;
            EbaySellerActiveListingDetail detail;
            detail.images = built.downloadedImages;
            detail.statusMessage = "Loaded.";
            return detail;
        };
        return d;
    }

    EbaySellerActiveListingDetail load(const Detail::Request& r)
    {
        return Detail::refreshDetail(r, policy, dependencies());
    }
    // Expects the load to throw this error type and returns its message for comparison.
    std::string refusal(const Detail::Request& r)
    {
        return test::thrownBy<OpenAIItemIdentifierError>([&] { load(r); }).message();
    }
};

TEST(EbayActiveListingDetailCoordinatorTest, ALoadAuthorizesFetchesResolvesDownloadsAndBuilds)
{
    LoadHarness harness;
    const auto detail = harness.load(harness.request());
    EXPECT_EQ(detail.statusMessage, "Loaded.");
    EXPECT_EQ(harness.calls,
              (std::vector<std::string>{"authorize", "GetItem 110554459381 ready", "category  20625 |Bowls", "mkdir",
                                        "download GET https://i.ebayimg.com/images/g/a/s-l1600.jpg"}));
    // The resolved id goes on untrimmed, with the seller's marketplace.
    EXPECT_EQ(harness.fieldResolutionArguments, (std::vector<std::string>{" 20625 ", "Home > Bowls", "EBAY_US"}));
    ASSERT_TRUE(harness.context);
    const auto& context = *harness.context;
    EXPECT_EQ(context.detailSeed, harness.seed);
    EXPECT_EQ(context.environment, EbayEnvironment::sandbox);
    EXPECT_EQ(context.categoryFieldResolution.itemConditionRequired, true);
    // The last folder name is a fresh UUID, so only its parent, named after the environment, can
    // be predicted.
    EXPECT_EQ(context.imageDirectory.parent_path(), harness.scratch.path() / "sandbox");
    ASSERT_EQ(context.downloadedImages.size(), 1U);
    const auto& image = context.downloadedImages[0];
    EXPECT_EQ(image.originalFilename, "s-l1600.jpg");
    EXPECT_EQ(image.rotationDegrees, 0);
    EXPECT_TRUE(text::endsWith(image.storedFilename, ".jpg"));
    // Cutting the four characters of ".jpg" must leave a valid UUID: the stored name is generated
    // and owes nothing to the address.
    EXPECT_TRUE(Uuid::parse(image.storedFilename.substr(0, image.storedFilename.size() - 4)));
    // The image's ID and its stored name are separate UUIDs, so neither can be derived from the
    // other.
    EXPECT_NE(image.id.uuidString() + ".jpg", image.storedFilename);
    EXPECT_EQ(files::readTextFile(context.imageDirectory / image.storedFilename), "JPEG");
    EXPECT_TRUE(context.imageDownloadFailures.empty());
}

TEST(EbayActiveListingDetailCoordinatorTest, AuthorizationAndAccountDataAreCheckedInOrder)
{
    {
        // Only an expiry time, no tokens: still a stored authorization.
        LoadHarness harness;
        auto request = harness.request();
        request.credentials.refreshToken = "";
        // Even the epoch value of a default Date counts, because what matters is that an expiry
        // time is present, not whether it has passed.
        request.credentials.accessTokenExpiresAt = Date{};
        EXPECT_NO_THROW(harness.load(request));
    }
    struct Case {
        const char* name;
        std::function<void(Detail::Request&)> change;
        std::string message;
        std::vector<std::string> calls;
    };
    const std::string marketplaceMessage = "Refresh eBay account data before loading listing details. The connected "
                                           "seller marketplace is missing or inconsistent.";
    // The marketplace is checked after the category is resolved but before a folder is made, so
    // these refusals record three calls and no "mkdir". Missing credentials are refused earlier,
    // with no call at all.
    const std::vector<std::string> afterGetItem{"authorize", "GetItem 110554459381 ready", "category  20625 |Bowls"};
    const std::vector<Case> cases{
        {"no token", [](Detail::Request& r) { r.credentials.refreshToken = ""; }, policy.missingStoredTokenMessage, {}},
        {"no secret",
         [](Detail::Request& r) { r.credentials.clientSecret = ""; },
         policy.missingClientCredentialsMessage,
         {}},
        {"no account data", [](Detail::Request& r) { r.accountSnapshot.reset(); }, marketplaceMessage, afterGetItem},
        {"policies of another marketplace",
         [](Detail::Request& r) { r.accountSnapshot->policies.marketplaceID = "EBAY_GB"; }, marketplaceMessage,
         afterGetItem},
        {"unsupported registration",
         [](Detail::Request& r) { r.accountSnapshot->identity.registrationMarketplaceID = "EBAY_XX"; },
         marketplaceMessage, afterGetItem},
    };
    for (const auto& c : cases) {
        // A new harness for each case keeps the recorded calls of one from running into the next.
        LoadHarness harness;
        auto request = harness.request();
        c.change(request);
        EXPECT_EQ(harness.refusal(request), c.message) << c.name;
        EXPECT_EQ(harness.calls, c.calls) << c.name;
    }
}

TEST(EbayActiveListingDetailCoordinatorTest, AListingWithoutCategoryOrPicturesStillLoads)
{
    LoadHarness harness;
    // A category ID of spaces alone counts as none, so the field lookup is skipped and the build
    // receives the empty resolution.
    harness.seed.categoryID = "  ";
    harness.seed.pictureURLs.clear();
    harness.load(harness.request());
    EXPECT_TRUE(harness.fieldResolutionArguments.empty());
    ASSERT_TRUE(harness.context);
    EXPECT_EQ(harness.context->categoryFieldResolution, Detail::CategoryFieldResolution::empty());
    // The image folder is made even with nothing to download, so the builder is handed a directory
    // that exists.
    EXPECT_TRUE(files::isDirectory(harness.context->imageDirectory));
    EXPECT_TRUE(harness.context->downloadedImages.empty());
    EXPECT_TRUE(harness.context->imageDownloadFailures.empty());
}

TEST(EbayActiveListingDetailCoordinatorTest, ACancelledLoadStopsBeforeThePhotos)
{
    LoadHarness harness;
    harness.cancelDuringFetch = true;
    EXPECT_THROW(harness.load(harness.request()), CancellationError);
    // The fetch has finished, yet the category lookup is not recorded: cancellation is noticed
    // between the steps, not just before the photos.
    EXPECT_EQ(harness.calls, (std::vector<std::string>{"authorize", "GetItem 110554459381 ready"}));
}

TEST(EbayActiveListingDetailCoordinatorTest, ACancellationDuringAPhotoStopsBeforeTheNextOne)
{
    LoadHarness harness;
    harness.seed.pictureURLs.push_back(*Url::parse("https://i.ebayimg.com/images/g/b/s-l1600.jpg"));
    auto dependencies = harness.dependencies();
    int downloads = 0;
    // Replaces the scripted download with one that is cancelled midway. Unlike other download
    // failures, a CancellationError must leave the load as an exception; turned into a failure
    // message, it would let the loop go on to the second photo.
    dependencies.downloadResponse = [&](const HttpRequest&) -> HttpResponse {
        ++downloads;
        harness.cancellation.cancel();
        throw CancellationError();
    };
    EXPECT_THROW(Detail::refreshDetail(harness.request(), policy, dependencies), CancellationError);
    EXPECT_EQ(downloads, 1);
    EXPECT_FALSE(harness.context);
}

/// The photo rules against real downloads from the fake eBay's picture host.
struct PictureHost {
    // The service must be declared before the pictures, which are constructed from it; members are
    // initialized in declaration order.
    FakeEbayService ebay;
    FakeEbayPictures pictures{ebay};
    test_support::ScratchFolder scratch;

    // Sets only the three dependencies that the photo step uses. Both limits can be lowered, so a
    // test can reach them with a few small pictures.
    Detail::DownloadedListingImages download(const std::vector<Url>& sources, int maximum = 24,
                                             std::size_t maximumBytes = Detail::maximumListingImageBytes)
    {
        Detail::Dependencies d;
        d.createDirectory = [](const std::filesystem::path& folder) { files::createDirectories(folder); };
        d.downloadResponse = Detail::liveDownloadResponse({}, maximumBytes);
        d.writeData = [](const Bytes& data, const std::filesystem::path& file) { files::writeAtomically(file, data); };
        return Detail::downloadListingImages(
            {.sources = sources, .destinationDirectory = scratch.path() / "edit", .maxImagesPerListing = maximum}, d);
    }
    std::string stored(const SavedDraftImage& image) const
    {
        return files::readTextFile(scratch.path() / "edit" / image.storedFilename);
    }
};

TEST(EbayActiveListingDetailCoordinatorTest, DuplicateAddressesDownloadOnceAndTheCapHolds)
{
    PictureHost host;
    std::vector<Url> sources;
    // Each picture's body is its own name, so reading a stored file back tells which address it
    // came from.
    for (const char* name : {"a", "b", "c", "d", "e"})
        sources.push_back(host.pictures.add(std::string("/images/g/") + name + "/s-l1600.jpg", "image/jpeg", name));
    // This address differs from the first only in the letter case of its path. It counts as a
    // duplicate, and the spelling seen first is the one requested.
    const Url upper = *Url::parse(text::replacingAll(sources[0].string(), "/images/g/a/", "/IMAGES/g/a/"));
    auto result = host.download({sources[0], upper, sources[1]});
    EXPECT_EQ(result.images.size(), 2U);
    EXPECT_EQ(host.pictures.requestedPaths(),
              (std::vector<std::string>{"/images/g/a/s-l1600.jpg", "/images/g/b/s-l1600.jpg"}));

    PictureHost capped;
    sources.clear();
    for (const char* name : {"a", "b", "c", "d", "e"})
        sources.push_back(capped.pictures.add(std::string("/images/g/") + name + "/s-l1600.jpg", "image/jpeg", name));
    // With a cap of 2, the first two sources are kept in order and the other three are never
    // requested, rather than fetched and thrown away.
    result = capped.download(sources, 2);
    ASSERT_EQ(result.images.size(), 2U);
    EXPECT_EQ(capped.stored(result.images[0]), "a");
    EXPECT_EQ(capped.stored(result.images[1]), "b");
    EXPECT_EQ(capped.pictures.requestedPaths().size(), 2U);

    // The store's limit: 24 photos of a listing with 25.
    PictureHost full;
    sources.clear();
    for (int number = 1; number <= 25; ++number)
        sources.push_back(full.pictures.add("/images/g/" + std::to_string(number) + "/s-l1600.jpg", "image/jpeg",
                                            std::to_string(number)));
    result = full.download(sources, Detail::defaultMaxImagesPerListing);
    ASSERT_EQ(result.images.size(), 24U);
    EXPECT_EQ(full.stored(result.images.back()), "24");
    EXPECT_EQ(full.pictures.requestedPaths().size(), 24U);
}

TEST(EbayActiveListingDetailCoordinatorTest, AFailedPhotoIsAMessageAndTheOthersStillLoad)
{
    PictureHost host;
    const Url gone = host.pictures.missing("/images/g/gone/s-l1600.jpg");
    const Url empty = host.pictures.add("/images/g/empty/s-l1600.jpg", "image/jpeg", "");
    const Url large = host.pictures.add("/images/g/large/s-l1600.jpg", "image/jpeg", std::string(4096, 'x'));
    const Url good = host.pictures.add("/images/g/good/s-l1600.jpg", "image/jpeg", "JPEG");
    const Url local = Url::fromFilePath(host.scratch.path() / "secret.jpg");
    // The file really exists, so its refusal below comes from the address's scheme and not from a
    // failed read.
    files::writeAtomically(host.scratch.path() / "secret.jpg", std::string_view("private"));
    // The limit is 1024 bytes, so the 4096-byte picture is refused while the four-byte one passes.
    // The good photo comes last, which shows that the failures before it do not end the loop.
    const auto result = host.download({gone, empty, large, local, good}, 24, 1024);
    ASSERT_EQ(result.images.size(), 1U);
    EXPECT_EQ(host.stored(result.images[0]), "JPEG");
    // Messages follow the order of the sources. The empty picture is a failure despite its status
    // of 200, since there is nothing to store.
    ASSERT_EQ(result.failureMessages.size(), 4U);
    EXPECT_EQ(result.failureMessages[0], "API request failed (404): Image download failed for " + gone.string() + ".");
    EXPECT_EQ(result.failureMessages[1], "API request failed (200): Image download failed for " + empty.string() + ".");
    EXPECT_FALSE(result.failureMessages[2].empty()); // beyond the size cap
    EXPECT_EQ(result.failureMessages[3],
              "Image download failed for " + local.string() + ": only http and https addresses are downloaded.");
}

TEST(EbayActiveListingDetailCoordinatorTest, ExtensionsAndShownNamesAreSafeWhateverTheAddressSays)
{
    // Extension is what the stored name must end in, while originalName is the name shown to the
    // user; the two may disagree, as with "x.toolong" stored as tiff.
    struct Case {
        std::string path;
        std::string contentType;
        std::string extension;
        std::string originalName;
    };
    // A plain extension in the address wins over the content type, lowercased for storage:
    // FRONT.PNG sent as image/jpeg is stored as png. Without one, the content type decides,
    // ignoring its parameters, and jpg is the last resort. A name with nothing left after cleaning
    // becomes "listing-photo-" and the photo's number.
    const std::vector<Case> cases{
        {"/images/g/a/FRONT.PNG", "image/jpeg", "png", "FRONT.PNG"},
        {"/images/g/a/front", "image/webp; charset=binary", "webp", "front.webp"},
        {"/images/g/a/front", "", "jpg", "front.jpg"},
        {"/images/g/a/my%20photo.v2.jpeg", "", "jpeg", "my photo.v2.jpeg"},
        // An encoded separator is no separator of the name, and an extension
        // that is not a plain word gives way to the content type.
        {"/images/g/a/..%2F..%2Fetc%2Fpasswd", "image/png", "png", "....etcpasswd"},
        {"/images/g/a/x.j%2Fpg", "image/gif", "gif", "x.jpg"},
        {"/images/g/a/x.toolong", "image/tiff", "tiff", "x.toolong"},
        {"/images/g/a/%2F", "image/heic", "heic", "listing-photo-1.heic"},
        {"/", "", "jpg", "listing-photo-1.jpg"},
    };
    for (const auto& c : cases) {
        PictureHost host;
        const auto result = host.download({host.pictures.add(c.path, c.contentType, "bytes")});
        ASSERT_EQ(result.images.size(), 1U) << c.path;
        const auto& image = result.images[0];
        EXPECT_EQ(image.originalFilename, c.originalName) << c.path;
        EXPECT_TRUE(text::endsWith(image.storedFilename, "." + c.extension)) << c.path << " " << image.storedFilename;
        // The stored name must be one that the lookup accepts and resolves to a path directly
        // inside the edit folder, even where the address contains encoded dots and separators.
        EXPECT_EQ(storedImageFilePath(host.scratch.path() / "edit", image.storedFilename),
                  std::optional(host.scratch.path() / "edit" / image.storedFilename))
            << c.path;
    }
    // Control characters a picture host would not serve are dropped from the shown name too.
    EXPECT_EQ(Detail::preferredSellerListingImageOriginalFilename(
                  *Url::parse("https://i.ebayimg.com/g/line%0Abreak%09%C2%85.jpg"), 3, "jpg"),
              "linebreak.jpg");
    // The index counts from zero while the shown number counts from one, so index 3 gives photo 4.
    // The byte FF never occurs in valid UTF-8, so no name can be taken from it.
    EXPECT_EQ(Detail::preferredSellerListingImageOriginalFilename(*Url::parse("https://i.ebayimg.com/g/%FF"), 3, "png"),
              "listing-photo-4.png");
}

TEST(EbayActiveListingDetailCoordinatorTest, ListingPhotosOnlyHttpsOrTheStoresOwnOriginsAreFetched)
{
    // An origin is scheme, host and port together; the same host on port 8124, or under ftp or
    // file, does not match this entry.
    const std::vector<Url> trusted = {*Url::parse("http://127.0.0.1:8123/")};
    struct Case {
        std::string address;
        bool downloadable;
    };
    // Outer spaces and the letter case of the scheme are ignored. Plain http passes only for the
    // listed origin, and an address without a scheme is refused.
    const Case cases[] = {
        {"https://i.ebayimg.com/images/g/AbC/s-l1600.jpg", true},
        {" HTTPS://i.ebayimg.com/x.jpg ", true},
        {"http://i.ebayimg.com/images/g/AbC/s-l1600.jpg", false},
        {"file:///etc/passwd", false},
        {"file://127.0.0.1/etc/passwd", false},
        {"ftp://127.0.0.1:8123/x.jpg", false},
        {"http://127.0.0.1:8123/images/x.jpg", true},
        {"http://127.0.0.1:8124/images/x.jpg", false},
        {"/images/x.jpg", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EbayActiveListingDetailCoordinator::isDownloadableListingImageAddress(c.address, trusted),
                  c.downloadable)
            << c.address;
    }
    int sent = 0;
    // Wraps a sender so that the address check runs on each request before it is sent; a refused
    // address throws and the inner function is not called.
    const auto download = EbayActiveListingDetailCoordinator::secureListingImageDownload(
        [&](const HttpRequest&) {
            ++sent;
            return HttpResponse{};
        },
        trusted);
    HttpRequest request;
    request.url = "file:///home/seller/.ssh/id_rsa";
    EXPECT_THROW(download(request), OpenAIItemIdentifierError);
    request.url = "https://i.ebayimg.com/x.jpg";
    download(request);
    // Two requests were made but just one was sent, so the file address was stopped ahead of the
    // sender.
    EXPECT_EQ(sent, 1);
}

} // namespace
} // namespace quendral
