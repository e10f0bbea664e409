#pragma once
// eBay's Media image upload on the fake eBay: POST
// "/commerce/media/v1_beta/image/create_image_from_file" with a bearer token
// and a multipart/form-data body whose "image" part holds the file. It
// refuses what eBay refuses (no bearer token: 401; another content type, no
// image part, or a part that is no JPEG, PNG, GIF, BMP, TIFF, WebP, HEIC or
// AVIF file: 400) and answers each upload with 201, the image's resource in
// the Location header and a hosted address in the form chosen, so the
// client's reading of every address form is exercised.
//
//   FakeEbayService ebay;
//   FakeEbayMedia media(ebay);
//   media.setAddressForm(FakeEbayMedia::AddressForm::nestedImage);
//   ... upload ...
//   EXPECT_EQ(media.uploads().at(0).fileName, "front.jpg");

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FakeEbayService.h"

namespace quendral {

class FakeEbayMedia {
public:
    static constexpr std::string_view path = "/commerce/media/v1_beta/image/create_image_from_file";

    /// Where the answer puts the hosted address.
    enum class AddressForm {
        imageUrl,    ///< {"imageUrl": ...}
        imageURL,    ///< {"imageURL": ...}
        url,         ///< {"url": ...}
        href,        ///< {"href": ...}
        nestedImage, ///< {"image": {"imageUrl": ...}}
        imagesList,  ///< {"images": [{"imageUrl": ...}]}
    };

    struct Upload {
        std::string fileName;
        std::string contentType;
        std::string content;
        /// The request's Authorization header.
        std::string authorization;
        /// The hosted address the answer gave.
        std::string hostedURL;
    };

    explicit FakeEbayMedia(FakeEbayService& ebay);

    void setAddressForm(AddressForm form);
    /// Accepted uploads, in arrival order.
    std::vector<Upload> uploads() const;
    /// "https://i.ebayimg.com/images/g/fake-<n>/s-l1600.jpg" for the n-th upload (from 1).
    static std::string hostedURL(int number);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace quendral
