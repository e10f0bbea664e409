#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialFailureMessageCoordinator.h"

#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral::EbayCredentialFailureMessageCoordinator {

std::string draftBuilderValidationMessage(const std::exception& error, EbayEnvironment environment)
{
    std::string sentence = ServiceFailureWording::sellerSentence(ServiceFailureWording::ebay(environment), error);
    if (ServiceFailureWording::failureKind(error) == ServiceFailureWording::FailureKind::credentialsRefused) {
        sentence += " Fix the credentials in Profile before building drafts.";
    }
    return sentence;
}

std::string profileTestMessage(const std::exception& error, EbayEnvironment environment)
{
    return ServiceFailureWording::sellerSentence(ServiceFailureWording::ebay(environment), error);
}

} // namespace quendral::EbayCredentialFailureMessageCoordinator
