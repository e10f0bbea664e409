#pragma once
// One item's tokens and estimated AI cost within a run usage report, and the
// reasons a Draft Builder price falls back to the model's own estimate.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// Input tokens billed at the standard rate: Anthropic counts cache reads
/// apart already; the others include them in their input count.
std::int64_t standardInputTokens(LLMProvider provider, std::int64_t billableInputTokens,
                                 std::int64_t cacheReadInputTokens);

/// Identity in lists: `itemID`. Counts are summed over all calls and stages of
/// the item; the two cache counts are never negative.
struct RunUsageItemSummary {
    Uuid runID;
    Uuid itemID;
    int itemNumber = 1;
    std::string itemName;
    int attachedImageCount = 0;
    RowRunStatus status = RowRunStatus::success;
    Date startedAt{};
    Date endedAt{};
    std::int64_t billableInputTokens = 0;
    std::int64_t cacheWriteInputTokens = 0;
    std::int64_t cacheReadInputTokens = 0;
    std::int64_t billableOutputTokens = 0;
    std::optional<Decimal> estimatedCost;
    std::optional<std::string> pricingVersion;

    RunUsageItemSummary() = default;
    /// A negative cache-write or cache-read count is stored as 0; the other
    /// counts are stored as given.
    RunUsageItemSummary(Uuid runID, Uuid itemID, int itemNumber, std::string itemName, int attachedImageCount,
                        RowRunStatus status, Date startedAt, Date endedAt, std::int64_t billableInputTokens,
                        std::int64_t billableOutputTokens, std::optional<Decimal> estimatedCost = std::nullopt,
                        std::optional<std::string> pricingVersion = std::nullopt,
                        std::int64_t cacheWriteInputTokens = 0, std::int64_t cacheReadInputTokens = 0);

    const Uuid& id() const { return itemID; }

    /// The whole prompt as reported: `billableInputTokens`.
    std::int64_t promptInputTokens() const { return billableInputTokens; }
    /// Cache writes plus cache reads.
    std::int64_t cachedInputTokens() const { return cacheWriteInputTokens + cacheReadInputTokens; }
    /// Input not read from a cache: Anthropic reports it apart already; the
    /// others include cache reads in their input count.
    std::int64_t standardInputTokens(LLMProvider provider) const;

    friend bool operator==(const RunUsageItemSummary&, const RunUsageItemSummary&) = default;
};

/// "run-usage-reports.json" layout: dates as seconds since 2001-01-01 (JSON
/// numbers), the cost as a JSON number, absent optionals left out. Missing
/// cache counts (older records) and negative ones read as 0.
void to_json(nlohmann::json& json, const RunUsageItemSummary& value);
void from_json(const nlohmann::json& json, RunUsageItemSummary& value);

/// A report's items, packed: a seller's ten thousand reports of a few dozen
/// items each are hundreds of thousands of items, held for the reports
/// listed whose items are read only when one is opened, matched against rows
/// or written. Each item takes a few dozen bytes instead of a couple of
/// hundred; it is unpacked whole as it is read. Walking the items unpacks
/// each in turn; `unpacked` gives them all at once, for reading many by place.
class RunUsageItemSummaries {
public:
    /// Walks the items in order, unpacking each as it comes; what it gives
    /// stands until it moves on.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = RunUsageItemSummary;
        using difference_type = std::ptrdiff_t;
        using pointer = const RunUsageItemSummary*;
        using reference = const RunUsageItemSummary&;

        const_iterator() = default;
        reference operator*() const { return item_; }
        pointer operator->() const { return &item_; }
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.left_ == b.left_; }

    private:
        friend class RunUsageItemSummaries;
        const_iterator(const std::string* bytes, std::size_t count);
        void unpackNext();

        const std::string* bytes_ = nullptr;
        std::size_t position_ = 0;
        std::size_t left_ = 0;
        RunUsageItemSummary item_;
    };
    using value_type = RunUsageItemSummary;
    using iterator = const_iterator;
    using size_type = std::size_t;

    RunUsageItemSummaries() = default;
    RunUsageItemSummaries(const std::vector<RunUsageItemSummary>& items); // NOLINT: implicit, as the list it packs
    RunUsageItemSummaries(std::initializer_list<RunUsageItemSummary> items);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const_iterator begin() const { return {&bytes_, count_}; }
    const_iterator end() const { return {}; }
    /// The item at `index`, unpacked after the ones before it.
    const RunUsageItemSummary operator[](std::size_t index) const;
    /// The same; throws std::out_of_range past the last item.
    const RunUsageItemSummary at(std::size_t index) const;
    std::vector<RunUsageItemSummary> unpacked() const;

    void push_back(const RunUsageItemSummary& item);
    template <class... Arguments>
    void emplace_back(Arguments&&... arguments)
    {
        push_back(RunUsageItemSummary(std::forward<Arguments>(arguments)...));
    }

    /// Item by item, as the unpacked lists compare.
    friend bool operator==(const RunUsageItemSummaries& a, const RunUsageItemSummaries& b);

private:
    std::string bytes_;
    std::size_t count_ = 0;
};

/// A JSON array of items, as a list of them is written and read.
void to_json(nlohmann::json& json, const RunUsageItemSummaries& value);
void from_json(const nlohmann::json& json, RunUsageItemSummaries& value);

/// Why a Draft Builder item's list price fell back to the model's estimate,
/// which includes shipping. Written into decision traces as its stored text.
enum class RunPricingFallbackReason { noPricedEbayComps, insufficientPricedEbayComps, marketLookupUnavailable };

inline constexpr auto runPricingFallbackReasonTable = makeEnumTable<RunPricingFallbackReason>(
    EnumCase<RunPricingFallbackReason>{RunPricingFallbackReason::noPricedEbayComps,
                                       "llm_shipping_included_estimate_no_priced_comps"},
    EnumCase<RunPricingFallbackReason>{RunPricingFallbackReason::insufficientPricedEbayComps,
                                       "llm_shipping_included_estimate_insufficient_priced_comps"},
    EnumCase<RunPricingFallbackReason>{RunPricingFallbackReason::marketLookupUnavailable,
                                       "llm_shipping_included_estimate_market_lookup_unavailable"});

constexpr std::string_view rawValue(RunPricingFallbackReason reason)
{
    return runPricingFallbackReasonTable.raw(reason);
}
/// Exact, case-sensitive match of the stored text.
constexpr std::optional<RunPricingFallbackReason> runPricingFallbackReasonFromRawValue(std::string_view raw)
{
    return runPricingFallbackReasonTable.fromRaw(raw);
}

} // namespace quendral
