#include "QuendralDomain/Catalog/CatalogRecord.h"

#include "QuendralDomain/Shipping/ShippingTerms.h"
