#include "QuendralWorkflowCore/RunLifecycle/RunSessionBootstrapCoordinator.h"

#include <map>
#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral::RunSessionBootstrapCoordinator {

namespace {

// The map's entries as "name=value" pairs; nothing is trimmed or escaped, so a
// value holding ", " or "=" reads ambiguously, as the log always has.
std::string runHeaderPairList(const std::map<std::string, std::string>& values)
{
    std::vector<std::pair<std::string, std::string>> entries(values.begin(), values.end());
    text::sortLocalizedCaseInsensitive(entries, [](const auto& entry) { return entry.first; });
    std::vector<std::string> pairs;
    pairs.reserve(entries.size());
    for (const auto& [name, value] : entries) pairs.push_back(name + "=" + value);
    return text::join(pairs, ", ");
}

} // namespace

Response prepare(const Request& request, const LogDateFormatter& formatLogDate, const RunLogSanitizer& sanitizeMessage)
{
    const RunSessionConfiguration& config = request.runConfiguration;
    const bool isFastIDPreset = request.presetDefinition.id == RunPresetID::fastItemIdentification;
    std::vector<std::string> lines;
    lines.reserve(17);

    lines.push_back("=== " + request.presetDefinition.workflowName + " Started ===");
    lines.push_back("Started At: " + formatLogDate(request.runStartedAt));
    lines.push_back("Groups In Queue: " + std::to_string(request.rowCount));
    lines.push_back("Selected LLM Provider: " + request.llmConfiguration.providerDisplayName);
    lines.push_back("Selected Model: " + request.llmConfiguration.apiModelName);
    lines.push_back("Selected Identification Profile ID: " + config.runContextID);
    lines.push_back(std::string("Identification Preset: ") + (config.presetID == RunPresetID::fastItemIdentification
                                                                  ? "fast-item-identification"
                                                                  : "general-item-identification"));
    lines.push_back("Log Detail Level: " + std::string(displayName(request.logDetailLevel)));
    lines.push_back("Additional Identification Instructions: " +
                    (config.additionalInstructions.empty() ? std::string("(none)")
                                                           : sanitizeMessage(config.additionalInstructions)));
    lines.push_back("Photos Per Group Mode: " + std::string(displayName(config.photosPerRowOption)));
    lines.push_back("AI Photo Selection: All submitted photos");
    if (isFastIDPreset) {
        lines.push_back("Fast ID Mode: " + std::string(displayName(config.fastIdentificationMode)));
    } else {
        lines.push_back("Listing Description Detail: " +
                        std::string(displayName(config.listingDescriptionDetailLevel)));
    }
    const std::string categoryPath = text::trimmed(config.preferredCategoryPath);
    lines.push_back("Identification eBay Category: " + (categoryPath.empty() ? std::string("(none)") : categoryPath));
    lines.push_back("Identification Field Values: " +
                    (config.knownFieldValuesByFieldName.empty()
                         ? std::string("(none)")
                         : sanitizeMessage(runHeaderPairList(config.knownFieldValuesByFieldName))));
    lines.push_back("Identification Draft Defaults: " +
                    (config.defaultDraftFieldValuesByFieldName.empty()
                         ? std::string("(none)")
                         : sanitizeMessage(runHeaderPairList(config.defaultDraftFieldValuesByFieldName))));
    const EbayBrowseSearchConfiguration& browse = config.browseSearchConfiguration;
    lines.push_back("eBay Browse Filters: " + (browse.additionalFilters.empty()
                                                   ? std::string("(none)")
                                                   : text::join(browse.additionalFilters, ", ")));
    if (!browse.categoryIDs.empty())
        lines.push_back("eBay Browse Category IDs: " + text::join(browse.categoryIDs, ", "));

    return {request.runConfiguration, std::move(lines)};
}

namespace {

constexpr std::string_view runLogDatePattern = "yyyy-MM-dd HH:mm:ss ZZZZ";

} // namespace

std::string formatLogDate(Date date) { return date::format(date, runLogDatePattern, "en_US_POSIX"); }

date::PatternFormatter makeLogDateFormatter() { return date::PatternFormatter(runLogDatePattern, "en_US_POSIX"); }

} // namespace quendral::RunSessionBootstrapCoordinator
