#pragma once
// Small photo workspaces for the photo workspace coordinators' tests.

#include <string>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkflowWorkspaceStateDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::photo_workspace_test {

inline ImportedImage photo(std::string originalFilename, std::string storedFilename = "")
{
    if (storedFilename.empty()) storedFilename = originalFilename + ".stored";
    return ImportedImage(Uuid::random(), std::move(originalFilename), std::move(storedFilename), Date{});
}

inline ImageRow row(std::vector<ImportedImage> images) { return ImageRow{Uuid::random(), std::move(images), Date{}}; }

inline RunSessionConfiguration configuration(RunPresetID preset, RunPhotosPerRowOption option)
{
    RunSessionConfiguration value = preset == RunPresetID::fastItemIdentification
                                        ? RunSessionConfiguration::fastItemIdentification()
                                        : RunSessionConfiguration::generalItemIdentification();
    value.photosPerRowOption = option;
    return value;
}

} // namespace quendral::photo_workspace_test
