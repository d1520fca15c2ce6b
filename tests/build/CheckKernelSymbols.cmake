# Fails unless the AVX2 kernels' object file defines no global symbol but its
# table. Anything else it defined (an inline function or a template instance
# compiled with AVX2 instructions) could be chosen by the linker for code that
# must run on any x86-64 processor.
#   cmake -DNM=<nm> -DOBJECTS=<object files, ;-separated> -P CheckKernelSymbols.cmake

set(avx2_object "")
foreach(object IN LISTS OBJECTS)
    if(object MATCHES "KernelsAvx2\\.cpp\\.o(bj)?$")
        set(avx2_object "${object}")
    endif()
endforeach()
if(avx2_object STREQUAL "")
    message(FATAL_ERROR "no object file of KernelsAvx2.cpp among ${OBJECTS}")
endif()

execute_process(COMMAND "${NM}" --defined-only --extern-only -C "${avx2_object}"
    OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${avx2_object}")
endif()

string(REPLACE "\n" ";" lines "${symbols}")
set(table_found FALSE)
foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "DW\\.ref\\.__gxx_personality_v0$")
        continue()
    endif()
    if(line MATCHES " kernels::avx2::table\\(\\)$")
        set(table_found TRUE)
        continue()
    endif()
    message(FATAL_ERROR "KernelsAvx2.cpp defines a global symbol besides its table: ${line}")
endforeach()
if(NOT table_found)
    message(FATAL_ERROR "KernelsAvx2.cpp does not define kernels::avx2::table()")
endif()
message(STATUS "KernelsAvx2.cpp defines only kernels::avx2::table()")
