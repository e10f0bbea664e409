#include "QuendralDomain/RunSessions/RunUsageItemDomain.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/RunSessions/RunUsageTokenCounts.h"
#include "QuendralFoundation/Json.h"

namespace quendral {

RunUsageItemSummary::RunUsageItemSummary(Uuid runID, Uuid itemID, int itemNumber, std::string itemName,
                                         int attachedImageCount, RowRunStatus status, Date startedAt, Date endedAt,
                                         std::int64_t billableInputTokens, std::int64_t billableOutputTokens,
                                         std::optional<Decimal> estimatedCost,
                                         std::optional<std::string> pricingVersion, std::int64_t cacheWriteInputTokens,
                                         std::int64_t cacheReadInputTokens)
    : runID(runID),
      itemID(itemID),
      itemNumber(itemNumber),
      itemName(std::move(itemName)),
      attachedImageCount(attachedImageCount),
      status(status),
      startedAt(startedAt),
      endedAt(endedAt),
      billableInputTokens(billableInputTokens),
      cacheWriteInputTokens(nonNegativeTokenCount(cacheWriteInputTokens)),
      cacheReadInputTokens(nonNegativeTokenCount(cacheReadInputTokens)),
      billableOutputTokens(billableOutputTokens),
      estimatedCost(std::move(estimatedCost)),
      pricingVersion(std::move(pricingVersion))
{
}

std::int64_t standardInputTokens(LLMProvider provider, std::int64_t billableInputTokens,
                                 std::int64_t cacheReadInputTokens)
{
    if (provider == LLMProvider::anthropic) return billableInputTokens;
    return nonNegativeTokenCount(billableInputTokens - cacheReadInputTokens);
}

std::int64_t RunUsageItemSummary::standardInputTokens(LLMProvider provider) const
{
    return quendral::standardInputTokens(provider, billableInputTokens, cacheReadInputTokens);
}

void to_json(nlohmann::json& json, const RunUsageItemSummary& value)
{
    constexpr auto seconds = DateEncoding::referenceSeconds;
    JsonWriter writer;
    writer.set("runID", value.runID)
        .set("itemID", value.itemID)
        .set("itemNumber", value.itemNumber)
        .set("itemName", value.itemName)
        .set("attachedImageCount", value.attachedImageCount)
        .set("status", value.status)
        .setDate("startedAt", value.startedAt, seconds)
        .setDate("endedAt", value.endedAt, seconds)
        .setOptional("estimatedCost", value.estimatedCost)
        .setOptional("pricingVersion", value.pricingVersion);
    writeRunUsageTokenCounts(writer, value);
    json = writer.take();
}

void from_json(const nlohmann::json& json, RunUsageItemSummary& value)
{
    constexpr auto seconds = DateEncoding::referenceSeconds;
    JsonReader reader(json);
    value.runID = reader.required<Uuid>("runID");
    value.itemID = reader.required<Uuid>("itemID");
    value.itemNumber = reader.required<int>("itemNumber");
    value.itemName = reader.required<std::string>("itemName");
    value.attachedImageCount = reader.required<int>("attachedImageCount");
    value.status = reader.required<RowRunStatus>("status");
    value.startedAt = reader.requiredDate("startedAt", seconds);
    value.endedAt = reader.requiredDate("endedAt", seconds);
    readRunUsageTokenCounts(reader, value);
    value.estimatedCost = reader.optional<Decimal>("estimatedCost");
    value.pricingVersion = reader.optional<std::string>("pricingVersion");
}

} // namespace quendral

// --- Packed items -------------------------------------------------------------------------------------------

namespace quendral {

namespace {

// Each item, after the one before it (the first after a default item):
//   a byte of flags, the item id's 16 bytes, the run id's 16 unless it is the
//   one before's, then as zigzag varints the number, the photo count, the
//   start (from the one before's), the end (from the start) and the four
//   counts; the cost's object bytes when there is one, the pricing version
//   (length and bytes) unless it is the one before's, and the name.
enum PackedUsageItemFlag : unsigned char {
    packedUsageSameRun = 1,
    packedUsageFailed = 2,
    packedUsageHasCost = 4,
    packedUsageHasPricing = 8,
    packedUsageSamePricing = 16,
};

using PackedUsageCost = std::array<unsigned char, sizeof(Decimal)>;
static_assert(std::is_trivially_copyable_v<Decimal>);

void packUsageVarint(std::string& bytes, std::uint64_t value)
{
    while (value >= 0x80) {
        bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<char>(value));
}

void packUsageSigned(std::string& bytes, std::int64_t value)
{
    packUsageVarint(bytes, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void packUsageText(std::string& bytes, std::string_view text)
{
    packUsageVarint(bytes, text.size());
    bytes.append(text);
}

std::int64_t usageMicroseconds(Date date) { return date.time_since_epoch().count(); }

void packUsageItem(std::string& bytes, const RunUsageItemSummary& item, const RunUsageItemSummary& before)
{
    unsigned char flags = 0;
    if (item.runID == before.runID) flags |= packedUsageSameRun;
    if (item.status == RowRunStatus::failed) flags |= packedUsageFailed;
    if (item.estimatedCost) flags |= packedUsageHasCost;
    if (item.pricingVersion) flags |= packedUsageHasPricing;
    if (item.pricingVersion && item.pricingVersion == before.pricingVersion) flags |= packedUsageSamePricing;
    bytes.push_back(static_cast<char>(flags));
    bytes.append(reinterpret_cast<const char*>(item.itemID.bytes().data()), 16);
    if (!(flags & packedUsageSameRun)) bytes.append(reinterpret_cast<const char*>(item.runID.bytes().data()), 16);
    packUsageSigned(bytes, item.itemNumber);
    packUsageSigned(bytes, item.attachedImageCount);
    packUsageSigned(bytes, usageMicroseconds(item.startedAt) - usageMicroseconds(before.startedAt));
    packUsageSigned(bytes, usageMicroseconds(item.endedAt) - usageMicroseconds(item.startedAt));
    packUsageSigned(bytes, item.billableInputTokens);
    packUsageSigned(bytes, item.cacheWriteInputTokens);
    packUsageSigned(bytes, item.cacheReadInputTokens);
    packUsageSigned(bytes, item.billableOutputTokens);
    if (item.estimatedCost) {
        const auto cost = std::bit_cast<PackedUsageCost>(*item.estimatedCost);
        bytes.append(reinterpret_cast<const char*>(cost.data()), cost.size());
    }
    if ((flags & packedUsageHasPricing) && !(flags & packedUsageSamePricing))
        packUsageText(bytes, *item.pricingVersion);
    packUsageText(bytes, item.itemName);
}

/// Reads what packUsageItem wrote, from `position` on; the bytes are the
/// container's own, so they are whole.
class PackedUsageReader {
public:
    PackedUsageReader(const std::string& bytes, std::size_t& position) : bytes_(bytes), position_(position) {}

    unsigned char byte() { return static_cast<unsigned char>(bytes_[position_++]); }
    std::uint64_t varint()
    {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char next = byte();
            value |= static_cast<std::uint64_t>(next & 0x7F) << shift;
            if (!(next & 0x80)) return value;
        }
    }
    std::int64_t signedVarint()
    {
        const std::uint64_t value = varint();
        return static_cast<std::int64_t>((value >> 1) ^ (~(value & 1) + 1));
    }
    template <std::size_t N>
    std::array<unsigned char, N> raw()
    {
        std::array<unsigned char, N> out{};
        std::memcpy(out.data(), bytes_.data() + position_, N);
        position_ += N;
        return out;
    }
    std::string text()
    {
        const auto length = static_cast<std::size_t>(varint());
        std::string out = bytes_.substr(position_, length);
        position_ += length;
        return out;
    }

private:
    const std::string& bytes_;
    std::size_t& position_;
};

/// Unpacks the item at `position` over `item`, which holds the one before it.
void unpackUsageItem(const std::string& bytes, std::size_t& position, RunUsageItemSummary& item)
{
    PackedUsageReader read(bytes, position);
    const unsigned char flags = read.byte();
    const std::int64_t startedBefore = usageMicroseconds(item.startedAt);
    item.itemID = Uuid(read.raw<16>());
    if (!(flags & packedUsageSameRun)) item.runID = Uuid(read.raw<16>());
    item.itemNumber = static_cast<int>(read.signedVarint());
    item.attachedImageCount = static_cast<int>(read.signedVarint());
    item.status = (flags & packedUsageFailed) ? RowRunStatus::failed : RowRunStatus::success;
    const std::int64_t started = startedBefore + read.signedVarint();
    item.startedAt = Date(std::chrono::microseconds(started));
    item.endedAt = Date(std::chrono::microseconds(started + read.signedVarint()));
    item.billableInputTokens = read.signedVarint();
    item.cacheWriteInputTokens = read.signedVarint();
    item.cacheReadInputTokens = read.signedVarint();
    item.billableOutputTokens = read.signedVarint();
    item.estimatedCost = std::nullopt;
    if (flags & packedUsageHasCost) item.estimatedCost = std::bit_cast<Decimal>(read.raw<sizeof(Decimal)>());
    if (!(flags & packedUsageHasPricing)) {
        item.pricingVersion = std::nullopt;
    } else if (!(flags & packedUsageSamePricing)) {
        item.pricingVersion = read.text();
    }
    item.itemName = read.text();
}

} // namespace

RunUsageItemSummaries::const_iterator::const_iterator(const std::string* bytes, std::size_t count)
    : bytes_(bytes), left_(count)
{
    if (left_ > 0) unpackNext();
}

void RunUsageItemSummaries::const_iterator::unpackNext() { unpackUsageItem(*bytes_, position_, item_); }

RunUsageItemSummaries::const_iterator& RunUsageItemSummaries::const_iterator::operator++()
{
    if (--left_ > 0) unpackNext();
    return *this;
}

RunUsageItemSummaries::RunUsageItemSummaries(const std::vector<RunUsageItemSummary>& items)
{
    const RunUsageItemSummary none;
    const RunUsageItemSummary* before = &none;
    for (const RunUsageItemSummary& item : items) {
        packUsageItem(bytes_, item, *before);
        before = &item;
    }
    count_ = items.size();
    bytes_.shrink_to_fit();
}

RunUsageItemSummaries::RunUsageItemSummaries(std::initializer_list<RunUsageItemSummary> items)
    : RunUsageItemSummaries(std::vector<RunUsageItemSummary>(items))
{
}

const RunUsageItemSummary RunUsageItemSummaries::operator[](std::size_t index) const
{
    const_iterator item = begin();
    for (std::size_t skipped = 0; skipped < index; ++skipped) ++item;
    return *item;
}

const RunUsageItemSummary RunUsageItemSummaries::at(std::size_t index) const
{
    if (index >= count_) throw std::out_of_range("no usage item " + std::to_string(index));
    return (*this)[index];
}

std::vector<RunUsageItemSummary> RunUsageItemSummaries::unpacked() const
{
    std::vector<RunUsageItemSummary> items;
    items.reserve(count_);
    for (const RunUsageItemSummary& item : *this) items.push_back(item);
    return items;
}

void RunUsageItemSummaries::push_back(const RunUsageItemSummary& item)
{
    // The last item is the one the next is packed after.
    RunUsageItemSummary last;
    for (const RunUsageItemSummary& each : *this) last = each;
    packUsageItem(bytes_, item, last);
    ++count_;
}

bool operator==(const RunUsageItemSummaries& a, const RunUsageItemSummaries& b)
{
    if (a.count_ != b.count_) return false;
    // The same bytes are the same items; a cost of another scale that is
    // equal (1.5 and 1.50) packs otherwise, so the items themselves decide.
    if (a.bytes_ == b.bytes_) return true;
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void to_json(nlohmann::json& json, const RunUsageItemSummaries& value)
{
    json = nlohmann::json::array();
    for (const RunUsageItemSummary& item : value) json.push_back(item);
}

void from_json(const nlohmann::json& json, RunUsageItemSummaries& value)
{
    value = RunUsageItemSummaries(json.get<std::vector<RunUsageItemSummary>>());
}

} // namespace quendral
