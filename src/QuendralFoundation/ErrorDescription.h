#pragma once
// The sentence a caught failure carries for the user.

#include <exception>
#include <string>
#include <string_view>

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

/// The failure as the user is told it: a file error as what failed and its
/// reason ("The account data could not be saved: No space left on device"),
/// never the file's path; any other failure as its own sentence (`errorReason`).
std::string failureSentence(std::string_view whatFailed, const std::exception_ptr& error);

} // namespace quendral
