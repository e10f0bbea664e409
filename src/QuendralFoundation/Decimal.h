#pragma once
// Exact decimal numbers for money and prices: a signed 128-bit coefficient and
// a power-of-ten exponent. Arithmetic is exact; rounding happens only when asked.

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

enum class DecimalRounding { halfEven, halfUp, down, up };

class Decimal {
public:
    constexpr Decimal() = default;
    Decimal(std::int64_t integer); // NOLINT: implicit, like a number literal

    /// Reads "12", "-0.015", "1e-3", "+3.50"; point as separator, no grouping.
    /// Nothing for empty, non-numeric, infinite or not-a-number text.
    static std::optional<Decimal> parse(std::string_view text);
    /// The shortest decimal that reads back as `value`; nothing for nan or infinity.
    static std::optional<Decimal> fromDouble(double value);

    /// Exact text: "12.5", "-0.015", "0"; no exponent, no trailing zeros
    /// unless `minimumFractionDigits` asks for them.
    std::string toString(int minimumFractionDigits = 0) const;
    double toDouble() const;

    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    Decimal operator-() const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    /// Divides by 10^power exactly (shifts the exponent).
    Decimal dividedByPowerOfTen(int power) const;
    /// Division rounded to `scale` fraction digits (ties to even).
    Decimal dividedBy(const Decimal& divisor, int scale) const;

    /// Rounds to `places` fraction digits.
    Decimal rounded(int places, DecimalRounding mode = DecimalRounding::halfEven) const;

    bool isZero() const { return coefficient_ == 0; }
    bool isNegative() const { return coefficient_ < 0; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
    {
        const int c = compare(a, b);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

private:
    static int compare(const Decimal& a, const Decimal& b);
    __int128 coefficient_ = 0;
    int exponent_ = 0; // value = coefficient_ * 10^exponent_

    friend struct DecimalAccess;
};

/// Raised when a result would not fit the 128-bit coefficient.
class DecimalOverflowError : public std::overflow_error {
public:
    DecimalOverflowError() : std::overflow_error("decimal overflow") {}
};

/// JSON: written as a JSON number whose text is the decimal's exact form;
/// read from a number or a numeric string.
void to_json(nlohmann::json& json, const Decimal& value);
void from_json(const nlohmann::json& json, Decimal& value);

} // namespace quendral
