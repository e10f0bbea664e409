#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/Locale.h"

#ifndef QUENDRAL_TEST_RESOURCES_DIR
#error "QUENDRAL_TEST_RESOURCES_DIR must name the source tree's resources folder"
#endif

// Every test executable starts from the same locale, time zone and display
// settings, whether ctest or a developer runs it, so that collation, case
// rules, calendar days and formatting do not depend on the machine.
int main(int argc, char** argv)
{
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ::setenv("QUENDRAL_TEST_RESOURCES", QUENDRAL_TEST_RESOURCES_DIR, 0);
    // Tests talk to the loopback fakes only. A client whose address falls back
    // to a real service's build setting is sent to a proxy nobody answers, so
    // the test fails at once instead of reaching eBay or an AI provider.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        ::setenv(name, "http://127.0.0.1:9", 1);
    }
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        ::setenv(name, "127.0.0.1,localhost,::1", 1);
    }

    // As main does, while this is the only thread.
    quendral::images::prepare();

    ::testing::InitGoogleTest(&argc, argv);
    quendral::date::setDefaultTimeZone("America/New_York");
    quendral::locale::setCurrentLocale("en_US");
    return RUN_ALL_TESTS();
}
