#include "QuendralFoundation/Uuid.h"

#include <uuid/uuid.h>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

bool isHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

} // namespace

Uuid Uuid::random()
{
    uuid_t raw;
    uuid_generate_random(raw);
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = raw[i];
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    if (text.size() != 36) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        const int high = text::hexDigitValue(text[i]);
        const int low = i + 1 < text.size() ? text::hexDigitValue(text[i + 1]) : -1;
        if (high < 0 || low < 0 || isHyphenPosition(i + 1)) return std::nullopt;
        bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return Uuid(bytes);
}

std::string Uuid::uuidString() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0x0F]);
    }
    return out;
}

bool Uuid::isNil() const
{
    for (auto b : bytes_) {
        if (b != 0) return false;
    }
    return true;
}

void to_json(nlohmann::json& json, const Uuid& value) { json = value.uuidString(); }

void from_json(const nlohmann::json& json, Uuid& value)
{
    if (!json.is_string()) throw JsonReadError(std::string("expected a UUID text, found ") + json.type_name());
    const auto parsed = Uuid::parse(json.get_ref<const std::string&>());
    if (!parsed) throw JsonReadError("not a UUID: \"" + json.get<std::string>() + "\"");
    value = *parsed;
}

} // namespace quendral

std::size_t std::hash<quendral::Uuid>::operator()(const quendral::Uuid& id) const noexcept
{
    // FNV-1a over the bytes: random identifiers spread well, nil and
    // hand-made ones still differ.
    std::uint64_t h = 1469598103934665603ULL;
    for (auto b : id.bytes()) {
        h ^= b;
        h *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(h);
}
