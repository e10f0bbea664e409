#pragma once
// The sentence a caught failure carries for the user.

#include <exception>
#include <string>

namespace quendral {

/// `what()` of a standard exception; "An unknown error occurred." for anything
/// else, an empty pointer included.
std::string errorDescription(const std::exception_ptr& error);

/// The failure's reason without the place it happened: a file error's plain
/// reason ("No space left on device"), for a sentence that names the place
/// itself; `errorDescription` for any other failure.
std::string errorReason(const std::exception_ptr& error);

/// Whether the failure is a file error, whose `what()` starts with the file's
/// path: a sentence tells it as what failed and `errorReason`.
bool isFileError(const std::exception_ptr& error);

} // namespace quendral
