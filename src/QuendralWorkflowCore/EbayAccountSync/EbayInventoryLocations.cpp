// The seller's inventory locations: the read over three candidate addresses,
// the summaries, the enabled-only load result with its status texts, and the
// creation of a US warehouse location.

#include <exception>
#include <map>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountRequests.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountSnapshotCoordinator.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral::EbayAccountSnapshotCoordinator {
namespace {

using Location = EbayInventoryLocationsResponse::EbayInventoryLocation;
using LocationAddress = EbayInventoryLocationsResponse::EbayInventoryLocationAddress;

// Loads a seller's inventory locations and creates a US warehouse for a ZIP code. Reading tries
// several forms of the same address, then turns the decoded records into trimmed summaries in
// which repeated keys are merged. For display, the enabled ones are kept and failures become
// status texts instead of exceptions. Creating uses the same read and summaries first, to return a
// location that already stands at that ZIP, and only then posts a new one under a key derived from
// the ZIP. Input problems and failed creations are thrown as request failures.
constexpr std::string_view inventoryLocationErrorPrefix = "eBay inventory location request failed";
constexpr std::size_t maximumLocationNameLength = 1000;

/// The first source that has the value, trimmed; empty without one.
std::string firstLocationValue(std::initializer_list<const std::optional<std::string>*> sources)
{
    // A null pointer means that the record holding the field is missing. A field that is present
    // ends the search even when it trims to nothing, so the order of the sources decides.
    for (const auto* source : sources) {
        if (source && *source) return text::trimmed(**source);
    }
    return {};
}

EbayInventoryLocationSummary locationSummary(const Location& location, std::size_t index)
{
    // These three point into the location passed in and may be null: its own address, its location
    // record, and the address nested in that record.
    const LocationAddress* own = location.address ? &*location.address : nullptr;
    const auto* detail = location.location ? &*location.location : nullptr;
    const LocationAddress* nested = detail && detail->address ? &*detail->address : nullptr;
    // Turns a possibly missing address and a member pointer into a pointer to that field, or null,
    // which is the form firstLocationValue accepts. It saves a null test for each field and
    // source.
    const auto field = [](const LocationAddress* address, std::optional<std::string> LocationAddress::*member) {
        return address ? &(address->*member) : nullptr;
    };

    EbayInventoryLocationSummary summary;
    summary.merchantLocationKey = text::trimmed(location.merchantLocationKey.value_or(""));
    // Made from the one-based position, so the third record without a key becomes "location-3".
    // Were the key left empty, all records without one would share an identity and be merged into
    // a single summary.
    if (summary.merchantLocationKey.empty()) summary.merchantLocationKey = "location-" + std::to_string(index + 1);
    summary.name = text::trimmed(location.name.value_or(""));
    // The address lines have two sources only, as the location record has no such fields of its
    // own. The fields from city on take a third, the location record itself, ranked between the
    // own and the nested address.
    summary.addressLine1 = firstLocationValue(
        {field(own, &LocationAddress::addressLine1), field(nested, &LocationAddress::addressLine1)});
    summary.addressLine2 = firstLocationValue(
        {field(own, &LocationAddress::addressLine2), field(nested, &LocationAddress::addressLine2)});
    summary.city = firstLocationValue(
        {field(own, &LocationAddress::city), detail ? &detail->city : nullptr, field(nested, &LocationAddress::city)});
    summary.stateOrProvince = firstLocationValue({field(own, &LocationAddress::stateOrProvince),
                                                  detail ? &detail->stateOrProvince : nullptr,
                                                  field(nested, &LocationAddress::stateOrProvince)});
    summary.postalCode = firstLocationValue({field(own, &LocationAddress::postalCode),
                                             detail ? &detail->postalCode : nullptr,
                                             field(nested, &LocationAddress::postalCode)});
    summary.country = firstLocationValue({field(own, &LocationAddress::country), detail ? &detail->country : nullptr,
                                          field(nested, &LocationAddress::country)});
    for (const auto& type : location.locationTypes.value_or(std::vector<std::string>{})) {
        if (std::string trimmed = text::trimmed(type); !trimmed.empty()) summary.locationTypes.push_back(trimmed);
    }
    summary.merchantLocationStatus = text::trimmed(location.merchantLocationStatus.value_or(""));
    return summary;
}

// Fills gaps only; a value already stored is never replaced. The key is left out because the two
// summaries were matched by it, and the location types are taken as a whole list, not combined.
void fillEmptyLocationFields(EbayInventoryLocationSummary& stored, const EbayInventoryLocationSummary& later)
{
    for (auto member :
         {&EbayInventoryLocationSummary::name, &EbayInventoryLocationSummary::addressLine1,
          &EbayInventoryLocationSummary::addressLine2, &EbayInventoryLocationSummary::city,
          &EbayInventoryLocationSummary::stateOrProvince, &EbayInventoryLocationSummary::postalCode,
          &EbayInventoryLocationSummary::country, &EbayInventoryLocationSummary::merchantLocationStatus}) {
        if ((stored.*member).empty()) stored.*member = later.*member;
    }
    if (stored.locationTypes.empty()) stored.locationTypes = later.locationTypes;
}

// Plain substring search with case respected, so the message has to be lowercased beforehand and
// the phrases written in lowercase.
bool locationMessageMentions(const std::string& message, std::initializer_list<std::string_view> phrases)
{
    for (const auto phrase : phrases) {
        if (text::contains(message, phrase)) return true;
    }
    return false;
}

// For failures that have no HTTP status, hence -1. Being noreturn, it lets callers use a checked
// value right after the test, such as the ZIP code.
[[noreturn]] void failLocationInput(std::string message)
{
    throw OpenAIItemIdentifierError::requestFailed(-1, std::move(message));
}

bool holdsControlOrFormatCharacter(std::string_view name)
{
    // Compiled once, on the first call. Besides control characters such as tab and newline it
    // covers invisible format characters such as the zero-width joiner.
    static const Regex control("[\\p{Cc}\\p{Cf}]");
    return control.matches(name);
}

/// The first error's message and long message, trimmed and joined; empty when the body says nothing.
std::string createLocationErrorText(const std::vector<std::uint8_t>& body)
{
    // The body may be empty, HTML or cut off; a parse error then gives an empty text, and the
    // caller can fall back to the raw body instead of losing the HTTP failure to a JSON one.
    try {
        const Json json = parseJson(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
        // The chain checks each shape before it is used, since at() throws on a missing key and
        // front() on an empty array is undefined. Only the first error is read: message "Invalid"
        // with long message "Bad key" gives "Invalid Bad key".
        const Json* errors = json.is_object() && json.contains("errors") ? &json.at("errors") : nullptr;
        if (!errors || !errors->is_array() || errors->empty() || !errors->front().is_object()) return {};
        const auto& first = errors->front();
        std::vector<std::string> parts;
        for (const char* key : {"message", "longMessage"}) {
            if (const auto found = first.find(key); found != first.end() && found->is_string()) {
                if (std::string trimmed = text::trimmed(found->get<std::string>()); !trimmed.empty()) {
                    parts.push_back(std::move(trimmed));
                }
            }
        }
        return text::join(parts, " ");
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

// Returns the first candidate's answer that can be fetched and decoded, an empty list included;
// the others are then not asked. If all fail, the caller gets the last error, after up to three
// requests.
EbayInventoryLocationsResponse fetchInventoryLocations(const StepRequest& request, const Dependencies& dependencies)
{
    const Url base = dependencies.addresses.apiBaseURL(request.environment);
    const std::string_view path = "/sell/inventory/v1/location";
    std::vector<std::string> candidates;
    // The same path without a query, with a limit, and with limit and offset, in that order. An
    // address that cannot be built is skipped.
    for (const auto& query :
         std::vector<std::vector<UrlQueryItem>>{{}, {{"limit", "200"}}, {{"limit", "200"}, {"offset", "0"}}}) {
        if (auto address = detail::accountAddress(base, path, query)) candidates.push_back(*address);
    }
    if (candidates.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(-1, std::string(inventoryLocationErrorPrefix) +
                                                               ": no valid endpoint URL candidates.");
    }
    std::optional<OpenAIItemIdentifierError> lastError;
    for (const auto& candidate : candidates) {
        try {
            const HttpRequest http = detail::accountGetRequest(candidate, request.accessToken);
            const auto body = dependencies.performRequest(http, std::string(inventoryLocationErrorPrefix),
                                                          request.requestLogger);
            return EbayRequestRuntimeCoordinator::decodeResponse<EbayInventoryLocationsResponse>(
                body, "eBay inventory locations", http);
        } catch (const OpenAIItemIdentifierError& error) {
            // A failure of this type moves on to the next candidate, whatever its status; other
            // exceptions leave the function immediately.
            lastError = error;
        }
    }
    // Holds an error for certain: the list was not empty, and a round that neither returned nor
    // threw has stored one.
    throw *lastError;
}

std::vector<EbayInventoryLocationSummary> inventoryLocationSummaries(const EbayInventoryLocationsResponse& response)
{
    std::vector<EbayInventoryLocationSummary> summaries;
    // Maps the lowercased key to a position in the summaries, not in the response; the two drift
    // apart after the first duplicate.
    std::map<std::string, std::size_t> positionByIdentity;
    for (std::size_t index = 0; index < response.locations.size(); ++index) {
        auto summary = locationSummary(response.locations[index], index);
        const std::string identity = text::lowercased(summary.merchantLocationKey);
        // "WH-1" without a city followed by "wh-1" in Reno gives one summary with the key "WH-1"
        // and the city Reno, at the place of the first.
        if (const auto found = positionByIdentity.find(identity); found != positionByIdentity.end()) {
            fillEmptyLocationFields(summaries[found->second], summary);
            continue;
        }
        positionByIdentity.emplace(identity, summaries.size());
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

// Reports failures as a status text in the result, so the caller need not catch standard
// exceptions. A load that works but leaves no enabled location also gets a text.
InventoryLocationFetchResult resolvedInventoryLocationFetchResult(const StepRequest& request,
                                                                  const Dependencies& dependencies)
{
    try {
        InventoryLocationFetchResult result;
        for (auto& summary : inventoryLocationSummaries(fetchInventoryLocations(request, dependencies))) {
            // Case does not matter, but a location without a status is not taken as enabled and is
            // left out.
            if (text::equalsCaseInsensitive(summary.merchantLocationStatus, "ENABLED")) {
                result.locations.push_back(std::move(summary));
            }
        }
        if (result.locations.empty()) result.statusMessage = "No enabled inventory locations found for this account.";
        return result;
    } catch (const OpenAIItemIdentifierError& error) {
        // This handler has to stand before the one for std::exception, its base, which would
        // otherwise take these errors and lose the wording by status.
        return {{}, inventoryLocationStatusMessage(error, request.environment), true};
    } catch (const std::exception&) {
        return {{}, std::string("Unable to load inventory locations. ") + errorReason(std::current_exception()), true};
    }
}

// The checks run from particular causes to the general one, and the first match wins, so their
// order is part of the result. Phrases in the first and third check count at any status, while the
// input error needs status 400 as well.
std::string inventoryLocationStatusMessage(const OpenAIItemIdentifierError& error, EbayEnvironment environment)
{
    if (error.kind() != OpenAIItemIdentifierError::Kind::requestFailed) {
        return "Unable to load inventory locations. " + error.description();
    }
    const int status = error.statusCode();
    // Two forms are kept: the lowered one for matching and this one, in eBay's own spelling, for
    // the text shown at the end.
    const std::string trimmed = text::trimmed(error.message());
    const std::string message = text::lowercased(trimmed);
    if (status == 404 || locationMessageMentions(message, {"not found", "missing", "no inventory location"})) {
        return "No inventory locations found for this account.";
    }
    if (status == 400 && locationMessageMentions(message, {"input error", "invalid input"})) {
        return "Unable to load inventory locations (Input error). Re-authorize eBay with sell.inventory scope and "
               "refresh.";
    }
    if (status == 401 || status == 403 ||
        locationMessageMentions(message,
                                {"forbidden", "unauthorized", "insufficient permissions", "insufficient scope"})) {
        return "Unable to load inventory locations. Re-authorize eBay with sell.inventory scope and refresh.";
    }
    // The network, eBay's trouble or its limit: what happened, in the seller's words.
    namespace W = ServiceFailureWording;
    if (const auto told = W::sentenceOfWhatHappened(W::ebay(environment), std::make_exception_ptr(error)))
        return "Unable to load inventory locations: " + *told;
    // Reached when no cause was recognised. Status 418 with a blank message ends in "(HTTP 418).",
    // with the message "Teapot" in "(HTTP 418): Teapot".
    if (trimmed.empty()) return "Unable to load inventory locations (HTTP " + std::to_string(status) + ").";
    return "Unable to load inventory locations (HTTP " + std::to_string(status) + "): " + trimmed;
}

// Keeps the number characters and judges by their count alone, so separators do not matter: "94105
// 1234" and "941051234" both become "94105-1234", "94105" stays as it is, and "9410" gives
// nothing.
std::optional<std::string> normalizedUSZipCode(std::string_view input)
{
    const std::string trimmed = text::trimmed(input);
    if (trimmed.empty()) return std::nullopt;
    std::u32string digits;
    for (const char32_t c : text::codePoints(trimmed)) {
        if (text::isNumber(c)) digits.push_back(c);
    }
    if (digits.size() == 5) return text::fromCodePoints(digits);
    if (digits.size() == 9)
        return text::fromCodePoints(digits.substr(0, 5)) + "-" + text::fromCodePoints(digits.substr(5));
    return std::nullopt;
}

// Returns the key of a location at the ZIP code, whether found, newly created or reported by eBay
// as existing. All input checks come before the token is resolved, so bad input causes no network
// traffic.
std::string createUSInventoryLocation(const CreateUSInventoryLocationRequest& request, const Dependencies& dependencies)
{
    const auto zipCode = normalizedUSZipCode(request.zipCode);
    if (!zipCode) failLocationInput("Enter a valid US ZIP code (5 digits or ZIP+4).");
    // Looks at the name as typed. The trimming and collapsing below could swallow a tab or
    // newline, and the name would then pass unnoticed.
    if (holdsControlOrFormatCharacter(request.locationName)) {
        failLocationInput("Inventory location name cannot contain control characters.");
    }
    const std::string name = text::collapsingWhitespace(text::trimmed(request.locationName));
    if (name.empty()) failLocationInput("Enter an inventory location name.");
    // Measured after collapsing and in graphemes, so repeated spaces do not use up the limit and a
    // letter with a combining accent counts as one.
    if (text::graphemeCount(name) > maximumLocationNameLength) {
        failLocationInput("Inventory location name must be 1000 characters or fewer.");
    }
    // Built from the ZIP code alone: "94105-1234" gives "ff-us-941051234". A second try for the
    // same ZIP, even under another name, thus produces the same key, and the handling of 409 below
    // relies on that.
    const std::string key = "ff-us-" + text::replacingAll(*zipCode, "-", "");

    // Outside the try block on purpose of effect: a failed token reaches the caller, whereas a
    // failed list is passed over.
    const std::string token = dependencies.resolveUserAccessToken(request.environment, request.credentials);

    try {
        const auto existing = fetchInventoryLocations({request.environment, token, {}}, dependencies);
        for (const auto& summary : inventoryLocationSummaries(existing)) {
            // Both ZIP codes are compared in normal form, so "94105 1234" matches "94105-1234",
            // but a plain "94105" does not. A stored code that cannot be normalised gives nothing
            // and never matches, since the requested one is known to be valid.
            if (text::uppercased(text::trimmed(summary.country)) == "US" &&
                normalizedUSZipCode(summary.postalCode) == zipCode) {
                return summary.merchantLocationKey;
            }
        }
    } catch (const std::exception&) {
        // Without the list a duplicate cannot be ruled out; eBay answers 409 for one.
    }

    // A key that gives no path segment and an address that cannot be built both leave the address
    // empty and end in the same error.
    const auto segment = identifierPathSegment(key);
    const auto address = segment ? detail::accountAddress(dependencies.addresses.apiBaseURL(request.environment),
                                                          "/sell/inventory/v1/location/" + *segment)
                                 : std::nullopt;
    if (!address) failLocationInput("Failed to build eBay inventory location request URL.");

    EbayCreateInventoryLocationRequest body;
    body.name = name;
    body.location.address = {*zipCode, "US"};
    body.locationTypes = {"WAREHOUSE"};
    body.merchantLocationStatus = "ENABLED";
    HttpRequest http;
    http.method = "POST";
    http.url = *address;
    http.timeout = std::chrono::seconds(60);
    http.headers = {
        {"Authorization", "Bearer " + token}, {"Accept", "application/json"}, {"Content-Type", "application/json"}};
    // The conversion runs the request's to_json, which writes the whole body; dump then gives the
    // text to send.
    const Json json = body;
    http.setBody(json.dump());

    const HttpResponse response = dependencies.sendRequest(http);
    if (response.statusCode <= 0) failLocationInput("No HTTP response while creating eBay inventory location.");
    // Success is judged by the status alone, and the body is not read, since the key was chosen
    // here and not by eBay.
    if (response.statusCode >= 200 && response.statusCode <= 299) return key;
    const std::string errorText = createLocationErrorText(response.body);
    // An existing location under this key is the one wanted, because the key stands for the ZIP
    // code. Some answers may say so only in the text, so it is searched as well as the status.
    if (response.statusCode == 409 || text::contains(text::lowercased(errorText), "already exists")) return key;
    std::string detail = errorText;
    if (detail.empty()) {
        const std::string bodyText = response.bodyText();
        // The raw body goes into an error message, so bytes that are not valid UTF-8 are left out
        // and the message falls back to the status.
        if (text::isValidUtf8(bodyText)) detail = bodyText;
    }
    // With no text to show, the message itself names the status; in both cases the exception
    // carries it as a number.
    if (detail.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(response.statusCode,
                                                       "eBay inventory location create request failed (HTTP " +
                                                           std::to_string(response.statusCode) + ").");
    }
    throw OpenAIItemIdentifierError::requestFailed(response.statusCode,
                                                   "eBay inventory location create request failed: " + detail);
}

} // namespace quendral::EbayAccountSnapshotCoordinator
