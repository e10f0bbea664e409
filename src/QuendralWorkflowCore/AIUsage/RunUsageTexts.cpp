/*
 * Formats the numbers, costs, dates and model names that the AI usage views show. The report
 * overloads only pick fields and hand them on.
 */
#include "QuendralWorkflowCore/AIUsage/RunUsageTexts.h"

#include <algorithm>

#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Locale.h"

namespace quendral {

std::string runUsageTokenText(std::int64_t tokens) { return locale::formatWholeNumber(tokens); }

std::string runUsageEstimatedCostText(const std::optional<Decimal>& estimatedCost, std::int64_t promptInputTokens,
                                      std::int64_t cacheWriteInputTokens, std::int64_t cacheReadInputTokens,
                                      std::int64_t outputTokens)
{
    // A missing cost counts as unknown only when tokens were used; with all four counts at 0 it
    // goes on as a zero amount.
    if (!estimatedCost &&
        (promptInputTokens != 0 || cacheWriteInputTokens != 0 || cacheReadInputTokens != 0 || outputTokens != 0)) {
        return "Not set";
    }
    // Rounding comes before the digits are counted, so the count never sees digits that are
    // dropped.
    const Decimal amount = estimatedCost.value_or(Decimal(0)).rounded(4);
    // The exact text has no trailing zeros, so its fraction shows the digits the amount needs.
    const std::string plain = amount.toString();
    // Counts the digits after the point, then keeps them within 2 to 4: 1.5 needs 1 and shows 2,
    // 0.125 shows 3, 0.12345 is rounded to 0.1234 and shows 4.
    const auto point = plain.find('.');
    const int needed = point == std::string::npos ? 0 : static_cast<int>(plain.size() - point - 1);
    const int digits = std::clamp(needed, 2, 4);
    std::string text = locale::formatCurrency(amount.toDouble(), "USD", {}, digits);
    // When the currency formatter gives no text, the plain amount stands in with the same number
    // of digits.
    return text.empty() ? amount.toString(digits) : text;
}

std::string runUsageEstimatedCostText(const RunUsageReport& report)
{
    return runUsageEstimatedCostText(report.estimatedCost, report.billableInputTokens, report.cacheWriteInputTokens,
                                     report.cacheReadInputTokens, report.billableOutputTokens);
}

std::string runUsageDateText(Date date) { return date::formatMediumDateShortTime(date, locale::currentLocale()); }

std::string runUsageProviderModelText(const RunUsageReport& report)
{
    return std::string(apiProviderName(report.provider)) + " \u2022 " + report.modelName;
}

std::string runUsagePlainCountText(long long value) { return std::to_string(value); }

} // namespace quendral
