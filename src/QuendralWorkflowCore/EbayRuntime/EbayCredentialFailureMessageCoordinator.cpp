#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialFailureMessageCoordinator.h"

#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral::EbayCredentialFailureMessageCoordinator {

std::string draftBuilderValidationMessage(const std::exception& error, EbayEnvironment environment)
{
    return ServiceFailureWording::sellerSentence(ServiceFailureWording::ebay(environment), error);
}

std::string profileTestMessage(const std::exception& error, EbayEnvironment environment)
{
    return ServiceFailureWording::sellerSentence(ServiceFailureWording::ebay(environment), error);
}

} // namespace quendral::EbayCredentialFailureMessageCoordinator
