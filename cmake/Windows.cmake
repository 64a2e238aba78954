# The Windows artefacts of the cross build (toolchain cmake/mingw-w64-x86_64.cmake):
#
#   sgp4ecef.exe  the console program, which also exports GenerateXYZByPeriod
#                 (ordinal 1) and GenerateXYZByTimes (ordinal 2) for programs
#                 that load it (windows/sgp4ecef_exe.def, windows/self_start.c)
#   sgp4ecef.dll  every function of include/sgp4ecef.h, at the fixed ordinals
#                 of windows/dll_ordinals.txt (the export table is written
#                 from the two by cmake/ExportTable.cmake)
#   sgp4ecef-batch.exe  made by batch/CMakeLists.txt, on the libraries of
#                 cmake/CrossBuiltLibraries.cmake
#
# All are linked statically against the GCC and C++ runtimes: they need only
# the system's kernel32.dll and msvcrt.dll. The theory takes sin, cos, pow and
# atan2 from the correctly rounded layer (maths/, always on Windows: mingw-w64's
# x87 sin and cos lose accuracy on the large sidereal angles, and its pow
# multiplies out integer powers), so the results are bit for bit those of
# the Linux build with the same layer.
#
# Tests (run through Wine, CMAKE_CROSSCOMPILING_EMULATOR): tests/windows.

set(SGP4ECEF_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/windows)

# The console program: the exported functions, their start-up for a host
# that loads the executable, and the export table. The relocation section is
# kept (a host that is itself an executable occupies the default base, so the
# loaded image always moves).
add_library(sgp4ecef_self_start OBJECT ${SGP4ECEF_WINDOWS_DIR}/self_start.c)
target_include_directories(sgp4ecef_self_start PRIVATE ${PROJECT_SOURCE_DIR})
# Runs before the imports are filled: no library calls may be generated.
target_compile_options(sgp4ecef_self_start PRIVATE
    ${SGP4ECEF_COMMON_FLAGS} -Wall -Wextra -Wpedantic
    -ffreestanding -fno-builtin -fno-tree-loop-distribute-patterns
    -fno-stack-protector -fno-stack-check
    $<$<BOOL:${SGP4ECEF_WERROR}>:-Werror>)

# The export objects mark the two functions dllexport, which would
# export them under their names directly; the executable must export its
# start-up entries under those names instead, so its copy of the objects goes
# without the export directives (.drectve) and the .def file decides alone.
add_library(sgp4ecef_exe_exports STATIC $<TARGET_OBJECTS:sgp4ecef_exports>)
set_target_properties(sgp4ecef_exe_exports PROPERTIES LINKER_LANGUAGE CXX)
add_custom_command(TARGET sgp4ecef_exe_exports POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.drectve $<TARGET_FILE:sgp4ecef_exe_exports>
    VERBATIM)
target_link_libraries(sgp4ecef PRIVATE sgp4ecef_exe_exports)

target_sources(sgp4ecef PRIVATE
    $<TARGET_OBJECTS:sgp4ecef_self_start>
    ${SGP4ECEF_WINDOWS_DIR}/exe_exports.cpp)
target_include_directories(sgp4ecef PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_BINARY_DIR}/include)
# CMake passes no .def file of an executable to the linker: it goes in as a
# linker input of its own.
target_link_options(sgp4ecef PRIVATE
    ${SGP4ECEF_WINDOWS_DIR}/sgp4ecef_exe.def
    -Wl,--dynamicbase -Wl,--enable-reloc-section)
set_target_properties(sgp4ecef PROPERTIES
    LINK_DEPENDS ${SGP4ECEF_WINDOWS_DIR}/sgp4ecef_exe.def
    IMPORT_SUFFIX ".exe.a")  # keeps libsgp4ecef.dll.a for the DLL

# The DLL: every function of the header, so it needs every layer the
# exported functions use.
if(NOT TARGET sgp4ecef_frames OR NOT TARGET sgp4ecef_pass_exports)
    message(FATAL_ERROR "sgp4ecef.dll exports every function of include/sgp4ecef.h and needs "
        "the frames and observer layers, hence ERFA and GeographicLib cross-built "
        "(SGP4ECEF_CROSS_BUILT_LIBRARIES ON)")
endif()
add_library(sgp4ecef_dll SHARED
    $<TARGET_OBJECTS:sgp4ecef_exports>
    $<TARGET_OBJECTS:sgp4ecef_source_exports>
    ${SGP4ECEF_DLL_DEF})
target_sources(sgp4ecef_dll PRIVATE $<TARGET_OBJECTS:sgp4ecef_pass_exports>)
target_link_libraries(sgp4ecef_dll PRIVATE sgp4ecef_element_sources sgp4ecef_theory sgp4ecef_text
    sgp4ecef_frames sgp4ecef_observer sgp4ecef_screening)
set_target_properties(sgp4ecef_dll PROPERTIES
    OUTPUT_NAME sgp4ecef
    PREFIX ""
    IMPORT_PREFIX "lib"
    LINK_DEPENDS ${SGP4ECEF_DLL_DEF})
sgp4ecef_set_flags(sgp4ecef_dll)

option(SGP4ECEF_WINDOWS_TESTS "Build the Windows tests (run under Wine)" ${PROJECT_IS_TOP_LEVEL})
if(SGP4ECEF_WINDOWS_TESTS)
    enable_testing()
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/windows ${PROJECT_BINARY_DIR}/tests/windows)
endif()
