#pragma once
// A desktop that records what the application asks it to open or reveal
// instead of handing it to the system; install it with
// PlatformWorkspace::configure and put the default back after the test.

#include <vector>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Url.h"

namespace quendral::testing_support {

struct RecordingDesktop : ExternalNavigationHandling {
    std::vector<Url> opened;
    std::vector<Url> revealed;
    bool open(const Url& url) override
    {
        opened.push_back(url);
        return true;
    }
    void reveal(const std::vector<Url>& urls) override { revealed.insert(revealed.end(), urls.begin(), urls.end()); }
};

} // namespace quendral::testing_support
