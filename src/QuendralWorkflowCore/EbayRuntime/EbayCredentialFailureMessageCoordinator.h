#pragma once
// Words a failed credential test so that the seller can tell a rejected key
// from a network fault: the one rule of what a failed request is told as,
// with eBay (or its Sandbox) as the service.

#include <exception>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"

namespace quendral::EbayCredentialFailureMessageCoordinator {

/// Shown when the key validation before a Draft Builder run fails.
std::string draftBuilderValidationMessage(const std::exception& error, EbayEnvironment environment);
/// Shown in the profile sheet after a failed credential test.
std::string profileTestMessage(const std::exception& error, EbayEnvironment environment);

} // namespace quendral::EbayCredentialFailureMessageCoordinator
