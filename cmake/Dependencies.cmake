# Every outside library comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
# GModule (glib's own) loads the one image library module the photos need;
# its no-export form, so the executable's symbols are not all made dynamic.
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips-cpp gmodule-no-export-2.0)
# Foundation opens libvips with the first photo read, so it takes the
# library's headers only, and links the GLib object and module libraries the
# library's images and the HEIF module are handled with.
pkg_check_modules(GOBJECT REQUIRED IMPORTED_TARGET gobject-2.0 gmodule-no-export-2.0)
# libdeflate (libvips's own TIFF reader uses it) for the checksums of the
# PNG rows the structure check inflates: several times zlib's speed.
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(URIPARSER REQUIRED IMPORTED_TARGET liburiparser)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
find_package(Threads REQUIRED)

if(QUENDRAL_BUILD_APP)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Qml Quick QuickControls2 WebEngineQuick)
  # The X connection's own library, which Qt's X platform draws over: a launch
  # that ends at once takes its windows down through it.
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
endif()
if(QUENDRAL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QUENDRAL_BUILD_APP AND (QUENDRAL_BUILD_TESTS OR QUENDRAL_BUILD_BENCHMARKS))
  # Qt's test library defines the build and source folders of every target
  # that links it, for QFINDTESTDATA and QTEST_MAIN, which no file here uses.
  # As absolute paths on the command line they made every test object's
  # compiler cache key differ from one clone to the next (the cache rewrites
  # paths it is given as paths, not inside a define), so those defines go.
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
  get_target_property(_qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER _qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_qt_test_definitions}")
endif()
if(QUENDRAL_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
if(QUENDRAL_BUILD_TESTS OR QUENDRAL_BUILD_BENCHMARKS)
  # HEIC photos with a phone's own thumbnail are written for the tests and the
  # hostile photo benchmark through the HEIF library, which the image library
  # reads them with (libheif-dev comes with libvips-dev).
  pkg_check_modules(HEIF REQUIRED IMPORTED_TARGET libheif)
endif()

# Sources of a layer are every .cpp below its folder, so adding a file needs no
# edit here.
function(quendral_layer_sources out dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(${out} ${_sources} PARENT_SCOPE)
endfunction()

# g++ 12 reports every member a designated initializer leaves out, even one
# with a default constructor; records and requests are filled that way on
# purpose, so that warning is off.
option(QUENDRAL_WARNINGS_AS_ERRORS "Treat compiler warnings as errors (the ci preset turns this on)" OFF)
function(quendral_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(QUENDRAL_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The application and its library layers may be optimised apart from the rest
# of the build: the ci preset compiles its tests, their support and the
# benchmarks unoptimised, which is what their compile time wants, and the
# application and its layers at -O1, so that the application scripts/run
# starts from the same build folder is the one the tests ran against, and as
# fast as a seller needs (an unoptimised one launches five times slower).
# -O1 compiles its layers a quarter faster than -O2, its views a tenth to a
# fifth; the benchmarks' figures hold for the default preset's -O2. At -O1
# g++ 12 takes the value of an engaged std::optional for one that "may be used
# uninitialized" (its flow analysis runs with fewer passes), so the preset
# turns that warning off with it; the default preset's -O2 build still shows it.
set(QUENDRAL_APP_OPTIMIZATION "" CACHE STRING
  "Optimisation flags of the application and its library layers, after the build type's own")
function(quendral_application_code target)
  if(QUENDRAL_APP_OPTIMIZATION)
    separate_arguments(_flags UNIX_COMMAND "${QUENDRAL_APP_OPTIMIZATION}")
    target_compile_options(${target} PRIVATE ${_flags})
  endif()
endfunction()

# The library layers compile in unity batches: several .cpp files of a layer
# become one translation unit, which parses the shared headers once per batch
# instead of once per file. This holds only while no two files of a layer
# define the same file-local name (see docs/architecture.md).
option(QUENDRAL_UNITY_BUILD "Compile the library layers in unity batches" ON)
set(QUENDRAL_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch of a library layer (0: the whole layer)")
# A build with the include check on (scripts/fuzz's) compiles the library layers
# file by file instead: the layers' objects are then the check itself, and no
# file is compiled twice.
option(QUENDRAL_INCLUDE_CHECK "Compile every library file on its own as part of the default build" OFF)
# The test executables, their support library and the benchmarks compile in
# unity batches too, when this is on (the ci preset; tests/CMakeLists.txt).
option(QUENDRAL_TEST_UNITY_BUILD "Compile the test executables and the benchmarks in unity batches" OFF)
# Batches are sized by what their files cost. A library layer's test file is
# small beside the headers it parses, so its batches take sixteen (two of
# eight cost a fifth more than one of sixteen). The application's test files
# and the benchmarks each parse the store and the main view and build scenes
# over them: in batches of sixteen one batch took over a minute and all of
# them took longer than in batches of eight, so they keep eight.
set(QUENDRAL_TEST_BATCH_SIZE 16 CACHE STRING "Test files per unity batch of a library layer's tests and the test support (1: each file alone)")
set(QUENDRAL_APP_TEST_BATCH_SIZE 8 CACHE STRING "Test files per unity batch of the application's tests and the benchmarks (1: each file alone)")
# The application library and the test executables each precompile the
# headers their files share (src/QuendralMornex/CMakeLists.txt,
# tests/CMakeLists.txt); off, every file parses what it includes.
option(QUENDRAL_PRECOMPILED_HEADERS "Precompile the headers the application's files and the test files share" ON)
include(${CMAKE_CURRENT_LIST_DIR}/UnityBatches.cmake)
function(quendral_unity target)
  if(QUENDRAL_UNITY_BUILD AND NOT QUENDRAL_INCLUDE_CHECK)
    quendral_library_batches(${target})
  endif()
endfunction()
