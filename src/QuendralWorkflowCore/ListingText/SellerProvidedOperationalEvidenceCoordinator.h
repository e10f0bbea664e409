#pragma once
// Claims that photos cannot back (tested, working, powers on, plays, holds
// air, storage or display history) may stand in a listing only when the
// seller's own notes make a claim of the same kind. Finds such claims, sorts
// them by kind, and removes the unbacked ones from item specifics, short
// listing texts and longer explanations. Pure.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::SellerProvidedOperationalEvidenceCoordinator {

enum class ClaimKind { testing, operation, power, playback, airRetention, usageHistory };

struct FieldValueResolution {
    /// The item specifics that remain, under their input names.
    std::map<std::string, std::string> fieldValuesByName{};
    /// Sorted ascending, locale-aware and case-insensitive.
    std::vector<std::string> removedFieldNames{};

    friend bool operator==(const FieldValueResolution&, const FieldValueResolution&) = default;
};

/// The claim kinds a text makes, found in its comparable form.
std::set<ClaimKind> operationalClaimKinds(std::string_view text);
/// True when the text makes a claim of a kind the notes do not make.
bool containsUnauthorizedClaim(std::string_view text, std::string_view userNotes);
/// Whether a field whose value carries a claim is removed: always for a field
/// whose key names condition, description, feature, function, operation,
/// power, status or test; otherwise only for a short value (up to 8 words).
bool isOperationalClaimField(std::string_view normalizedKey, std::string_view value);
/// Removes the specifics whose unbacked claims make them operational claim
/// fields; protected (seller-set) fields pass untouched.
FieldValueResolution sanitizedFieldValues(const std::map<std::string, std::string>& fieldValues,
                                          std::string_view userNotes,
                                          const std::vector<std::string>& protectedFieldNames);
/// A title or search term: trimmed when the notes back every claim; otherwise
/// every claim wording is cut out, also the backed kinds.
std::string sanitizedCompactListingText(std::string_view text, std::string_view userNotes);
/// An explanation with every sentence dropped whose claims the notes do not
/// back; line breaks become single spaces.
std::string sanitizedExplanation(std::string_view text, std::string_view userNotes);

} // namespace quendral::SellerProvidedOperationalEvidenceCoordinator
