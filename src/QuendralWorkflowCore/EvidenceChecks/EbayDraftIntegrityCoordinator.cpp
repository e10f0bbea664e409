#include "QuendralWorkflowCore/EvidenceChecks/EbayDraftIntegrityCoordinator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"

namespace quendral::EbayDraftIntegrityCoordinator {

namespace {

using IntegrityKeySet = std::set<std::string, std::less<>>;

/// Field names and values compared as the rest of the system compares field
/// names: lower-cased, only letters, marks and numbers kept.
std::string normalizedKey(std::string_view text) { return normalizedListingFieldKey(text); }

/// The lower-cased pieces of at least three characters, split at everything
/// that is not a letter, mark or number, less the words that name no product.
std::set<std::string> identityTokens(std::string_view input)
{
    static const IntegrityKeySet genericIdentityTokens = {
        "and",  "complete", "deluxe",   "edition",    "for",      "from", "item", "made", "new",     "original",
        "part", "parts",    "preowned", "soundtrack", "standard", "the",  "used", "with", "without",
    };
    std::set<std::string> tokens;
    std::u32string piece;
    const auto flush = [&] {
        if (piece.empty()) return;
        std::string token = text::fromCodePoints(piece);
        piece.clear();
        if (text::graphemeCount(token) >= 3 && !genericIdentityTokens.contains(token)) tokens.insert(std::move(token));
    };
    for (char32_t c : text::codePoints(text::lowercased(input))) {
        if (text::isAlphanumeric(c)) {
            piece.push_back(c);
        } else {
            flush();
        }
    }
    flush();
    return tokens;
}

const IntegrityKeySet& identityAnchorFieldKeys()
{
    static const IntegrityKeySet keys = {
        "artist",      "author",      "brand",        "character",
        "franchise",   "illustrator", "manufacturer", "manufacturerpartnumber",
        "model",       "movie",       "mpn",          "partnumber",
        "productline", "publisher",   "recordlabel",  "releasetitle",
        "series",      "title",       "tvshow",
    };
    return keys;
}

const IntegrityKeySet& narrowIdentityAnchorFieldKeys()
{
    static const IntegrityKeySet keys = {
        "character",   "manufacturerpartnumber", "model",  "mpn",   "partnumber",
        "productline", "releasetitle",           "series", "title",
    };
    return keys;
}

const IntegrityKeySet& partSpecificIdentityTokens()
{
    static const IntegrityKeySet tokens = {
        "accessory", "arm", "base",  "blade", "component",   "cover", "crane", "door", "handle", "head",
        "insert",    "leg", "panel", "piece", "replacement", "stand", "wheel", "wing", "zord",
    };
    return tokens;
}

template <class Others>
bool sharesAny(const std::set<std::string>& tokens, const Others& others)
{
    return std::any_of(tokens.begin(), tokens.end(), [&](const std::string& token) { return others.contains(token); });
}

// ---------------------------------------------------------------------------
// Field value rules

const IntegrityKeySet& evidenceDependentNegativeFieldKeys()
{
    static const IntegrityKeySet keys = {"autographed", "exlibris",     "inscribed",
                                         "personalize", "personalized", "signed"};
    return keys;
}

const IntegrityKeySet& placeholderSensitiveFieldKeys()
{
    static const IntegrityKeySet keys = {
        "actor",    "artist",       "author",     "composer",    "contributor",
        "creator",  "director",     "editor",     "illustrator", "manufacturerpartnumber",
        "mpn",      "narrator",     "partnumber", "performer",   "photographer",
        "producer", "screenwriter", "writer",
    };
    return keys;
}

const IntegrityKeySet& personCreditFieldKeys()
{
    static const IntegrityKeySet keys = {
        "actor",       "artist",   "author",    "composer",     "contributor", "creator",      "director", "editor",
        "illustrator", "narrator", "performer", "photographer", "producer",    "screenwriter", "writer",
    };
    return keys;
}

const IntegrityKeySet& genericPersonCreditPlaceholders()
{
    static const IntegrityKeySet keys = {
        "actor",        "artist",   "author",       "composer",      "contributor", "creator",
        "director",     "editor",   "illustrator",  "narrator",      "performer",   "person",
        "photographer", "producer", "screenwriter", "unknownperson", "writer",
    };
    return keys;
}

const IntegrityKeySet& placeholderPieces()
{
    static const IntegrityKeySet keys = {"doesnotapply", "notapplicable", "na", "none", "unknown", "unspecified"};
    return keys;
}

const IntegrityKeySet& negativeValues()
{
    static const IntegrityKeySet keys = {"no",        "false",        "none",           "unsigned",
                                         "notsigned", "notinscribed", "notpersonalized"};
    return keys;
}

const IntegrityKeySet& dimensionFieldKeys()
{
    static const IntegrityKeySet keys = {"height", "itemheight", "itemlength", "itemwidth", "length", "width"};
    return keys;
}

const IntegrityKeySet& yearFieldKeys()
{
    static const IntegrityKeySet keys = {"publicationyear", "releaseyear", "year", "yearmanufactured"};
    return keys;
}

const IntegrityKeySet& runtimeFieldKeys()
{
    static const IntegrityKeySet keys = {"duration", "playingtime", "runtime"};
    return keys;
}

const IntegrityKeySet& ageRangeFieldKeys()
{
    static const IntegrityKeySet keys = {"agerange", "recommendedagerange"};
    return keys;
}

const IntegrityKeySet& unsupportedPartFieldKeys()
{
    static const IntegrityKeySet keys = {"animalspecies", "scale", "sport", "team"};
    return keys;
}

const IntegrityKeySet& regularApparelSizeKeys()
{
    static const IntegrityKeySet keys = {"2xs", "xs",  "s",   "m",   "l",   "xl",  "2xl",
                                         "3xl", "4xl", "5xl", "6xl", "7xl", "8xl", "onesize"};
    return keys;
}

const IntegrityKeySet& tallApparelSizeKeys()
{
    static const IntegrityKeySet keys = {"st", "mt", "lt", "xlt", "2xlt", "3xlt", "4xlt", "5xlt", "6xlt"};
    return keys;
}

constexpr std::array<std::string_view, 8> ageWords = {
    "adult", "allages", "child", "children", "infant", "kid", "teen", "toddler",
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> bilingualApparelSizeAliases = {{
    {"XS/TP", "XS"},
    {"S/P", "S"},
    {"M/M", "M"},
    {"L/G", "L"},
    {"XL/TG", "XL"},
    {"XXL/TTG", "2XL"},
    {"2XL/2TG", "2XL"},
    {"3XL/3TG", "3XL"},
}};

/// Fragments of prompts, answer keys and foreign instructions that show a value
/// is the model talking rather than a fact about the item.
constexpr std::array<std::string_view, 31> protocolLeakMarkers = {
    "ebay_title_suggestion",
    "identifier_value",
    "placeholder_removed",
    "identupc",
    "up_final",
    "upay_",
    "\"identifier_type\"",
    "```json",
    "response used incorrect keys",
    "output valid json",
    "return valid json",
    "must output",
    "do not include explanations",
    "field_values_by_name",
    "category_field_values",
    "\"allowed_values\"",
    "\"required_fields\"",
    "field_values",
    "field values:",
    "description evidence fields",
    "summarize this document",
    "tell me the main points",
    "translate this",
    "fetch and process",
    "image located at",
    "respond with json",
    "response must be",
    "system prompt",
    "user prompt",
    "assistant response",
    "mobile fitness app",
};

constexpr std::size_t longestPlausibleValue = 500;
constexpr std::size_t longestPlausibleGender = 40;

bool containsDecimalDigit(std::string_view value)
{
    const std::u32string points = text::codePoints(value);
    return std::any_of(points.begin(), points.end(), [](char32_t c) { return text::isDecimalDigit(c); });
}

bool containsAlphanumericContent(std::string_view value)
{
    const std::u32string points = text::codePoints(value);
    return std::any_of(points.begin(), points.end(), [](char32_t c) { return text::isAlphanumeric(c); });
}

bool isNegativeFieldValue(std::string_view value) { return negativeValues().contains(normalizedKey(value)); }

bool containsFileNameLeak(std::string_view value)
{
    static const Regex fileName(R"re((?i)(?:^|[\s/\\])[^/\\\s]+\.(?:jpe?g|png|heic|webp|gif|tiff?)(?:$|[\s,;:)\]]))re");
    return fileName.matches(value);
}

bool containsProtocolLeak(std::string_view value)
{
    // Home folders are this platform's counterpart of "/Users/": a value that
    // names one leaks where the seller keeps files. The look-behind keeps
    // category-like text such as "Indoor/Home/Office/" out of it.
    static const Regex localPath(
        R"re((?i)(?:file://|/Users/|[A-Z]:\\Users\\|(?<![\p{L}\p{N}])/home/[^/\s]+/|(?<![\p{L}\p{N}])/root/))re");
    if (localPath.matches(value)) return true;
    if (text::graphemeCount(value) > longestPlausibleValue) return true;
    const std::string lowered = text::lowercased(value);
    return std::any_of(protocolLeakMarkers.begin(), protocolLeakMarkers.end(),
                       [&](std::string_view marker) { return text::contains(lowered, marker); });
}

bool containsStructurallyInvalidValue(std::string_view value, const std::string& fieldKey)
{
    if (yearFieldKeys().contains(fieldKey)) {
        static const Regex year(
            R"re((?i)^(?:(?:1[5-9]|20)\d{2})(?:\s*[-–]\s*(?:(?:1[5-9]|20)\d{2}))?$|^(?:(?:1[5-9]|20)\d0s)$)re");
        return !year.matches(value);
    }
    if (runtimeFieldKeys().contains(fieldKey)) return !containsDecimalDigit(value);
    if (ageRangeFieldKeys().contains(fieldKey)) {
        const std::string key = normalizedKey(value);
        const bool namesAge = std::any_of(ageWords.begin(), ageWords.end(),
                                          [&](std::string_view word) { return text::contains(key, word); });
        return !namesAge && !containsDecimalDigit(value);
    }
    return false;
}

/// The listed value a text names, as the seller's rule reads it: "10.50" is
/// 10.5, and "95" is not 9.5 nor "1.0" 10.
std::optional<std::string> allowedValue(std::string_view value, const std::vector<std::string>& allowed)
{
    return sellerSpelledAllowedValue(value, allowed);
}

std::optional<std::string> normalizedApparelSize(std::string_view value, const EbayCategoryAspectMetadata* sizeMetadata,
                                                 const EbayCategoryAspectMetadata* sizeTypeMetadata)
{
    if (sizeMetadata == nullptr || sizeMetadata->allowedValues.empty()) return std::nullopt;
    if (auto match = allowedValue(value, sizeMetadata->allowedValues)) return match;
    // Petite ranges use "P" as a size of their own; "S/P" is then no bilingual label.
    if (sizeTypeMetadata != nullptr &&
        std::any_of(sizeTypeMetadata->allowedValues.begin(), sizeTypeMetadata->allowedValues.end(),
                    [](const std::string& type) { return text::contains(normalizedKey(type), "petite"); })) {
        return std::nullopt;
    }
    std::u32string compact;
    for (char32_t c : text::codePoints(text::uppercased(value))) {
        if (!text::isWhitespace(c)) compact.push_back(c);
    }
    const std::string label = text::fromCodePoints(compact);
    for (const auto& [alias, size] : bilingualApparelSizeAliases) {
        if (label == alias) return allowedValue(size, sizeMetadata->allowedValues);
    }
    return std::nullopt;
}

std::optional<std::string> inferredApparelSizeType(std::string_view size, const std::vector<std::string>& allowed)
{
    const std::string key = normalizedKey(size);
    if (key.empty()) return std::nullopt;
    if (text::startsWith(key, "big") || text::contains(key, "tall") || tallApparelSizeKeys().contains(key)) {
        return allowedValue("Big & Tall", allowed);
    }
    if (regularApparelSizeKeys().contains(key)) return allowedValue("Regular", allowed);
    return std::nullopt;
}

bool isClosedList(const EbayCategoryAspectMetadata* metadata)
{
    return metadata != nullptr && !metadata->allowedValues.empty() &&
           text::equalsCaseInsensitive(text::trimmed(metadata->aspectMode), "SELECTION_ONLY");
}

/// A person credit or part number with the placeholders taken out of its
/// ";"-separated pieces; empty when nothing real is left.
std::string withoutPlaceholderPieces(std::string_view value, const std::string& fieldKey)
{
    const bool isPersonCredit = personCreditFieldKeys().contains(fieldKey);
    std::vector<std::string> kept;
    std::string piece;
    const auto flush = [&] {
        std::string trimmed = text::trimmed(piece);
        piece.clear();
        if (trimmed.empty()) return;
        const std::string key = normalizedKey(trimmed);
        if (placeholderPieces().contains(key) || key == fieldKey) return;
        if (isPersonCredit && genericPersonCreditPlaceholders().contains(key)) return;
        kept.push_back(std::move(trimmed));
    };
    for (char c : value) {
        if (c == ';' || c == '\n' || c == '\r') {
            flush();
        } else {
            piece.push_back(c);
        }
    }
    flush();
    return text::join(kept, "; ");
}

std::optional<std::string> identifierDigits(const std::string& fieldKey, std::string_view value)
{
    if (fieldKey == "upc" || fieldKey == "ean" || fieldKey == "gtin" || text::startsWith(fieldKey, "gtin")) {
        return LLMResponseParsingCoordinator::normalizedUPC(value);
    }
    if (text::contains(fieldKey, "isbn")) return LLMResponseParsingCoordinator::normalizedISBN(value);
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------------------
// Catalog fields

CatalogResolution validatedCatalogFields(const CatalogValidationRequest& request)
{
    if (request.fieldValuesByName.empty()) return {{}, false, "empty"};

    const std::set<std::string> evidenceTokens = identityTokens(request.identityEvidence);
    int anchorCount = 0;
    int matchedCount = 0;
    int narrowCount = 0;
    int partSpecificCount = 0;
    std::vector<std::string> unmatchedAnchors;
    for (const auto& [name, value] : request.fieldValuesByName) {
        const std::string key = normalizedKey(name);
        if (!identityAnchorFieldKeys().contains(key)) continue;
        const std::set<std::string> valueTokens = identityTokens(value);
        if (valueTokens.empty()) continue;
        ++anchorCount;
        const bool matches = std::includes(evidenceTokens.begin(), evidenceTokens.end(), valueTokens.begin(),
                                           valueTokens.end());
        if (!matches) {
            unmatchedAnchors.push_back(name);
            continue;
        }
        ++matchedCount;
        if (narrowIdentityAnchorFieldKeys().contains(key)) {
            ++narrowCount;
            if (sharesAny(valueTokens, partSpecificIdentityTokens())) ++partSpecificCount;
        }
    }

    if (anchorCount == 0) return {{}, false, "missing_identity_anchor"};
    if (matchedCount == 0) return {{}, false, "identity_anchor_mismatch"};
    if (!unmatchedAnchors.empty()) {
        std::sort(unmatchedAnchors.begin(), unmatchedAnchors.end());
        return {{}, false, "conflicting_anchors:" + text::join(unmatchedAnchors, "|")};
    }
    // A part's maker alone says little about which piece it is: without a
    // checksum-valid identifier, a narrow anchor must name the piece as well.
    if (normalizedKey(request.productVariant) == "parts" && !request.hasValidatedIdentifier &&
        (matchedCount == 1 || narrowCount == 0 || partSpecificCount == 0)) {
        return {{}, false, "parts_require_specific_identity_anchor"};
    }
    return {request.fieldValuesByName, true, "matched"};
}

bool hasChecksumValidatedIdentifier(std::string_view type, std::string_view value)
{
    const std::string normalizedType = LLMResponseParsingCoordinator::normalizedIdentifierType(type);
    if (normalizedType == "UPC" || normalizedType == "GTIN") {
        return !LLMResponseParsingCoordinator::normalizedUPC(value).empty();
    }
    if (normalizedType == "ISBN") return !LLMResponseParsingCoordinator::normalizedISBN(value).empty();
    return false;
}

// ---------------------------------------------------------------------------
// Field values

namespace {

/// What the judging of one draft's fields shares; the result fills in as each
/// field is kept, adjusted or removed.
struct IntegrityFieldSanitization {
    IntegrityKeySet protectedKeys;
    std::set<std::string> evidenceTokens;
    std::string trustedEPID;
    /// The trusted EPID is stored once, for the first field that names it.
    bool epidAvailable = false;
    bool isPartsItem = false;
    std::map<std::string, const EbayCategoryAspectMetadata*, std::less<>> metadataByKey;
    FieldResolution result;
    /// The names in the order they were first stored.
    std::vector<std::string> storedOrder;

    explicit IntegrityFieldSanitization(const FieldSanitizationRequest& request)
        : evidenceTokens(identityTokens(request.identityEvidence)),
          trustedEPID(text::trimmed(request.trustedEPID)),
          epidAvailable(!trustedEPID.empty()),
          isPartsItem(normalizedKey(request.productVariant) == "parts")
    {
        for (const std::string& name : request.protectedFieldNames) protectedKeys.insert(normalizedKey(name));
        for (const EbayCategoryAspectMetadata& metadata : request.fieldMetadata) {
            metadataByKey[normalizedKey(metadata.fieldName)] = &metadata;
        }
    }

    const EbayCategoryAspectMetadata* metadataFor(std::string_view key) const
    {
        const auto found = metadataByKey.find(key);
        return found == metadataByKey.end() ? nullptr : found->second;
    }
    void store(const std::string& name, std::string value)
    {
        if (!result.fieldValuesByName.contains(name)) storedOrder.push_back(name);
        result.fieldValuesByName[name] = std::move(value);
    }
    void adjust(const std::string& name) { result.adjustedFieldNames.push_back(name); }
    void remove(const std::string& name) { result.removedFieldNames.push_back(name); }
};

bool isRequiredIntegrityAspect(const EbayCategoryAspectMetadata* metadata)
{
    return metadata != nullptr && metadata->aspectRequired;
}

/// The value once its free-text faults are mended (an apparel size in its
/// usual form, placeholder pieces cut), or none when the field goes: a
/// negative the evidence would have to back, only placeholders, no letter or
/// digit, or a leaked file name or address.
std::optional<std::string> mendedIntegrityFieldValue(IntegrityFieldSanitization& run, const std::string& name,
                                                     const std::string& key, std::string value,
                                                     const EbayCategoryAspectMetadata* metadata)
{
    if (key == "size") {
        if (auto size = normalizedApparelSize(value, metadata, run.metadataFor("sizetype")); size && *size != value) {
            run.adjust(name);
            value = std::move(*size);
        }
    }
    if (evidenceDependentNegativeFieldKeys().contains(key) && isNegativeFieldValue(value) &&
        !isRequiredIntegrityAspect(metadata)) {
        return std::nullopt;
    }
    if (placeholderSensitiveFieldKeys().contains(key) && !isRequiredIntegrityAspect(metadata)) {
        std::string cleaned = withoutPlaceholderPieces(value, key);
        if (cleaned.empty()) return std::nullopt;
        if (cleaned != value) {
            run.adjust(name);
            value = std::move(cleaned);
        }
    }
    if (!containsAlphanumericContent(value) || containsFileNameLeak(value) || containsProtocolLeak(value)) {
        return std::nullopt;
    }
    return value;
}

/// A value of a kind its field never holds: a quantity that is no number, a
/// dimension without a digit, a packaging of "weight", a gender too long.
bool isImplausibleIntegrityFieldValue(const std::string& key, const std::string& value)
{
    return (key == "unitquantity" && !locale::parseCNumber(value)) ||
           (dimensionFieldKeys().contains(key) && !containsDecimalDigit(value)) ||
           (key == "packaging" && normalizedKey(value) == "weight") ||
           (key == "gender" && text::graphemeCount(value) > longestPlausibleGender);
}

/// A closed list's value stored with every piece as the list spells it. A
/// value with a piece the list does not hold is kept as it stands, for
/// readiness to name, never dropped and never read by its letters and digits
/// alone ("1.0" is not 10, "+1.50" is not 1.50).
void storeClosedListFieldValue(IntegrityFieldSanitization& run, const std::string& name, const std::string& value,
                               const EbayCategoryAspectMetadata& metadata)
{
    const std::vector<std::string>& allowed = metadata.allowedValues;
    const SellerSpelledEntries entries{.count = allowed.size(),
                                       .text = [&allowed](std::size_t i) -> std::string_view { return allowed[i]; }};
    const std::vector<std::string> pieces = EbayItemSpecificConstraintPolicy::separatedRawValues(value, metadata);
    std::vector<std::string> replacements;
    for (const std::string& piece : pieces) {
        const auto found = sellerSpelledEntryIndex(piece, entries);
        if (!found) break;
        replacements.push_back(allowed[*found]);
    }
    if (pieces.empty()) {
        run.remove(name);
        return;
    }
    if (replacements.size() != pieces.size()) {
        run.store(name, value);
        return;
    }
    std::string joined = text::join(replacements, "; ");
    if (joined != value) run.adjust(name);
    run.store(name, std::move(joined));
}

/// One field kept, adjusted or removed; a protected field is kept as it is.
void sanitizeIntegrityField(IntegrityFieldSanitization& run, const std::string& name, const std::string& rawValue)
{
    const std::string key = normalizedKey(name);
    std::string value = text::trimmed(rawValue);
    const EbayCategoryAspectMetadata* metadata = run.metadataFor(key);
    if (key.empty() || value.empty()) return run.remove(name);
    if (run.protectedKeys.contains(key)) return run.store(name, std::move(value));
    std::optional<std::string> mended = mendedIntegrityFieldValue(run, name, key, std::move(value), metadata);
    if (!mended) return run.remove(name);
    value = std::move(*mended);
    if (key == "epid") {
        // Only the EPID the catalog confirmed, and only once.
        if (!run.epidAvailable || !text::equalsCaseInsensitive(value, run.trustedEPID)) return run.remove(name);
        run.store(name, run.trustedEPID);
        run.epidAvailable = false;
        return;
    }
    if (auto digits = identifierDigits(key, value)) {
        if (digits->empty()) return run.remove(name);
        if (*digits != value) run.adjust(name);
        return run.store(name, std::move(*digits));
    }
    if (isImplausibleIntegrityFieldValue(key, value)) return run.remove(name);
    if (isClosedList(metadata)) return storeClosedListFieldValue(run, name, value, *metadata);
    if (containsStructurallyInvalidValue(value, key)) return run.remove(name);
    if (run.isPartsItem && unsupportedPartFieldKeys().contains(key) &&
        !sharesAny(identityTokens(value), run.evidenceTokens)) {
        return run.remove(name);
    }
    run.store(name, std::move(value));
}

/// A required size type follows from a regular or tall size.
void inferRequiredSizeType(IntegrityFieldSanitization& run)
{
    FieldResolution& result = run.result;
    const EbayCategoryAspectMetadata* sizeTypeMetadata = run.metadataFor("sizetype");
    const bool hasSizeType = std::any_of(result.fieldValuesByName.begin(), result.fieldValuesByName.end(),
                                         [](const auto& entry) { return normalizedKey(entry.first) == "sizetype"; });
    if (run.protectedKeys.contains("sizetype") || hasSizeType || !isRequiredIntegrityAspect(sizeTypeMetadata)) return;
    // Several fields may normalise to "size": the first in processing order decides.
    const auto size = std::find_if(run.storedOrder.begin(), run.storedOrder.end(),
                                   [](const std::string& name) { return normalizedKey(name) == "size"; });
    if (size == run.storedOrder.end()) return;
    if (auto type = inferredApparelSizeType(result.fieldValuesByName.at(*size), sizeTypeMetadata->allowedValues)) {
        result.fieldValuesByName[sizeTypeMetadata->fieldName] = std::move(*type);
        result.adjustedFieldNames.push_back(sizeTypeMetadata->fieldName);
    }
}

} // namespace

FieldResolution sanitizedFields(const FieldSanitizationRequest& request)
{
    IntegrityFieldSanitization run(request);
    std::vector<std::pair<std::string, std::string>> entries(request.fieldValuesByName.begin(),
                                                             request.fieldValuesByName.end());
    text::sortLocalizedCaseInsensitive(entries, [](const auto& entry) { return entry.first; });
    for (const auto& [name, rawValue] : entries) sanitizeIntegrityField(run, name, rawValue);
    inferRequiredSizeType(run);
    return std::move(run.result);
}

} // namespace quendral::EbayDraftIntegrityCoordinator
