// Run setup templates and last-used setups in the store: saving, pinning,
// renaming, deleting and listing templates, remembering the last setup used
// with each preset, and deleting run logs and results.

#include "QuendralMornex/Store/AppStore.h"

namespace quendral {
} // namespace quendral
