#include "QuendralWorkflowCore/ListingText/IdentifierFieldResolutionCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

namespace quendral {
namespace {

namespace Identifier = IdentifierFieldResolutionCoordinator;
using Names = std::vector<std::string>;

const Identifier::Dependencies keys{
    .normalizeFieldKey = [](std::string_view name) { return normalizedListingFieldKey(name); }};

TEST(IdentifierFieldResolutionCoordinatorTest, FieldThatHoldsTheIdentifier)
{
    struct Case {
        const char* type;
        Names fields;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"UPC", {"Brand", "MPN", "UPC"}, "UPC"},
        {"UPC", {"Brand", "GTIN"}, "GTIN"},
        {" ISBN-13 ", {"EAN", "ISBN"}, "ISBN"},
        {"ISBN-13", {"EAN", "Item Identifier"}, "Item Identifier"},
        {"", {"Product Identifier", "UPC"}, "Product Identifier"},
        {"", {"UPC", "EAN"}, "UPC"},
        {"GTIN", {"EAN", "UPC"}, "UPC"},
        {"Serial", {"Brand", "Colour"}, std::nullopt},
        // Substring tests: an ocean-themed name counts as an EAN field.
        {"EAN", {"Ocean Theme"}, "Ocean Theme"},
        {"UPC", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Identifier::resolvedIdentifierFieldNameInSpecifics(c.fields, c.type, keys), c.expected) << c.type;
    }
    EXPECT_EQ(Identifier::identifierKind("Identifier", keys), "productidentifier");
    EXPECT_EQ(Identifier::identifierKind("Item Identifier Code", keys), "productidentifier");
    EXPECT_EQ(Identifier::identifierKind("Secondary Identifier", keys), std::nullopt);
    EXPECT_EQ(Identifier::identifierKind("Upc/Ean", keys), "upc");
}

TEST(IdentifierFieldResolutionCoordinatorTest, LabelsAndFallbackName)
{
    EXPECT_EQ(Identifier::resolvedIdentifierTypeLabel("Item Identifier", " GTIN ", keys), "GTIN");
    EXPECT_EQ(Identifier::resolvedIdentifierTypeLabel("Item Identifier", " ", keys), "Item Identifier");
    EXPECT_EQ(Identifier::resolvedIdentifierTypeLabel("Color", "", keys), "Color");
    EXPECT_EQ(Identifier::resolvedIdentifierTypeLabel("Color", "Serial", keys), "Serial");
    EXPECT_EQ(Identifier::resolvedIdentifierTypeLabel("ean-13", "ISBN", keys), "EAN");
    EXPECT_EQ(Identifier::resolvedIdentifierTypeLabel("  ", "", keys), "Item Identifier");

    EXPECT_EQ(Identifier::fallbackIdentifierFieldName(" UPC ", "123"), "UPC");
    EXPECT_EQ(Identifier::fallbackIdentifierFieldName(" ", "0123"), "Item Identifier");
    EXPECT_EQ(Identifier::fallbackIdentifierFieldName(" ", " "), std::nullopt);
}

} // namespace
} // namespace quendral
