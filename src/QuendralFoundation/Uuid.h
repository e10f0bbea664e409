#pragma once
// Random identifiers with an upper-case text form ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

class Uuid {
public:
    /// The nil identifier (all zero); use Uuid::random() for a new one.
    constexpr Uuid() = default;
    explicit constexpr Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    /// A new random (version 4) identifier.
    static Uuid random();
    /// Reads the 36-character form in either case; nothing otherwise.
    static std::optional<Uuid> parse(std::string_view text);

    /// Upper-case 8-4-4-4-12 text.
    std::string uuidString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    bool isNil() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

/// JSON: the upper-case text form; reading accepts either case.
void to_json(nlohmann::json& json, const Uuid& value);
void from_json(const nlohmann::json& json, Uuid& value);

} // namespace quendral

template <>
struct std::hash<quendral::Uuid> {
    std::size_t operator()(const quendral::Uuid& id) const noexcept;
};
