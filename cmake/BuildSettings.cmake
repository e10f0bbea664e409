# Addresses and identity the application is built with. They are cache
# variables so that a build can point them elsewhere; the code reads them only
# through the generated BuildSettings.h.
set(QUENDRAL_BUILD_NUMBER "" CACHE STRING "Build number of this build; empty for a development build")
set(QUENDRAL_RELEASE_MANIFEST_URL "https://quendralmornex.zelmoth.com/updates/latest.json"
    CACHE STRING "Address of the published release manifest")
set(QUENDRAL_UPDATE_SITE_DOMAIN "quendralmornex.zelmoth.com"
    CACHE STRING "Domain (lower case) that offered download pages must lie in; subdomains included")
set(QUENDRAL_MAKER_NAME "Zelmoth" CACHE STRING "Maker named in the About window's legal line")
set(QUENDRAL_MAKER_WEBSITE_URL "https://quendralmornex.zelmoth.com/" CACHE STRING "Maker's home page")
set(QUENDRAL_MAKER_SUPPORT_URL "https://quendralmornex.zelmoth.com/support.html" CACHE STRING "Maker's support page")
set(QUENDRAL_MAKER_PRIVACY_URL "https://quendralmornex.zelmoth.com/privacy.html" CACHE STRING "Maker's privacy page")
set(QUENDRAL_EBAY_SITE_URL "https://www.ebay.com" CACHE STRING "eBay site used for sold-listing searches")
set(QUENDRAL_PRODUCT_SITE_URL "https://quendralmornex.zelmoth.com" CACHE STRING "Origin of the product's web pages (eBay consent callback pages)")
set(QUENDRAL_EBAY_PRODUCTION_API_BASE_URL "https://api.ebay.com" CACHE STRING "eBay production REST origin")
set(QUENDRAL_EBAY_PRODUCTION_MEDIA_API_BASE_URL "https://apim.ebay.com" CACHE STRING "eBay production media origin")
set(QUENDRAL_EBAY_PRODUCTION_IDENTITY_BASE_URL "https://apiz.ebay.com" CACHE STRING "eBay production identity origin")
set(QUENDRAL_EBAY_PRODUCTION_AUTH_BASE_URL "https://auth.ebay.com" CACHE STRING "eBay production sign-in origin")
set(QUENDRAL_EBAY_SANDBOX_API_BASE_URL "https://api.sandbox.ebay.com" CACHE STRING "eBay sandbox REST origin")
set(QUENDRAL_EBAY_SANDBOX_MEDIA_API_BASE_URL "https://apim.sandbox.ebay.com" CACHE STRING "eBay sandbox media origin")
set(QUENDRAL_EBAY_SANDBOX_IDENTITY_BASE_URL "https://apiz.sandbox.ebay.com" CACHE STRING "eBay sandbox identity origin")
set(QUENDRAL_EBAY_SANDBOX_AUTH_BASE_URL "https://auth.sandbox.ebay.com" CACHE STRING "eBay sandbox sign-in origin")
set(QUENDRAL_EBAY_PRODUCTION_GRAPHQL_BASE_URL "https://graphqlapi.ebay.com"
    CACHE STRING "eBay production GraphQL origin (Inventory Mapping)")
set(QUENDRAL_EBAY_SANDBOX_GRAPHQL_BASE_URL "https://graphqlapi.sandbox.ebay.com"
    CACHE STRING "eBay sandbox GraphQL origin (Inventory Mapping)")
set(QUENDRAL_EBAY_PRODUCTION_ITEM_PAGE_BASE_URL "https://www.ebay.com/itm/"
    CACHE STRING "eBay production item page base (ends in /itm/)")
set(QUENDRAL_EBAY_SANDBOX_ITEM_PAGE_BASE_URL "https://sandbox.ebay.com/itm/"
    CACHE STRING "eBay sandbox item page base (ends in /itm/)")

# AI provider API origins (scheme and host, no path); the clients add the
# paths. Tests point the clients at loopback fakes instead.
set(QUENDRAL_OPENAI_API_BASE_URL "https://api.openai.com" CACHE STRING "OpenAI API origin")
set(QUENDRAL_MOONSHOT_API_BASE_URL "https://api.moonshot.ai" CACHE STRING "Moonshot API origin")
set(QUENDRAL_ANTHROPIC_API_BASE_URL "https://api.anthropic.com" CACHE STRING "Anthropic API origin")
set(QUENDRAL_GEMINI_API_BASE_URL "https://generativelanguage.googleapis.com" CACHE STRING "Gemini API origin")

set(QUENDRAL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${QUENDRAL_GENERATED_DIR}/BuildSettings.h @ONLY)
