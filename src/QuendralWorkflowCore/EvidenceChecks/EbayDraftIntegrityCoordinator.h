#pragma once
// The structural checks a draft's item specifics pass before they are kept:
// whether a catalog product's fields describe the very item in the photos, and
// the last clean-up of every field value (placeholders, leaked file names and
// instructions, bad identifiers, values outside a closed list, impossible
// years). Pure; the caller logs what was removed or changed.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

namespace quendral::EbayDraftIntegrityCoordinator {

struct CatalogResolution {
    /// The whole catalog map when trusted, else empty: a rejected catalog never
    /// leaks part of its values.
    std::map<std::string, std::string> fieldValuesByName{};
    bool trusted = false;
    /// "empty", "missing_identity_anchor", "identity_anchor_mismatch",
    /// "conflicting_anchors:" and the unmatched names joined with "|",
    /// "parts_require_specific_identity_anchor" or "matched".
    std::string reason{};

    friend bool operator==(const CatalogResolution&, const CatalogResolution&) = default;
};

struct CatalogValidationRequest {
    /// The catalog product's aspects by field name.
    std::map<std::string, std::string> fieldValuesByName{};
    /// The row's own identity evidence text.
    std::string identityEvidence{};
    /// The row's product variant ("parts" for a part).
    std::string productVariant{};
    /// The row's detected identifier passed `hasChecksumValidatedIdentifier`.
    bool hasValidatedIdentifier = false;
};

/// Trusts the catalog fields only when every identity anchor among them (brand,
/// model, title, part number ...) is made of words the evidence contains.
CatalogResolution validatedCatalogFields(const CatalogValidationRequest& request);

/// Whether the detected identifier is a checksum-valid UPC, EAN, GTIN or ISBN.
/// The type is read the way identification answers are ("ean" and "barcode"
/// count as GTIN, anything naming "isbn" as ISBN); "EAN-13" is no known type.
bool hasChecksumValidatedIdentifier(std::string_view type, std::string_view value);

struct FieldResolution {
    /// The surviving values, under their unchanged names.
    std::map<std::string, std::string> fieldValuesByName{};
    /// Dropped names, in processing order (case-insensitive name order).
    std::vector<std::string> removedFieldNames{};
    /// Names whose value changed, in processing order; an inferred size type comes last.
    std::vector<std::string> adjustedFieldNames{};

    friend bool operator==(const FieldResolution&, const FieldResolution&) = default;
};

struct FieldSanitizationRequest {
    std::map<std::string, std::string> fieldValuesByName{};
    /// The EPID the catalog check confirmed, or empty.
    std::string trustedEPID{};
    std::string identityEvidence{};
    std::string productVariant{};
    /// Fields the seller supplied for the run: kept as given (trimmed).
    std::vector<std::string> protectedFieldNames{};
    /// The category's aspects.
    std::vector<EbayCategoryAspectMetadata> fieldMetadata{};
};

/// The last pass over a row's item specifics: removes what is structurally
/// wrong or unsupported, repairs what can be repaired, and fills a required
/// apparel size type that follows from the size.
FieldResolution sanitizedFields(const FieldSanitizationRequest& request);

} // namespace quendral::EbayDraftIntegrityCoordinator
