# The Linux build installs the plug-in into ~/.vst3; the Windows cross build
# only makes the bundle (see cmake/windows/).
if(WIN32)
    set(TARVOLO_INSTALL_AFTER_BUILD FALSE)
else()
    set(TARVOLO_INSTALL_AFTER_BUILD TRUE)
endif()

# The plug-in is split in two static libraries so that JUCE is compiled exactly
# once per build:
#   Tarvolo       - JUCE's "shared code" target made by juce_add_plugin. It holds
#                   only the JUCE modules (and VST3 hosting, which the host-level
#                   tests use, and on Linux LV2 hosting, which the benchmark uses).
#                   The VST3 and Standalone wrappers link it.
#   tarvolo_core  - all of our own code (shared, presets, engine, editor). It is
#                   compiled against the same JUCE configuration and linked by the
#                   wrappers and by every test executable.
# The sanitized test build recompiles only tarvolo_core's sources.

juce_add_plugin(Tarvolo
    PRODUCT_NAME "T596 Tarvolo"
    PLUGIN_NAME "T596 Tarvolo"
    COMPANY_NAME "Corvane"
    COMPANY_WEBSITE "https://corvane.example"
    BUNDLE_ID "com.corvane.t596tarvolo"
    PLUGIN_MANUFACTURER_CODE Crvn
    PLUGIN_CODE T596
    DESCRIPTION "EQ and saturation"
    FORMATS VST3 Standalone
    VST3_CATEGORIES Fx EQ
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD ${TARVOLO_INSTALL_AFTER_BUILD}
    VST3_COPY_DIR "$ENV{HOME}/.vst3")

# JUCE configuration shared by JUCE's own sources and ours. PUBLIC so that
# tarvolo_core and the tests see exactly the same class layouts.
target_compile_definitions(Tarvolo PUBLIC
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    # The product opens no modal loop; tests need the message loop to pump
    # asynchronous host and GUI callbacks.
    JUCE_MODAL_LOOPS_PERMITTED=1)

# LV2 hosting (Linux): the engine benchmark loads a system EQ plug-in through it
# as its reference. Nothing in the plug-in itself hosts anything.
if(NOT WIN32)
    target_compile_definitions(Tarvolo PUBLIC JUCE_PLUGINHOST_LV2=1)
endif()

target_link_libraries(Tarvolo
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags)

# Both builds' VST3 module carries a patched copy of JUCE's VST3 wrapper.
include(cmake/Vst3WrapperPatch.cmake)
tarvolo_use_patched_vst3_wrapper()

if(WIN32)
    include(cmake/windows/TarvoloWindows.cmake)
    tarvolo_use_stb_image_codecs()
else()
    # Debian's JUCE uses the system image and compression libraries.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(TARVOLO_SYSLIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib freetype2)
    target_link_libraries(Tarvolo PUBLIC PkgConfig::TARVOLO_SYSLIBS)
endif()

file(GLOB_RECURSE TARVOLO_CORE_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/engine/*.cpp"
    "${CMAKE_SOURCE_DIR}/shared/*.cpp"
    "${CMAKE_SOURCE_DIR}/editor/*.cpp"
    "${CMAKE_SOURCE_DIR}/presets/*.cpp")
# Windows-only platform code is built by the Windows toolchain only.
if(NOT WIN32)
    list(FILTER TARVOLO_CORE_SOURCES EXCLUDE REGEX ".*_windows\\.cpp$")
endif()

set(TARVOLO_WARNINGS -Wall -Wextra)

# Adds our own code, compiled against Tarvolo's JUCE configuration, as a static library.
function(tarvolo_add_core_library name)
    add_library(${name} STATIC ${TARVOLO_CORE_SOURCES})
    target_include_directories(${name} PUBLIC
        "${CMAKE_SOURCE_DIR}"
        $<TARGET_PROPERTY:Tarvolo,INCLUDE_DIRECTORIES>)
    # Tarvolo's own definitions include the per-wrapper JucePlugin_Build_* flags,
    # so they stay private: the wrappers set their own.
    target_compile_definitions(${name}
        PRIVATE $<TARGET_PROPERTY:Tarvolo,COMPILE_DEFINITIONS>
        PUBLIC JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)
    target_compile_options(${name} PRIVATE ${TARVOLO_WARNINGS})
    # The engine's hot loops are built twice (engine/dsp/simd): for any x86-64
    # processor and, in this one file only, for AVX2 with FMA; the engine picks
    # one at prepare from what the processor has. Their helpers pass 256-bit
    # vectors between always-inlined functions, hence no ABI notes.
    set_source_files_properties("${CMAKE_SOURCE_DIR}/engine/dsp/simd/KernelsAvx2.cpp" TARGET_DIRECTORY ${name}
        PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma;-ffp-contract=off;-Wno-psabi")
    set_source_files_properties("${CMAKE_SOURCE_DIR}/engine/dsp/simd/KernelsBaseline.cpp" TARGET_DIRECTORY ${name}
        PROPERTIES COMPILE_OPTIONS "-Wno-psabi")
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE TRUE
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN TRUE)
    target_link_libraries(${name} PUBLIC Tarvolo)
    if(WIN32)
        # The platform layer's shell and file functions.
        target_link_libraries(${name} PUBLIC shell32 ole32 uuid)
    endif()
    if(TARGET TarvoloArt)
        target_link_libraries(${name} PUBLIC TarvoloArt)
    endif()
endfunction()

if(EXISTS "${CMAKE_SOURCE_DIR}/resources/CMakeLists.txt")
    add_subdirectory(resources)
endif()

tarvolo_add_core_library(tarvolo_core)

target_link_libraries(Tarvolo_VST3 PRIVATE tarvolo_core)
target_link_libraries(Tarvolo_Standalone PRIVATE tarvolo_core)
