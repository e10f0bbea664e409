#pragma once
// Media categories carry a grading specific (disc, CD, record grading) beside
// the listing condition; once the final condition is settled, a grading value
// that claims a different grade is brought into line with it. Also gives the
// one form of a confidence word. Pure.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

namespace quendral::ListingConditionConsistencyCoordinator {

/// "High", "Medium" or "Low": the level the answer names (modelConfidence);
/// an answer that names none, the empty text included, is "Low".
std::string normalizedConfidence(std::string_view text);

/// The field values with every media grading field whose grade differs from
/// the final condition's set to that grade (the category's allowed value for
/// it when one fits). A final condition without a grade changes nothing.
std::map<std::string, std::string> reconcilingMediaGradingFields(
    const std::map<std::string, std::string>& fieldValues, std::string_view finalCondition,
    const std::vector<EbayCategoryAspectMetadata>& fieldMetadata);

} // namespace quendral::ListingConditionConsistencyCoordinator
