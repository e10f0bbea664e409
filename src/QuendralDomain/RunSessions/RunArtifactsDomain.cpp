#include "QuendralDomain/RunSessions/RunArtifactsDomain.h"

namespace quendral {

std::string RunLogFile::id() const { return fileURL.path(); }
std::string RunLogFile::fileName() const { return fileURL.lastPathComponent(); }

std::string RunResultFile::id() const { return fileURL.path(); }
std::string RunResultFile::fileName() const { return fileURL.lastPathComponent(); }

} // namespace quendral
