/*
 * Reads and writes the JSON snapshot files of the production and sandbox environments and empties
 * the listings cache. Loads and saves pick their file through the environment's path set and
 * mostly share one pair of templates. Loading listings has its own decoder, which cuts the row
 * array out of the text, parses the remainder as one document and the rows in parallel, then joins
 * the two. Changing one cached listing is a load, an edit and a save of the whole file. Read
 * failures end as an empty optional, while failures to save or clear are thrown.
 */
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

// Serves the account data and the shipping catalog. A missing file, text that does not parse and
// JSON that does not fit Snapshot all come back as nothing, so callers cannot tell them apart.
template <class Snapshot>
std::optional<Snapshot> loadSnapshotFile(const std::filesystem::path& path)
{
    try {
        const auto bytes = files::readFileIfExists(path);
        if (!bytes) return std::nullopt;
        const Json json = parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        return json.get<Snapshot>();
    } catch (const std::exception&) {
        // Has to come before the return: a cancellation swallowed here would look like a missing
        // file.
        rethrowIfCancelled();
        return std::nullopt;
    }
}

template <class Snapshot>
void saveSnapshotFile(const Snapshot& snapshot, const std::filesystem::path& path)
{
    // Conversion and formatting both finish before the write begins, so an encoding error leaves
    // the old file untouched.
    Json json = snapshot;
    files::writeAtomically(path, prettySorted(json));
}

template <class Snapshot, class Load>
std::map<EbayEnvironment, Snapshot> loadEach(const std::vector<EbayEnvironment>& environments, Load load)
{
    std::map<EbayEnvironment, Snapshot> snapshots;
    for (const auto environment : environments) {
        // An environment with no readable snapshot gets no entry at all, so callers must look it
        // up with find rather than expect an empty snapshot.
        if (auto snapshot = load(environment)) snapshots.insert_or_assign(environment, std::move(*snapshot));
    }
    return snapshots;
}

/// Deeper nesting than any cached listing holds is a damaged file, not a reason to recurse.
constexpr int listingsFileMaximumNesting = 200;
/// A listing decodes in microseconds: a thread for fewer costs more than it saves.
constexpr std::size_t listingsPerThreadAtLeast = 500;

/// Where the array the top-level object holds under `key` lies in `text`,
/// brackets included; nothing when the text opens no object or the member
/// is not an array. Only strings and nesting are followed here: what lies
/// around the array is checked by the parse of the rest.
std::optional<std::pair<std::size_t, std::size_t>> topLevelArrayMember(std::string_view text, std::string_view key)
{
    // The four blanks JSON allows between tokens, spelled out so that the result does not depend
    // on the locale.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const auto nextNonBlank = [&](std::size_t from) {
        while (from < text.size() && isBlank(text[from])) ++from;
        return from;
    };
    std::size_t position = nextNonBlank(0);
    if (position >= text.size() || text[position] != '{') return std::nullopt;
    int depth = 0;
    std::optional<std::size_t> arrayStart;
    // The scan starts on the opening brace itself, which raises depth to 1; the object's own keys
    // are therefore strings met at depth 1.
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (c == '"') {
            const std::size_t start = position + 1;
            for (++position; position < text.size() && text[position] != '"'; ++position) {
                // Steps over the escaped character, so an escaped quote does not end the string. A
                // backslash at the very end pushes position past the text, which the next check
                // catches.
                if (text[position] == '\\') ++position;
            }
            if (position >= text.size()) return std::nullopt;
            // Keys are compared as raw text. One written with escapes does not match, and the
            // caller then parses the whole file instead.
            if (depth != 1 || arrayStart || text.substr(start, position - start) != key) continue;
            const std::size_t colon = nextNonBlank(position + 1);
            // A string without a colon after it is a value, not a key, so a member whose value
            // happens to equal the key does not mislead the scan.
            if (colon >= text.size() || text[colon] != ':') continue;
            const std::size_t value = nextNonBlank(colon + 1);
            if (value >= text.size() || text[value] != '[') return std::nullopt;
            arrayStart = value;
            // One before the bracket, because the loop's own increment then lands on it and counts
            // it. In {"k":[1]} the bracket is at 5, depth becomes 2 there, and the closing one at
            // 7 gives the range 5 to 8, end excluded.
            position = value - 1;
        } else if (c == '[' || c == '{') {
            if (++depth > listingsFileMaximumNesting) return std::nullopt;
        } else if (c == ']' || c == '}') {
            // Arrays nested inside the rows close at depth 2 or deeper, so they cannot end the
            // range early.
            if (--depth == 1 && arrayStart && c == ']') return std::pair(*arrayStart, position + 1);
            if (depth <= 0) return std::nullopt;
        }
    }
    return std::nullopt;
}

/// The rows are most of a listings file: each is parsed on its own, on
/// every core, and the rest of the file, the rows left out, as one document.
/// What reads and what fails is what a parse of the whole file gives.
EbaySellerListingsSnapshot decodeSellerListings(std::string_view text)
{
    const auto rows = topLevelArrayMember(text, "activeListings");
    // With no array to cut out, the ordinary parse decides whether the text is a valid snapshot or
    // an error.
    if (!rows) return parseJson(text).get<EbaySellerListingsSnapshot>();
    const auto [start, end] = *rows;
    std::string rest;
    rest.reserve(text.size() - (end - start) + 2);
    // An empty array takes the place of the rows, so the member is still present for the decoder:
    // {"activeListings":[{},{}],"x":1} becomes {"activeListings":[],"x":1}. Its two brackets are
    // the 2 in the reserve above.
    rest.append(text.substr(0, start)).append("[]").append(text.substr(end));
    EbaySellerListingsSnapshot snapshot = parseJson(rest).get<EbaySellerListingsSnapshot>();
    // The elements are views into text, so the caller's buffer must stay alive until the last row
    // is parsed.
    const std::vector<std::string_view> elements = jsonArrayElements(text.substr(start, end - start),
                                                                     listingsFileMaximumNesting);
    // Sized before the threads start: each index writes only its own slot, so no lock is needed,
    // nothing reallocates and the rows keep the file's order.
    snapshot.activeListings.resize(elements.size());
    // Rounds up: 500 rows ask for one thread, 501 for two, and 1200 for (1200 + 499) / 500 = 3.
    const std::size_t threads = parallel::workerCount((elements.size() + listingsPerThreadAtLeast - 1) /
                                                      listingsPerThreadAtLeast);
    parallel::forEachIndex(elements.size(), threads, [&](std::size_t index) {
        snapshot.activeListings[index] = parseJson(elements[index]).get<EbaySellerActiveListing>();
    });
    // No trim of the threads' arenas here (tens of milliseconds over a large
    // heap, on the UI thread): start-up trims once its files are read, and
    // from then on large frees go back at once.
    return snapshot;
}

// Empties the folder but keeps the folder itself. Symbolic links are removed, not followed, and
// the first entry that fails stops the loop with the later ones still in place.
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
    // Every value other than sandbox gets the production paths. The reference points into this
    // store and must not outlive it.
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
    return loadSnapshotFile<EbayAccountDataSnapshot>(paths(environment).accountDataFilePath);
}

std::optional<EbaySellerListingsSnapshot> EbaySnapshotStore::loadSellerListings(EbayEnvironment environment) const
{
    try {
        const auto bytes = files::readFileIfExists(paths(environment).sellerListingsFilePath);
        if (!bytes) return std::nullopt;
        return decodeSellerListings(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } catch (const std::exception&) {
        // Same outcome as loadSnapshotFile: cancellation first, then any damage in the rows or
        // around them reads as no snapshot.
        rethrowIfCancelled();
        return std::nullopt;
    }
}

std::optional<EbayShippingServiceCatalogSnapshot> EbaySnapshotStore::loadShippingServiceCatalog(
    EbayEnvironment environment) const
{
    return loadSnapshotFile<EbayShippingServiceCatalogSnapshot>(paths(environment).shippingServiceCatalogFilePath);
}

void EbaySnapshotStore::saveAccountData(const EbayAccountDataSnapshot& snapshot, EbayEnvironment environment) const
{
    saveSnapshotFile(snapshot, paths(environment).accountDataFilePath);
}

void EbaySnapshotStore::saveSellerListings(const EbaySellerListingsSnapshot& snapshot,
                                           EbayEnvironment environment) const
{
    saveSnapshotFile(snapshot, paths(environment).sellerListingsFilePath);
}

void EbaySnapshotStore::saveShippingServiceCatalog(const EbayShippingServiceCatalogSnapshot& snapshot,
                                                   EbayEnvironment environment) const
{
    saveSnapshotFile(snapshot, paths(environment).shippingServiceCatalogFilePath);
}

std::optional<EbaySellerListingsSnapshot> EbaySnapshotStore::updateCachedSellerActiveListing(
    EbayEnvironment environment, const std::string& listingID,
    const std::function<void(EbaySellerActiveListing&)>& update) const
{
    auto snapshot = loadSellerListings(environment);
    if (!snapshot) return std::nullopt;
    for (auto& listing : snapshot->activeListings) {
        if (!text::equalsCaseInsensitive(listing.listingID, listingID)) continue;
        // The edit is made on the copy in memory, so if update throws, nothing has been written.
        // What is returned is the snapshot just saved, and later listings with the same id are
        // left alone.
        update(listing);
        saveSellerListings(*snapshot, environment);
        return snapshot;
    }
    return std::nullopt;
}

void EbaySnapshotStore::clearSellerListingsCache(EbayEnvironment environment) const
{
    const auto& environmentPaths = paths(environment);
    // The folder must exist before its contents can be listed. The images go before the listings
    // file, so a failure among them leaves that file in place.
    files::createDirectories(environmentPaths.sellerListingImagesFolder);
    clearSnapshotDirectoryContents(environmentPaths.sellerListingImagesFolder);
    std::error_code error;
    // A file that is already missing is no error for remove, so clearing an empty cache succeeds.
    std::filesystem::remove(environmentPaths.sellerListingsFilePath, error);
    if (error) throw FileError(environmentPaths.sellerListingsFilePath, error.message());
}

std::filesystem::path EbaySnapshotStore::sellerListingImagesFolder(EbayEnvironment environment) const
{
    return paths(environment).sellerListingImagesFolder;
}

std::filesystem::path EbaySnapshotStore::activeListingEditImagesFolder(EbayEnvironment environment) const
{
    return paths(environment).activeListingEditImagesFolder;
}

std::filesystem::path EbaySnapshotStore::transientActiveListingEditFolder(EbayEnvironment environment,
                                                                          const Uuid& sessionID) const
{
    // Only builds the path; no folder is created here.
    return paths(environment).activeListingEditImagesFolder / text::asciiLowercased(sessionID.uuidString());
}

} // namespace quendral
