#include "QuendralFoundation/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "QuendralFoundation/Json.h"

namespace quendral {

using Int = __int128;
using UInt = unsigned __int128;

// The helpers below work on magnitudes (unsigned) and put the sign back at the end.
struct DecimalAccess {
    static Decimal make(Int coefficient, long long exponent);
    static Int coefficient(const Decimal& d) { return d.coefficient_; }
    static int exponent(const Decimal& d) { return d.exponent_; }
};

namespace {

// Exponents beyond this are refused: no price or count comes near, and it
// keeps exact text forms and exponent sums small.
constexpr long long maxExponent = 1000;

constexpr Int maxInt = static_cast<Int>((~static_cast<UInt>(0)) >> 1);

UInt magnitude(Int value)
{
    return value < 0 ? static_cast<UInt>(0) - static_cast<UInt>(value) : static_cast<UInt>(value);
}

// Multiplies by 10^power; nothing on overflow.
std::optional<UInt> scaledUp(UInt value, long long power)
{
    for (long long i = 0; i < power && value != 0; ++i) {
        UInt next;
        if (__builtin_mul_overflow(value, static_cast<UInt>(10), &next)) return std::nullopt;
        value = next;
    }
    return value;
}

std::optional<UInt> powerOfTen(long long power) { return scaledUp(1, power); }

Int signedFrom(UInt mag, bool negative)
{
    if (mag > static_cast<UInt>(maxInt)) throw DecimalOverflowError();
    return negative ? -static_cast<Int>(mag) : static_cast<Int>(mag);
}

// Adds one unit away from zero to a rounded magnitude when the dropped part asks for it.
bool roundsAway(UInt kept, UInt remainder, UInt divisor, DecimalRounding mode, bool negative)
{
    (void)negative;
    if (remainder == 0) return false;
    const UInt rest = divisor - remainder; // remainder vs half, without doubling (which could overflow)
    switch (mode) {
    case DecimalRounding::down: return false;
    case DecimalRounding::up: return true;
    case DecimalRounding::halfUp: return remainder >= rest;
    case DecimalRounding::halfEven: return remainder > rest || (remainder == rest && (kept & 1) != 0);
    }
    return false;
}

std::string digitsOf(UInt value)
{
    if (value == 0) return "0";
    std::string out;
    while (value != 0) {
        out.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

Decimal DecimalAccess::make(Int coefficient, long long exponent)
{
    Decimal d;
    if (coefficient == 0) return d;
    while (coefficient % 10 == 0) {
        coefficient /= 10;
        ++exponent;
    }
    if (exponent > maxExponent || exponent < -maxExponent) throw DecimalOverflowError();
    d.coefficient_ = coefficient;
    d.exponent_ = static_cast<int>(exponent);
    return d;
}

Decimal::Decimal(std::int64_t integer) { *this = DecimalAccess::make(integer, 0); }

namespace {

// Whether a JSON number can carry the value: within a double's range, and not
// so small that it would become 0. A coefficient holds at most 39 digits, so
// only exponents far from zero need the double itself.
bool decimalFitsJsonNumber(const Decimal& value)
{
    const int exponent = DecimalAccess::exponent(value);
    if (value.isZero() || (exponent >= -280 && exponent <= 260)) return true;
    const double number = value.toDouble();
    return std::isfinite(number) && number != 0;
}

} // namespace

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    // Digits beyond what the coefficient holds are rounded half to even.
    UInt coefficient = 0;
    long long exponent = 0;
    bool sawDigit = false;
    bool sawPoint = false;
    int firstDropped = -1;     // first digit that did not fit
    bool nonZeroAfter = false; // any non-zero digit after that one
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.') {
            if (sawPoint) return std::nullopt;
            sawPoint = true;
            continue;
        }
        if (!isDigit(c)) break;
        sawDigit = true;
        const int digit = c - '0';
        UInt next;
        const bool fits = firstDropped < 0 && !__builtin_mul_overflow(coefficient, static_cast<UInt>(10), &next) &&
                          !__builtin_add_overflow(next, static_cast<UInt>(digit), &next) &&
                          next <= static_cast<UInt>(maxInt);
        if (fits) {
            coefficient = next;
            if (sawPoint) --exponent;
        } else {
            if (firstDropped < 0)
                firstDropped = digit;
            else if (digit != 0)
                nonZeroAfter = true;
            if (!sawPoint) ++exponent;
        }
    }
    if (!sawDigit) return std::nullopt;

    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        if (pos >= text.size() || !isDigit(text[pos])) return std::nullopt;
        long long value = 0;
        for (; pos < text.size() && isDigit(text[pos]); ++pos) {
            value = std::min<long long>(value * 10 + (text[pos] - '0'), 1'000'000'000LL);
        }
        exponent += negativeExponent ? -value : value;
    }
    if (pos != text.size()) return std::nullopt;

    if (firstDropped >= 0) {
        const bool away = firstDropped > 5 || (firstDropped == 5 && (nonZeroAfter || (coefficient & 1) != 0));
        if (away) {
            if (coefficient == static_cast<UInt>(maxInt)) return std::nullopt;
            ++coefficient;
        }
    }
    if (coefficient == 0) return Decimal();
    // Trailing zeros are dropped before the range check, so "1000e-1003" reads.
    while (coefficient % 10 == 0) {
        coefficient /= 10;
        ++exponent;
    }
    if (exponent > maxExponent || exponent < -maxExponent) return std::nullopt;
    const Decimal read = DecimalAccess::make(signedFrom(coefficient, negative), exponent);
    // What could not be written back (as a JSON number) is not read either.
    if (!decimalFitsJsonNumber(read)) return std::nullopt;
    return read;
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return std::nullopt;
    return parse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

std::string Decimal::toString(int minimumFractionDigits) const
{
    std::string digits = digitsOf(magnitude(coefficient_));
    std::string out = coefficient_ < 0 ? "-" : "";
    std::string fraction;
    if (exponent_ >= 0) {
        out += digits;
        if (coefficient_ != 0) out.append(static_cast<std::size_t>(exponent_), '0');
    } else {
        const auto fractionDigits = static_cast<std::size_t>(-exponent_);
        if (digits.size() <= fractionDigits) digits.insert(0, fractionDigits - digits.size() + 1, '0');
        out += digits.substr(0, digits.size() - fractionDigits);
        fraction = digits.substr(digits.size() - fractionDigits);
    }
    if (static_cast<int>(fraction.size()) < minimumFractionDigits) {
        fraction.append(static_cast<std::size_t>(minimumFractionDigits) - fraction.size(), '0');
    }
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

double Decimal::toDouble() const
{
    // The exponent form lets from_chars round correctly once, from the exact value.
    const std::string text = (coefficient_ < 0 ? "-" : "") + digitsOf(magnitude(coefficient_)) + "e" +
                             std::to_string(exponent_);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it does not fit; the nearest
        // double is then infinity (beyond about 1.8e308) or zero (below about 4.9e-324).
        const bool tooLarge = exponent_ > 0;
        value = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
        if (coefficient_ < 0) value = -value;
    }
    return value;
}

Decimal Decimal::operator+(const Decimal& other) const
{
    if (other.coefficient_ == 0) return *this;
    if (coefficient_ == 0) return other;
    const int exponent = std::min(exponent_, other.exponent_);
    auto align = [exponent](const Decimal& d) {
        const auto scaled = scaledUp(magnitude(d.coefficient_), d.exponent_ - exponent);
        if (!scaled) throw DecimalOverflowError();
        return signedFrom(*scaled, d.coefficient_ < 0);
    };
    const Int a = align(*this);
    const Int b = align(other);
    Int sum;
    if (__builtin_add_overflow(a, b, &sum)) throw DecimalOverflowError();
    return DecimalAccess::make(sum, exponent);
}

Decimal Decimal::operator-(const Decimal& other) const { return *this + (-other); }

Decimal Decimal::operator*(const Decimal& other) const
{
    Int product;
    if (__builtin_mul_overflow(coefficient_, other.coefficient_, &product)) throw DecimalOverflowError();
    return DecimalAccess::make(product, static_cast<long long>(exponent_) + other.exponent_);
}

Decimal Decimal::operator-() const
{
    // A normalized coefficient is never the most negative value, so negation cannot overflow.
    Decimal d = *this;
    d.coefficient_ = -d.coefficient_;
    return d;
}

Decimal Decimal::dividedByPowerOfTen(int power) const
{
    return DecimalAccess::make(coefficient_, static_cast<long long>(exponent_) - power);
}

Decimal Decimal::dividedBy(const Decimal& divisor, int scale) const
{
    if (divisor.coefficient_ == 0) throw std::domain_error("decimal division by zero");
    const bool negative = (coefficient_ < 0) != (divisor.coefficient_ < 0);
    // quotient * 10^-scale = (a * 10^ea) / (b * 10^eb), so quotient = a * 10^k / b.
    const long long k = static_cast<long long>(exponent_) - divisor.exponent_ + scale;
    UInt numerator = magnitude(coefficient_);
    UInt denominator = magnitude(divisor.coefficient_);
    if (k >= 0) {
        const auto scaled = scaledUp(numerator, k);
        if (!scaled) throw DecimalOverflowError();
        numerator = *scaled;
    } else {
        const auto scaled = scaledUp(denominator, -k);
        // A denominator past the unsigned range is more than twice the numerator: rounds to zero.
        if (!scaled) return Decimal();
        denominator = *scaled;
    }
    UInt quotient = numerator / denominator;
    const UInt remainder = numerator % denominator;
    if (roundsAway(quotient, remainder, denominator, DecimalRounding::halfEven, negative)) ++quotient;
    return DecimalAccess::make(signedFrom(quotient, negative), -static_cast<long long>(scale));
}

Decimal Decimal::rounded(int places, DecimalRounding mode) const
{
    if (coefficient_ == 0 || -static_cast<long long>(exponent_) <= places) return *this;
    const long long dropped = -static_cast<long long>(exponent_) - places;
    const bool negative = coefficient_ < 0;
    const UInt mag = magnitude(coefficient_);
    UInt kept = 0;
    bool away = false;
    if (const auto divisor = powerOfTen(dropped)) {
        kept = mag / *divisor;
        away = roundsAway(kept, mag % *divisor, *divisor, mode, negative);
    } else {
        // Everything is dropped and it is less than half a unit.
        away = mode == DecimalRounding::up;
    }
    if (away) ++kept;
    return DecimalAccess::make(signedFrom(kept, negative), -static_cast<long long>(places));
}

int Decimal::compare(const Decimal& a, const Decimal& b)
{
    const int signA = a.coefficient_ < 0 ? -1 : a.coefficient_ > 0 ? 1 : 0;
    const int signB = b.coefficient_ < 0 ? -1 : b.coefficient_ > 0 ? 1 : 0;
    if (signA != signB) return signA < signB ? -1 : 1;
    if (signA == 0) return 0;
    // Same sign: compare magnitudes at the smaller exponent. One that overflows
    // there is the larger, since the other fits.
    const int exponent = std::min(a.exponent_, b.exponent_);
    const auto magA = scaledUp(magnitude(a.coefficient_), a.exponent_ - exponent);
    const auto magB = scaledUp(magnitude(b.coefficient_), b.exponent_ - exponent);
    int byMagnitude = 0;
    if (!magA)
        byMagnitude = 1;
    else if (!magB)
        byMagnitude = -1;
    else
        byMagnitude = *magA < *magB ? -1 : *magA > *magB ? 1 : 0;
    return signA * byMagnitude;
}

void to_json(nlohmann::json& json, const Decimal& value)
{
    const Int coefficient = DecimalAccess::coefficient(value);
    const int exponent = DecimalAccess::exponent(value);
    if (exponent >= 0 && exponent <= 18) {
        if (const auto scaled = scaledUp(magnitude(coefficient), exponent);
            scaled && *scaled <= static_cast<UInt>(std::numeric_limits<std::int64_t>::max())) {
            json = coefficient < 0 ? -static_cast<std::int64_t>(*scaled) : static_cast<std::int64_t>(*scaled);
            return;
        }
    }
    // A JSON number cannot carry it: writing null or 0 would change the value.
    if (!decimalFitsJsonNumber(value)) throw DecimalOverflowError();
    json = value.toDouble();
}

void from_json(const nlohmann::json& json, Decimal& value)
{
    std::optional<Decimal> read;
    if (json.is_number_unsigned()) {
        read = Decimal::parse(std::to_string(json.get<std::uint64_t>()));
    } else if (json.is_number_integer()) {
        read = Decimal(json.get<std::int64_t>());
    } else if (json.is_number_float()) {
        read = Decimal::fromDouble(json.get<double>());
    } else if (json.is_string()) {
        read = Decimal::parse(json.get_ref<const std::string&>());
    } else {
        throw JsonReadError(std::string("expected a decimal number, found ") + json.type_name());
    }
    // Text beyond what a JSON number carries is refused by parse, rather
    // than changed on the next save.
    if (!read) throw JsonReadError("not a decimal number within the range of a JSON number: " + jsonExcerpt(json));
    value = *read;
}

} // namespace quendral
