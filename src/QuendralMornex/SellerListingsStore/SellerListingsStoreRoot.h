#pragma once
// What the live listings' operations take of the store's root is what the
// account data sync takes too: one interface, which the root implements once.

#include "QuendralMornex/StoreShared/EbaySellerRoot.h"

namespace quendral {

using SellerListingsStoreRoot = EbaySellerRoot;

} // namespace quendral
