#pragma once
#include "QuendralDomain/Catalog/CatalogKey.h"
