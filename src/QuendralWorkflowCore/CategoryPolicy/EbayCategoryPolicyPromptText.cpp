// The policy block of the AI prompts.

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"

namespace quendral::EbayCategoryPolicyCoordinator {

namespace {

constexpr std::string_view policyProjectionRulesText =
    "\n\nProjection rules:\n"
    "- Use the marketplace's regional English spelling and measurement conventions, except when an exact eBay "
    "taxonomy value or visible product wording must be preserved.\n"
    "- Title, catalog query, market-search query, item specifics, and description must describe the same product "
    "variant.\n"
    "- Market search must retain identity fields and every value-changing variant field.\n"
    "- Do not put unsupported, inferred, or merely similar catalog facts into any output.";

std::string policyPromptFieldList(const std::vector<std::string>& names)
{
    return names.empty() ? std::string("(use live taxonomy priority)") : text::join(names, ", ");
}

std::string policyPromptValueOrUnknown(const std::string& value)
{
    return value.empty() ? std::string("(unknown)") : value;
}

} // namespace

std::string promptMarkdown(const EbayResolvedCategoryPolicy& policy, const EbayCategoryPolicyLibraryBundle& library)
{
    const EbayMarketplace marketplace = EbayMarketplace::resolve(policy.marketplaceID);

    std::string rules;
    if (policy.instructions.empty()) {
        rules = "- Follow the supplied eBay taxonomy.";
    } else {
        std::vector<std::string> lines;
        for (const auto& instruction : policy.instructions) lines.push_back("- " + instruction);
        rules = text::join(lines, "\n");
    }

    std::string guidance;
    try {
        guidance = EbayCategoryPolicyLibrary::guidanceMarkdown(library, policy.templateIDs);
    } catch (const std::exception&) {
        // Playbooks are an aid: without them the block still carries the rules.
        guidance.clear();
    }
    const std::string playbooks = guidance.empty() ? std::string() : "\nDetailed category playbooks:\n" + guidance;

    std::string block = "## Generated eBay Category Policy\n- Marketplace: ";
    block += marketplace.displayLabel();
    block += "\n- Locale: " + marketplace.localeIdentifier;
    block += "\n- Currency: " + marketplace.currencyCode;
    block += "\n- Category: " + policyPromptValueOrUnknown(policy.categoryPath);
    block += "\n- Category ID: " + policyPromptValueOrUnknown(policy.categoryID);
    block += "\n- Product archetype: " + std::string(rawValue(policy.archetype));
    block += "\n- Condition strategy: " + std::string(rawValue(policy.conditionStrategy));
    block += "\n- Title field priority: " + policyPromptFieldList(policy.titleFieldNames);
    block += "\n- Search identity fields: " + policyPromptFieldList(policy.searchIdentityFieldNames);
    block += "\n- Search variant fields: " + policyPromptFieldList(policy.searchVariantFieldNames);
    block += "\n- Description evidence fields: " + policyPromptFieldList(policy.descriptionFieldNames);
    block += "\n\nCategory rules:\n" + rules;
    block += "\n";
    block += playbooks;
    block += policyProjectionRulesText;
    return block;
}

} // namespace quendral::EbayCategoryPolicyCoordinator
