#pragma once
// A measurement the vision model read off the photos is believed only at high
// or medium confidence, with a number and a unit and without hedging. It then
// becomes one "Measures ..." sentence that the description must contain, and
// measurement specifics or description sentences it does not back can be
// removed. Pure.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::ListingMeasurementEvidenceCoordinator {

struct FieldSanitizationResult {
    /// The item specifics that remain, under their input names.
    std::map<std::string, std::string> fieldValuesByName{};
    /// Sorted ascending, locale-aware and case-insensitive.
    std::vector<std::string> removedFieldNames{};

    friend bool operator==(const FieldSanitizationResult&, const FieldSanitizationResult&) = default;
};

/// "Measures 10 x 8 in." from "10 x 8 in" at "High"; none at low confidence,
/// without a unit, with a hedge word, or beyond 240 characters.
std::optional<std::string> validatedMeasurementSentence(std::string_view measurement, std::string_view confidence);

struct FieldSanitizationRequest {
    std::map<std::string, std::string> fieldValues{};
    /// What validatedMeasurementSentence gave.
    std::optional<std::string> validatedMeasurement{};
    /// The seller's own fields; they always stay.
    std::vector<std::string> protectedFieldNames{};
    /// Without a validated measurement, remove every measurement field.
    bool rejectUnvalidatedMeasurements = false;
};

/// Keeps a measurement field only when its value and the validated sentence
/// agree (one's comparable text holds the other's).
FieldSanitizationResult sanitizedFieldValues(const FieldSanitizationRequest& request);

struct DescriptionSanitizationRequest {
    std::string description{};
    std::optional<std::string> measurementSentence{};
    /// The seller's own text; a number with a unit in it counts as evidence.
    std::string sellerEvidenceText{};
    bool rejectUnvalidatedMeasurements = false;
};

/// Without a measurement sentence or seller measurement, and when asked to,
/// removes measurement statements and sentences with a number and unit; then
/// makes sure the description holds the sentence.
std::string sanitizedDescription(const DescriptionSanitizationRequest& request);

/// The description with the sentence added before the closing line unless its
/// words already stand in it in order.
std::string ensuringMeasurement(std::string_view description, const std::optional<std::string>& measurementSentence);

} // namespace quendral::ListingMeasurementEvidenceCoordinator
