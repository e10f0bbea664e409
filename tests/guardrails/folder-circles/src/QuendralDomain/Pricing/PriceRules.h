#pragma once
#include "QuendralDomain/Catalog/CatalogRecord.h"
