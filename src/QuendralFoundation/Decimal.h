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

/// halfEven: ties to the even neighbour; halfUp: ties away from zero;
/// down: toward zero; up: away from zero.
enum class DecimalRounding { halfEven, halfUp, down, up };

class Decimal {
public:
    constexpr Decimal() = default;
    Decimal(std::int64_t integer); // NOLINT: implicit, like a number literal

    /// Reads "12", "-0.015", "1e-3", "+3.50"; point as separator, no grouping,
    /// no surrounding white space. Nothing for empty, non-numeric, infinite or
    /// not-a-number text, and nothing for a value that could not be written
    /// back as a JSON number (beyond about 1.8e308, or non-zero below about
    /// 4.9e-324). Digits past the 38 the coefficient holds are rounded half to even.
    static std::optional<Decimal> parse(std::string_view text);
    /// The shortest decimal that reads back as `value`; nothing for nan or infinity.
    static std::optional<Decimal> fromDouble(double value);

    /// Exact text: "12.5", "-0.015", "0"; no exponent, no trailing zeros
    /// unless `minimumFractionDigits` asks for them.
    std::string toString(int minimumFractionDigits = 0) const;
    /// The nearest double: infinity beyond its range, zero below its smallest step.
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
    /// Division rounded to `scale` fraction digits (ties to even). Throws
    /// std::domain_error for a zero divisor, DecimalOverflowError when the
    /// scaled dividend does not fit 128 bits.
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

/// Raised when a result would not fit the 128-bit coefficient (or its exponent
/// would pass 1000 either way).
class DecimalOverflowError : public std::overflow_error {
public:
    DecimalOverflowError() : std::overflow_error("decimal overflow") {}
};

/// JSON: written as a JSON number: an integer when whole and within 64 bits,
/// otherwise the nearest double, whose shortest text is the decimal's exact
/// form for up to 15 significant digits (0.1 is written 0.1). A value beyond
/// the range of a double (about 1.8e308, or non-zero below about 4.9e-324)
/// throws DecimalOverflowError instead of being written as something else.
/// Read from a number (a float through its shortest round-trip text, so 0.1
/// reads as exactly 0.1) or a numeric string; anything else, and a value that
/// could not be written back ("1e309"), throws JsonReadError. (parseJson
/// refuses a number literal beyond a double's range, 1e400 and 1e-400 alike.)
void to_json(nlohmann::json& json, const Decimal& value);
void from_json(const nlohmann::json& json, Decimal& value);

} // namespace quendral
