#pragma once
// Bodies a hostile server sends, built once and cheaply so that tests can
// script them on the loopback server.

#include <cstddef>
#include <string>

namespace quendral::test {

/// A gzip stream that decodes to `decodedBytes` zero bytes (a whole number of
/// megabytes): about a thousandth of that on the wire (a "gzip bomb"). Script
/// it with the header "Content-Encoding: gzip" and without ScriptedResponse::gzipped().
std::string gzipBombOfZeros(std::size_t decodedBytes);

} // namespace quendral::test
