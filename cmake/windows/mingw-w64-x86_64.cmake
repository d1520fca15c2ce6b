# Cross-compiles the Windows x64 module with Debian's MinGW-w64 compiler.
#
#   cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64-x86_64.cmake
#
# The posix thread model is required: the win32 one has no std::thread or
# std::mutex, which JUCE and our engine use.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVOLO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARVOLO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVOLO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVOLO_MINGW_TRIPLE}-windres)
# The gcc-ar wrappers understand the compiler's own archive plug-in.
set(CMAKE_AR ${TARVOLO_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TARVOLO_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TARVOLO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The root-path settings hide Debian's (architecture-independent) JUCE package
# from find_package; point at its config folder directly. JUCE's build helper
# juceaide from that package is a Linux program, which is what a cross build needs.
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "")

# One self-contained module: no MinGW runtime DLLs beside it or beside the tests.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Windows programs run through Wine when CMake or CTest have to run them.
find_program(TARVOLO_WINE wine)
if(TARVOLO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TARVOLO_WINE})
endif()
