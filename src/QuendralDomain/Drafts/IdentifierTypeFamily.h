#pragma once
// The code family an identifier's type names. A model or a stored draft may
// write the type "ISBN-13", "isbn13", "UPC-A" or "non-ISBN": a family counts
// only as a word of the type, in one of its own spellings, that nothing in
// the type denies or doubts (PhraseDenial.h), so "non-ISBN" and "UPC - NOT"
// name no code and "UPCOMING" no UPC.

#include <string_view>

namespace quendral {

enum class IdentifierFamily { isbn, upc, ean, gtin, mpn };

/// Whether `type` names `family` ("ISBN", "ISBN-13", "ISBN 10", "isbn13" name
/// ISBN; "UPC-A" and "upce" UPC; "EAN-13" EAN; "GTIN-14" GTIN), compared
/// ignoring case. A type may name several ("UPC/EAN").
bool identifierTypeNamesFamily(std::string_view type, IdentifierFamily family);

} // namespace quendral
