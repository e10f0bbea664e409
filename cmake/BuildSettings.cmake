# Addresses and identity the application is built with. They are cache
# variables so that a build can point them elsewhere; the code reads them only
# through the generated BuildSettings.h.
set(QUENDRAL_BUILD_NUMBER "" CACHE STRING "Build number of this build; empty for a development build")
set(QUENDRAL_RELEASE_MANIFEST_URL "https://quendralmornex.zelmoth.com/releases/manifest.json"
    CACHE STRING "Address of the published release manifest")
set(QUENDRAL_EBAY_SITE_URL "https://www.ebay.com" CACHE STRING "eBay site used for sold-listing searches")

set(QUENDRAL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${QUENDRAL_GENERATED_DIR}/BuildSettings.h @ONLY)
