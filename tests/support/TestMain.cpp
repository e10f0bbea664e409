#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "QuendralFoundation/Date.h"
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

    ::testing::InitGoogleTest(&argc, argv);
    quendral::date::setDefaultTimeZone("America/New_York");
    quendral::locale::setCurrentLocale("en_US");
    return RUN_ALL_TESTS();
}
