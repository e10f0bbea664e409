#include "support/ThreadStarts.h"

#include <dlfcn.h>
#include <pthread.h>

namespace quendral::test_support {
namespace {

thread_local int* startedHere = nullptr;

} // namespace

ThreadStartCount::ThreadStartCount() { startedHere = &started_; }

ThreadStartCount::~ThreadStartCount() { startedHere = nullptr; }

} // namespace quendral::test_support

// The test executable's own definition comes first in the dynamic linker's
// search, so the C++ library's std::thread reaches it; it counts and hands
// the call on to the next definition (the C library's, or a sanitizer's).
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    const int result = next(thread, attributes, start, argument);
    if (result == 0 && quendral::test_support::startedHere) ++*quendral::test_support::startedHere;
    return result;
}
