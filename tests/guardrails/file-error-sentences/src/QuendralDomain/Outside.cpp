#include "QuendralDomain/Outside.h"

namespace quendral {

// Below the layers that word what a seller is told: never counted.
void readsRecords()
{
    try {
        read();
    } catch (const std::exception& error) {
        throw JsonReadError("record 1: " + std::string(error.what()));
    }
}

} // namespace quendral
