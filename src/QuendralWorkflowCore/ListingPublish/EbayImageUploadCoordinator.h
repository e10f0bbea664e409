#pragma once
// Hosts local photos on eBay's picture servers through the Media interface
// ("create_image_from_file"), one multipart POST per file and one file at a
// time, so only one photo is held in memory. Listings then name the returned
// addresses in their PictureURL elements.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"

namespace quendral::EbayImageUploadCoordinator {

inline constexpr std::string_view uploadPath = "/commerce/media/v1_beta/image/create_image_from_file";

struct Dependencies {
    /// The shared eBay request runner (one attempt for a POST).
    EbayPerformRequest performRequest;
    /// Where each environment's media host lives.
    EbayServiceAddresses addresses;
};

struct UploadRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// Sent as "Bearer <token>", untrimmed.
    std::string accessToken;
    EbayRequestLogger requestLogger;
};

/// Uploads one file and returns the hosted address, trimmed and never empty.
/// An unreadable file, one that links resolved is no regular file inside its
/// own folder (or whose folder is a link), or an answer without an address, is
/// requestFailed(-1, ...); the runner's and the decoder's failures pass through unchanged.
std::string uploadImage(const std::filesystem::path& file, const UploadRequest& request,
                        const Dependencies& dependencies);

/// uploadImage for each file in turn; the first failure ends the whole call
/// (files after it are never read).
std::vector<std::string> uploadImageURLs(const std::vector<std::filesystem::path>& files, const UploadRequest& request,
                                         const Dependencies& dependencies);

/// The content type of a file by its extension (any case):
/// "application/octet-stream" for unknown or none.
std::string mimeType(const std::filesystem::path& file);

} // namespace quendral::EbayImageUploadCoordinator
