/*
 * Serves chosen bytes at chosen paths and logs the requests for them. Each add sets up a GET
 * handler that owns its copy of the type and body and appends the path to the shared State.
 * missing only builds an address and sets up nothing, so a request to an unserved path leaves no
 * entry in the log.
 */
#include "FakeEbayPictures.h"

#include <mutex>

namespace quendral {

struct FakeEbayPictures::State {
    mutable std::mutex mutex;
    std::vector<std::string> paths;
};

FakeEbayPictures::FakeEbayPictures(FakeEbayService& ebay) : ebay_(ebay), state_(std::make_shared<State>()) {}

Url FakeEbayPictures::add(const std::string& path, const std::string& contentType, std::string body)
{
    ebay_.addRoute("GET", path, [state = state_, contentType, body = std::move(body)](const RecordedRequest& request) {
        {
            std::lock_guard lock(state->mutex);
            state->paths.push_back(request.path);
        }
        ScriptedResponse response;
        // The body is copied, not moved, because the same handler answers repeated requests for
        // the picture.
        response.body = body;
        if (!contentType.empty()) response.headers.emplace_back("Content-Type", contentType);
        return response;
    });
    return *Url::parse(ebay_.url(path));
}

Url FakeEbayPictures::missing(const std::string& path) const { return *Url::parse(ebay_.url(path)); }

std::vector<std::string> FakeEbayPictures::requestedPaths() const
{
    std::lock_guard lock(state_->mutex);
    return state_->paths;
}

} // namespace quendral
