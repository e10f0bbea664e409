/*
 * Reads a local photo, posts it as multipart form data and takes the hosted address out of the
 * JSON answer. uploadImage does this for one file, with mimeType labelling the file part, and
 * uploadImageURLs repeats it in order. Failures are exceptions, so a batch that breaks off returns
 * no addresses, even for photos already uploaded.
 */
#include "QuendralWorkflowCore/ListingPublish/EbayImageUploadCoordinator.h"
#include "QuendralFoundation/ErrorDescription.h"

#include <filesystem>
#include <system_error>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTransportResponseModels.h"

namespace quendral::EbayImageUploadCoordinator {

std::string mimeType(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    const auto dot = name.rfind('.');
    // Only the name decides, never the content: "IMG.JPEG" gives "jpeg" and so "image/jpeg", while
    // a name without a dot gives an empty extension and the general type.
    const std::string extension = dot == std::string::npos ? std::string() : text::lowercased(name.substr(dot + 1));
    if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
    if (extension == "png") return "image/png";
    if (extension == "gif") return "image/gif";
    if (extension == "webp") return "image/webp";
    if (extension == "heic") return "image/heic";
    if (extension == "tif" || extension == "tiff") return "image/tiff";
    return "application/octet-stream";
}

std::string uploadImage(const std::filesystem::path& file, const UploadRequest& request,
                        const Dependencies& dependencies)
{
    const std::string fileName = file.filename().string();
    // A photo of ours lies in its photo folder: a link to a file elsewhere on
    // the disk is never read, so it cannot reach eBay.
    // A missing file is left to the read, which says so.
    const auto readable = readablePhotoFile(file);
    std::error_code missing;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing and is refused here. Only a path with nothing at it goes on to the read.
    if (!readable && std::filesystem::exists(std::filesystem::symlink_status(file, missing)))
        throw OpenAIItemIdentifierError::requestFailed(-1, "Failed to read image for eBay upload (" + fileName +
                                                               "): it is not a regular file inside its photo folder.");
    Bytes data;
    try {
        // The plain path is the fallback for a missing file, so that the read produces the error
        // text.
        data = files::readFile(readable.value_or(file));
    } catch (const std::exception&) {
        // Must come before the wrapping below, or a cancellation would be reported as an
        // unreadable image.
        rethrowIfCancelled();
        throw OpenAIItemIdentifierError::requestFailed(-1, "Failed to read image for eBay upload (" + fileName +
                                                               "): " + errorReason(std::current_exception()));
    }
    // The logger is optional, and calling an empty one would throw.
    if (request.requestLogger) request.requestLogger("Uploading image: " + fileName + ".");

    // The boundary must not occur inside the image data; a fresh random one for each upload makes
    // a clash practically impossible.
    MultipartBody body("Boundary-" + Uuid::random().uuidString());
    body.addFile("image", fileName, mimeType(file), data);

    HttpRequest httpRequest;
    httpRequest.method = "POST";
    httpRequest.url = dependencies.addresses.mediaAPIBaseURL(request.environment).string() + std::string(uploadPath);
    httpRequest.timeout = std::chrono::seconds(60);
    // The content type has to come from the same body object that is built below, because it names
    // the boundary separating the parts.
    httpRequest.headers = {{"Authorization", "Bearer " + request.accessToken},
                           {"Content-Type", body.contentType()},
                           {"Accept", "application/json"}};
    httpRequest.body = body.build();

    const auto answer = dependencies.performRequest(httpRequest, "eBay image upload request failed",
                                                    request.requestLogger);
    const auto decoded = EbayRequestRuntimeCoordinator::decodeResponse<EbayMediaImageUploadResponse>(
        answer, "eBay media image upload", httpRequest);
    const std::string address = text::trimmed(decoded.imageURL.value_or(""));
    // A missing address and a blank one are treated alike, so a listing is never given an empty
    // picture address.
    if (address.empty())
        throw OpenAIItemIdentifierError::requestFailed(-1, "eBay media upload response did not include an image URL.");
    if (request.requestLogger) request.requestLogger("Image uploaded: " + fileName + " -> " + address + ".");
    return address;
}

std::vector<std::string> uploadImageURLs(const std::vector<std::filesystem::path>& files, const UploadRequest& request,
                                         const Dependencies& dependencies)
{
    std::vector<std::string> addresses;
    // uploadImage throws rather than return empty text, so the result holds one address per file,
    // in the same order. A path given twice is uploaded twice.
    for (const auto& file : files)
        if (std::string address = text::trimmed(uploadImage(file, request, dependencies)); !address.empty())
            addresses.push_back(std::move(address));
    return addresses;
}

} // namespace quendral::EbayImageUploadCoordinator
