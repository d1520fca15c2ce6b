# The VST3 module is built from a patched copy of JUCE's VST3 wrapper: the copy is
# made from the installed JUCE modules when the build is configured, with
# cmake/patches/juce_VST3_Wrapper.patch applied, and takes the original's place
# among the sources of Tarvolo_VST3 (Linux and Windows builds alike). The patch:
#   - processes a block longer than the host announced in pieces of the announced
#     size, so the wrapper's own buffers are never overrun;
#   - keeps in the edit controller the value a parameter really holds (a switch
#     snaps to 0 or 1) and asks the host to read its values again when it sent
#     another one, instead of leaving the host with a value the plug-in never had.
function(tarvolo_use_patched_vst3_wrapper)
    get_target_property(wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    set(unity "")
    foreach(source IN LISTS wrapper_sources)
        if(source MATCHES "/juce_audio_plugin_client/juce_audio_plugin_client_VST3\\.cpp$")
            set(unity "${source}")
        endif()
    endforeach()
    if(NOT unity)
        message(FATAL_ERROR "juce_audio_plugin_client_VST3.cpp not found among the VST3 wrapper's sources")
    endif()
    get_filename_component(client_dir "${unity}" DIRECTORY)
    set(original "${client_dir}/VST3/juce_VST3_Wrapper.cpp")
    set(patch_file "${CMAKE_SOURCE_DIR}/cmake/patches/juce_VST3_Wrapper.patch")

    find_program(TARVOLO_PATCH_PROGRAM patch NO_CMAKE_FIND_ROOT_PATH)
    if(NOT TARVOLO_PATCH_PROGRAM)
        message(FATAL_ERROR "patch not found: install Debian's patch package")
    endif()

    # JUCE ships the file with CRLF line ends; the patch is written against LF.
    set(work "${CMAKE_BINARY_DIR}/vst3-wrapper")
    file(READ "${original}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${work}/original/VST3/juce_VST3_Wrapper.cpp" "${text}")
    execute_process(
        COMMAND "${TARVOLO_PATCH_PROGRAM}" --forward --batch --silent
                -o "${work}/juce_VST3_Wrapper.cpp.new" "${work}/original/VST3/juce_VST3_Wrapper.cpp" "${patch_file}"
        RESULT_VARIABLE patch_result
        OUTPUT_VARIABLE patch_output
        ERROR_VARIABLE patch_output)
    if(NOT patch_result EQUAL 0)
        message(FATAL_ERROR "cmake/patches/juce_VST3_Wrapper.patch does not apply to ${original}:\n${patch_output}")
    endif()

    # Written through configure_file so that an unchanged text keeps its time stamp.
    set(patched "${work}/VST3/juce_VST3_Wrapper.cpp")
    configure_file("${work}/juce_VST3_Wrapper.cpp.new" "${patched}" COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" "${patch_file}")
    # The copy's relative includes ("../utility/...") resolve against JUCE's own folder.
    set_source_files_properties("${patched}" TARGET_DIRECTORY Tarvolo_VST3 PROPERTIES
        INCLUDE_DIRECTORIES "${client_dir}/VST3")

    list(REMOVE_ITEM wrapper_sources "${unity}")
    list(APPEND wrapper_sources "${patched}")
    set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${wrapper_sources}")
endfunction()
