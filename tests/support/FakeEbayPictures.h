#pragma once
// eBay's picture host on the fake eBay: the listing photos GetItem names in
// its PictureURL elements, served by GET at their own paths with the content
// type and bytes each test chooses. A path without a picture gets the fake's
// 404. Every picture request is recorded.
//
//   FakeEbayService ebay;
//   FakeEbayPictures pictures(ebay);
//   const Url front = pictures.add("/images/g/abc/s-l1600.jpg", "image/jpeg", "JPEG front");
//   const Url gone = pictures.missing("/images/g/gone/s-l1600.jpg");
//   ... <PictureURL>front.string()</PictureURL> in a GetItem answer ...
//   EXPECT_EQ(pictures.requestedPaths(), (std::vector<std::string>{"/images/g/abc/s-l1600.jpg"}));

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FakeEbayService.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

class FakeEbayPictures {
public:
    explicit FakeEbayPictures(FakeEbayService& ebay);

    /// Serves the bytes at `path` (percent-encoded, as clients send it) with a
    /// 200 and the content type (none when empty); returns the picture's address.
    Url add(const std::string& path, const std::string& contentType, std::string body);
    /// An address on the fake whose path serves nothing (404).
    Url missing(const std::string& path) const;
    /// The paths of the picture requests, in arrival order.
    std::vector<std::string> requestedPaths() const;

private:
    struct State;
    FakeEbayService& ebay_;
    std::shared_ptr<State> state_;
};

} // namespace quendral
