/*
 * Adds one POST route to the fake service that checks an upload, stores it if accepted and answers
 * with a made-up hosted address. The route's handler and the public methods meet only in the
 * shared State: the handler reads the address form and appends uploads, while setAddressForm and
 * uploads touch the same fields under the same mutex. The checks run in the order token, content
 * type, image part, image bytes, so a request with several faults gets the answer for the first.
 * Refused requests leave no entry in uploads.
 */
#include "FakeEbayMedia.h"

#include <mutex>
#include <string_view>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

// substr stops at the end of the content, so bytes shorter than the prefix compare unequal instead
// of being read past their end.
bool fakeMediaStartsWith(std::string_view content, std::string_view prefix)
{
    return content.substr(0, prefix.size()) == prefix;
}

/// Whether the bytes open as one of the formats eBay's picture service takes:
/// JPEG, PNG, GIF, BMP, TIFF, WebP, or an ISO media file (HEIC, AVIF).
bool fakeMediaIsImage(std::string_view content)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the literal's full length. "MM\0*"sv is four bytes, while a plain C
    // string would end at the zero and match anything that starts with "MM".
    if (fakeMediaStartsWith(content, "\xFF\xD8\xFF"sv) || fakeMediaStartsWith(content, "\x89PNG\r\n\x1A\n"sv) ||
        fakeMediaStartsWith(content, "GIF87a"sv) || fakeMediaStartsWith(content, "GIF89a"sv) ||
        fakeMediaStartsWith(content, "BM"sv) || fakeMediaStartsWith(content, "II*\0"sv) ||
        fakeMediaStartsWith(content, "MM\0*"sv))
        return true;
    // RIFF also wraps audio and video, so bytes 8 to 11 must read WEBP. The size test comes first
    // because substr(8, 4) throws on content shorter than 8 bytes.
    if (fakeMediaStartsWith(content, "RIFF"sv) && content.size() >= 12 && content.substr(8, 4) == "WEBP"sv) return true;
    // An ISO media file starts with a four-byte box size, so "ftyp" sits at offset 4 and the major
    // brand at offset 8. Compatible brands further on are not looked at.
    if (content.size() >= 12 && content.substr(4, 4) == "ftyp"sv) {
        for (const auto brand : {"heic"sv, "heix"sv, "mif1"sv, "msf1"sv, "avif"sv})
            if (content.substr(8, 4) == brand) return true;
    }
    return false;
}

} // namespace

// The route's handler holds its own shared_ptr to this, so the route keeps working after the
// FakeEbayMedia object is gone.
struct FakeEbayMedia::State {
    mutable std::mutex mutex;
    AddressForm form = AddressForm::imageUrl;
    std::vector<Upload> uploads;
};

FakeEbayMedia::FakeEbayMedia(FakeEbayService& ebay) : state_(std::make_shared<State>())
{
    ebay.addRoute("POST", std::string(path), [state = state_](const RecordedRequest& request) {
        const std::string authorization = request.header("Authorization").value_or("");
        // "Bearer " is 7 characters, so substr(7) is the token. It only has to be non-blank; it is
        // not compared with the tokens the service issued.
        if (!text::startsWith(authorization, "Bearer ") || text::isBlank(authorization.substr(7)))
            return FakeEbayService::restErrors(401, {{1001, "Invalid access token"}});
        // eBay takes the file only as multipart/form-data.
        if (!text::startsWith(text::lowercased(request.header("Content-Type").value_or("")), "multipart/form-data"))
            return FakeEbayService::restErrors(400, {{190001, "The Content-Type must be multipart/form-data."}});
        const auto image = request.part("image");
        // An "image" part sent as a plain form field, without a file name, counts as missing.
        if (!image || image->fileName.empty())
            return FakeEbayService::restErrors(400, {{190000, "The image file is missing."}});
        // eBay's picture service takes only image files; anything else it refuses.
        if (!fakeMediaIsImage(image->content))
            return FakeEbayService::restErrors(400,
                                               {{190004, "The image file is invalid or its format is not supported."}});
        // Numbering and storing share one lock, so two uploads cannot get the same number. The
        // first sees size 0 and becomes fake-1; the Location header reads size() after the push,
        // which is 1 again.
        std::lock_guard lock(state->mutex);
        const std::string address = hostedURL(static_cast<int>(state->uploads.size()) + 1);
        state->uploads.push_back({image->fileName, image->contentType, image->content, authorization, address});
        nlohmann::json answer;
        switch (state->form) {
        case AddressForm::imageUrl: answer = {{"imageUrl", address}}; break;
        case AddressForm::imageURL: answer = {{"imageURL", address}}; break;
        case AddressForm::url: answer = {{"url", address}}; break;
        case AddressForm::href: answer = {{"href", address}}; break;
        case AddressForm::nestedImage: answer = {{"image", {{"imageUrl", address}}}}; break;
        // json::array forces a list here, because bare braces around a name and a value can be
        // read as an object.
        case AddressForm::imagesList: answer = {{"images", nlohmann::json::array({{{"imageUrl", address}}})}}; break;
        }
        answer["expirationDate"] = "2027-12-17T06:00:00.000Z";
        // The image's own resource is named in the Location header, as eBay does.
        return ScriptedResponse::json(answer.dump(), 201)
            .withHeader("Location", "https://apim.ebay.com/commerce/media/v1_beta/image/fake-" +
                                        std::to_string(state->uploads.size()));
    });
}

void FakeEbayMedia::setAddressForm(AddressForm form)
{
    // The form is read as each answer is built, so a change affects later uploads only.
    std::lock_guard lock(state_->mutex);
    state_->form = form;
}

std::vector<FakeEbayMedia::Upload> FakeEbayMedia::uploads() const
{
    std::lock_guard lock(state_->mutex);
    return state_->uploads;
}

std::string FakeEbayMedia::hostedURL(int number)
{
    return "https://i.ebayimg.com/images/g/fake-" + std::to_string(number) + "/s-l1600.jpg";
}

} // namespace quendral
