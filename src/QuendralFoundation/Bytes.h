#pragma once
// Raw bytes (file contents, encoded images, digests' input): the one type for them.

#include <cstdint>
#include <vector>

namespace quendral {

using Bytes = std::vector<std::uint8_t>;

} // namespace quendral
