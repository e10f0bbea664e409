#include "QuendralMornex/Components/PlatformContentViewAdapters.h"

namespace quendral {

bool PlatformContentViewAdapters::webViewNeedsLoad(const QUrl& current, const QUrl& requested)
{
    if (current.isEmpty()) return true;
    return current.toString(QUrl::FullyEncoded) != requested.toString(QUrl::FullyEncoded);
}

} // namespace quendral
