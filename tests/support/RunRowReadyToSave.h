#pragma once
// A run row whose photos lie in the bound workspace's photo library and whose
// run succeeded, as a Draft Builder run leaves it: ready to save as a draft.

#include <string>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral::test_support {

/// The store's only row: `photoCount` photos ("photo-<n>.jpg", holding
/// "bytes of photo <n>") and a successful result that identified `title`.
inline ImageRow setRunRowReadyToSave(AppStore& store, int photoCount, const std::string& title, Date now)
{
    ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
    for (int index = 0; index < photoCount; ++index) {
        ImportedImage photo(Uuid::random(), "photo-" + std::to_string(index) + ".jpg",
                            Uuid::random().uuidString() + ".jpg", now, 0);
        files::writeAtomically(store.backings().imageFolder / photo.storedFilename,
                               "bytes of photo " + std::to_string(index));
        row.images.push_back(photo);
    }
    store.photoLibrary()->setRows({row});
    RowRunResult result;
    result.rowID = row.id;
    result.status = RowRunStatus::success;
    result.runTypeName = "General";
    result.identifiedItem = title;
    result.ebayTitleSuggestion = title;
    store.photoLibrary()->setRowRunResultsByRowID({{row.id, result}});
    return row;
}

} // namespace quendral::test_support
