#pragma once
// One constexpr table of (case, raw text) per enumeration serves raw-value
// conversion, the list of all cases and JSON.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quendral {

template <class E>
struct EnumCase {
    E value;
    std::string_view raw;
};

template <class E, std::size_t N>
struct EnumTable {
    std::array<EnumCase<E>, N> cases;

    constexpr std::string_view raw(E value) const
    {
        for (const auto& c : cases) {
            if (c.value == value) return c.raw;
        }
        return {};
    }

    constexpr std::optional<E> fromRaw(std::string_view raw) const
    {
        for (const auto& c : cases) {
            if (c.raw == raw) return c.value;
        }
        return std::nullopt;
    }

    constexpr std::array<E, N> allCases() const
    {
        std::array<E, N> out{};
        for (std::size_t i = 0; i < N; ++i) out[i] = cases[i].value;
        return out;
    }

    static constexpr std::size_t size() { return N; }
};

template <class E, class... Cases>
constexpr auto makeEnumTable(Cases... cases)
{
    return EnumTable<E, sizeof...(Cases)>{{{cases...}}};
}

} // namespace quendral
