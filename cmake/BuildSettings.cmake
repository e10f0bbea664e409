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

set(QUENDRAL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${QUENDRAL_GENERATED_DIR}/BuildSettings.h @ONLY)
