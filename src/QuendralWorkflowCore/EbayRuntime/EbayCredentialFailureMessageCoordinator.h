#pragma once
// Words a failed credential test so that the seller can tell a rejected key
// from a network fault.

#include <exception>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"

namespace quendral::EbayCredentialFailureMessageCoordinator {

/// Shown when the key validation before a Draft Builder run fails.
std::string draftBuilderValidationMessage(const std::exception& error, EbayEnvironment environment);
/// Shown in the profile sheet after a failed credential test.
std::string profileTestMessage(const std::exception& error, EbayEnvironment environment);

/// A host that could not be resolved: the HTTP client's cannot-find-host and
/// DNS failures, or any error whose wording says so.
bool isHostResolutionFailure(const std::exception& error);
/// The host of the environment's REST base, or the whole base when it has none.
std::string apiHost(EbayEnvironment environment);

} // namespace quendral::EbayCredentialFailureMessageCoordinator
