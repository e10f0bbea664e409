#include "FakeEbayMedia.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Text.h"

namespace quendral {

struct FakeEbayMedia::State {
    mutable std::mutex mutex;
    AddressForm form = AddressForm::imageUrl;
    std::vector<Upload> uploads;
};

FakeEbayMedia::FakeEbayMedia(FakeEbayService& ebay) : state_(std::make_shared<State>())
{
    ebay.addRoute("POST", std::string(path), [state = state_](const RecordedRequest& request) {
        const std::string authorization = request.header("Authorization").value_or("");
        if (!text::startsWith(authorization, "Bearer ") || text::isBlank(authorization.substr(7)))
            return FakeEbayService::restErrors(401, {{1001, "Invalid access token"}});
        // eBay takes the file only as multipart/form-data.
        if (!text::startsWith(text::lowercased(request.header("Content-Type").value_or("")), "multipart/form-data"))
            return FakeEbayService::restErrors(400, {{190001, "The Content-Type must be multipart/form-data."}});
        const auto image = request.part("image");
        if (!image || image->fileName.empty())
            return FakeEbayService::restErrors(400, {{190000, "The image file is missing."}});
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
