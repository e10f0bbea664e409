#pragma once
// Which of the user's keys a run can use. Only the additional-key lookup lives
// here so far.

#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/SellerAccounts/UserProfileDomain.h"

namespace quendral::RunCredentialEvaluator {

/// The trimmed value of the first key whose name equals `name` ignoring case
/// (names compared as stored, untrimmed); empty when there is none. A matching
/// key with a blank value gives the empty text; later keys are not consulted.
std::string additionalAPIKeyValue(std::string_view name, const std::vector<UserAPIKey>& keys);

} // namespace quendral::RunCredentialEvaluator
