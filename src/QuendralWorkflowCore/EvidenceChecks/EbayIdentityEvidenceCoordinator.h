#pragma once
// Removes identity claims (brand, model, character, the products a part fits)
// that nothing backs, calibrates a part's identification confidence, and
// rewrites the title and description of a part whose exact identity is not
// corroborated so that they name nothing unverified. Pure.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::EbayIdentityEvidenceCoordinator {

struct Result {
    /// The item specifics that remain, under their input names.
    std::map<std::string, std::string> fieldValuesByName{};
    /// Sorted ascending, locale-aware and case-insensitive.
    std::vector<std::string> removedFieldNames{};
    /// The distinct values (at least three characters) of the removed specifics.
    std::vector<std::string> removedFieldValues{};
    /// The identity was not supported, so the identity specifics went (also
    /// when there were none).
    bool reviewRequired = false;
    /// A part was kept at medium confidence.
    bool reviewRecommended = false;
    /// A part lost at least one compatibility specific.
    bool compatibilityGuardApplied = false;

    friend bool operator==(const Result&, const Result&) = default;
};

struct FieldValuesRequest {
    std::map<std::string, std::string> fieldValues{};
    /// The identification confidence the model stated ("high", "medium", ...).
    std::string modelConfidence{};
    /// The product identifier read from the photos ("UPC", "GTIN", "ISBN").
    std::string detectedIdentifierType{};
    std::string detectedIdentifierValue{};
    std::string productVariant = "unknown";
    /// Fields this guard never removes.
    std::vector<std::string> protectedFieldNames{};
};

/// Keeps identity specifics only when the identity is supported: a high
/// confidence always, a medium one for a part, a checksum-valid identifier for
/// an item that is not a part. A part never keeps compatibility specifics.
Result sanitizedFieldValues(const FieldValuesRequest& request);

/// What, besides the model, could vouch for a part's exact identity.
struct PartIdentityEvidence {
    std::string productVariant{};
    std::string detectedIdentifierType{};
    std::string detectedIdentifierValue{};
    /// The caller's own finding that another source confirms the identity.
    bool hasExternalIdentityCorroboration = false;
    /// The field values the seller supplied.
    std::map<std::string, std::string> sellerProvidedFieldValuesByName{};
};

/// True when the row is a part whose exact identity nothing corroborates: no
/// checksum-valid identifier, no outside confirmation, no seller-given
/// identity field beyond brand or manufacturer.
bool isUncorroboratedPartIdentity(const PartIdentityEvidence& evidence);

/// The confidence trimmed; "Medium" in place of "high" (any letter case) for an
/// uncorroborated part.
std::string calibratedPartIdentityConfidence(std::string_view modelConfidence, const PartIdentityEvidence& evidence);

// ---------------------------------------------------------------------------
// Text of a part whose identity is not corroborated

/// Cuts every clause that says what the item fits or is compatible with.
std::string removingUnsupportedCompatibilityClaims(std::string_view text);

/// Deletes each value (three characters or more) wherever no letter or digit
/// touches it, in any letter case, and repairs the phrases left dangling.
std::string redactingUnverifiedValues(std::string_view text, const std::vector<std::string>& values);

/// A generic part name from fixed words ("Loose Robot Head Replacement Part")
/// and at most two colour words; never an unverified value.
std::string genericizedPartIdentity(std::string_view text, const std::vector<std::string>& unverifiedValues = {});

/// The sentences that name nothing unverified, redacted, led by "Loose
/// replacement part." unless one already says so.
std::string genericizedPartDescription(std::string_view description, const std::vector<std::string>& unverifiedValues);

} // namespace quendral::EbayIdentityEvidenceCoordinator
