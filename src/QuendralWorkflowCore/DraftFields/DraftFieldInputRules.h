#pragma once
// What the draft editor's fields let through as the seller types: amounts and
// measurements, whole numbers, the length limits of the title and SKU fields,
// and the yes/no reading of a stored selection. Every amount goes through the
// one reader of seller-typed amounts first, so "12,50" is twelve fifty here as
// in readiness and the upload. Pure.

#include <string>
#include <string_view>

namespace quendral {

struct ListingEditorSnapshot;

namespace DraftFieldInputRules {

/// Digits (any character with a whole-number value, kept as typed), one
/// point and at most `maxFractionDigits` digits after it; a point typed first
/// gets a "0" before it; signs, letters and blanks go. The text is read as a
/// seller's amount first ("12,50" gives "12.50", "1,234.567" gives "1234.56"
/// with 2 digits). A negative maximum keeps the digits alone.
std::string sanitizedMeasurementInput(std::string_view text, int maxFractionDigits);

/// The characters with a whole-number value, in order.
std::string sanitizedWholeNumberInput(std::string_view text);

/// A money amount: as sanitizedMeasurementInput with two fraction digits
/// ("$1,234.567" gives "1234.56", "0012.5" stays, "12,50" gives "12.50").
std::string sanitizedDraftMoneyFieldInput(std::string_view text);

/// What an amount field shows while the seller types in it: digits, points
/// and commas as typed, everything else dropped, so "12," stays on screen
/// until its decimals come.
std::string typedAmountKeystrokeText(std::string_view text);

/// "true", "yes", "on" or "1", trimmed, in any case.
bool normalizedDraftBooleanSelectionValue(std::string_view text);

/// The yes/no binding's reading of a stored value: its field key is "true",
/// "yes", "on", "enabled" or "1" ("Yes!" counts).
bool isAffirmativeDraftFieldValue(std::string_view value);

/// The trimmed value under the exact name, else the first non-blank trimmed
/// value under a name with the same key; "" otherwise.
std::string draftStoredAspectFieldValue(const ListingEditorSnapshot& snapshot, std::string_view fieldName);

} // namespace DraftFieldInputRules
} // namespace quendral
