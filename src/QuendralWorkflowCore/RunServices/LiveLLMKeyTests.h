#pragma once
// The four providers' key tests over the real clients, as the key validation
// takes them: OpenAI and Google list their models, Anthropic checks that the
// two Claude models the runs use are on the list, and Moonshot answers one
// minimal chat completion with "kimi-k3". Each test goes to its provider's
// address; the key is handed over as typed (the clients trim it and refuse a
// blank one). The store's key tests and the run preparation share it.

#include "QuendralWorkflowCore/ProviderClients/LLMAPIKeyValidationCoordinator.h"
#include "QuendralWorkflowCore/RunServices/LiveRunVisionModel.h"

namespace quendral::LiveLLMKeyTests {

/// The tests over `services`' addresses, client and cancellation; the wait
/// between attempts is `services.sleep`, or a real one that ends on cancellation.
LLMAPIKeyValidationCoordinator::Dependencies validationDependencies(const LiveRunVisionModel::Services& services);

} // namespace quendral::LiveLLMKeyTests
