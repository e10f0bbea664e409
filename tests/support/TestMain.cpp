#include <gtest/gtest.h>

#include "QuendralFoundation/Locale.h"

// Every test executable starts from the same locale, so that collation, case
// rules and formatting do not depend on the machine that runs it.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    quendral::locale::setCurrentLocale("en_US");
    return RUN_ALL_TESTS();
}
