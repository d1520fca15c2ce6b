# Settings of the Windows (MinGW-w64) build; included by TarvoloPlugin.cmake.

# JUCE has no DirectWrite renderer for MinGW (it would switch it off with a
# warning): text is drawn by its software renderer from our embedded typeface.
target_compile_definitions(Tarvolo PUBLIC JUCE_USE_DIRECTWRITE=0)

# Debian's JUCE expects the system's libpng and libjpeg, which MinGW lacks:
# juce_graphics is compiled from a copy of its unity source in which JUCE's PNG
# and JPEG loaders are replaced by StbImageCodecs.inc (stb_image from libstb-dev).
function(tarvolo_use_stb_image_codecs)
    get_target_property(graphics_sources juce_graphics INTERFACE_SOURCES)
    set(original "")
    foreach(source IN LISTS graphics_sources)
        if(source MATCHES "/juce_graphics/juce_graphics\\.cpp$")
            set(original "${source}")
        endif()
    endforeach()
    if(NOT original)
        message(FATAL_ERROR "juce_graphics.cpp not found among juce_graphics' sources")
    endif()

    find_path(TARVOLO_STB_INCLUDE_DIR stb/stb_image.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT TARVOLO_STB_INCLUDE_DIR)
        message(FATAL_ERROR "stb_image.h not found: install libstb-dev")
    endif()

    file(READ "${original}" text)
    set(codecs "${CMAKE_SOURCE_DIR}/cmake/windows/StbImageCodecs.inc")
    foreach(loader juce_PNGLoader juce_JPEGLoader)
        set(line "#include \"image_formats/${loader}.cpp\"")
        string(FIND "${text}" "${line}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${original} no longer includes ${loader}.cpp")
        endif()
        if(loader STREQUAL "juce_PNGLoader")
            string(REPLACE "${line}" "#include \"${codecs}\"" text "${text}")
        else()
            string(REPLACE "${line}" "" text "${text}")
        endif()
    endforeach()

    # Written through configure_file so that an unchanged text keeps its time stamp.
    set(generated "${CMAKE_BINARY_DIR}/windows")
    set(replacement "${generated}/juce_graphics_stb.cpp")
    file(WRITE "${generated}/juce_graphics_stb.cpp.in" "${text}")
    configure_file("${generated}/juce_graphics_stb.cpp.in" "${replacement}" COPYONLY)
    # Only the two stb headers, never the host's whole /usr/include, which would
    # shadow MinGW's own C headers.
    configure_file("${TARVOLO_STB_INCLUDE_DIR}/stb/stb_image.h" "${generated}/include/stb/stb_image.h" COPYONLY)
    configure_file("${TARVOLO_STB_INCLUDE_DIR}/stb/stb_image_write.h" "${generated}/include/stb/stb_image_write.h"
        COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
    get_filename_component(module_dir "${original}" DIRECTORY)
    # The copy's own relative includes resolve against the module folder.
    set_source_files_properties("${replacement}" TARGET_DIRECTORY Tarvolo PROPERTIES
        INCLUDE_DIRECTORIES "${module_dir};${generated}/include"
        OBJECT_DEPENDS "${codecs}")

    list(REMOVE_ITEM graphics_sources "${original}")
    list(APPEND graphics_sources "${replacement}")
    set_target_properties(juce_graphics PROPERTIES INTERFACE_SOURCES "${graphics_sources}")
endfunction()
