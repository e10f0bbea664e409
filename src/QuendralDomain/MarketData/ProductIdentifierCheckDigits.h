#pragma once
// The check digits of product identifiers: ISBN-10 and the GS1 family (UPC,
// EAN, ISBN-13, GTIN).

#include <string_view>

namespace quendral {

/// Ten digits, the last possibly "X" (ten), whose weighted sum is a multiple of 11.
bool hasValidISBN10CheckDigit(std::string_view text);
/// Two or more digits (any script's decimal digits) whose last is the GS1
/// check digit of the others.
bool hasValidGS1CheckDigit(std::string_view text);

} // namespace quendral
