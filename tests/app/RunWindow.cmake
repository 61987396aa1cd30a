# Runs the game in a window under Xvfb (Mesa's software OpenGL) on the test stage and checks that the
# window opened, the run's status, and the PNG it wrote: the window's size, the clear colour at the top
# left. Skipped, saying so, only when xvfb-run is missing.
# -D ISLAND=... PROBE=... CONTENT=... DATA=... PICTURE=... COLOUR=r,g,b [SCRIPT=...] [ARGS=...]
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
    message("SKIPPED: xvfb-run is missing (scripts/install-deps installs xvfb)")
    return()
endif()
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
separate_arguments(extra UNIX_COMMAND "${ARGS}")
if(SCRIPT)
    list(APPEND extra --script "${SCRIPT}")
endif()
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
            "${CMAKE_COMMAND}" -E env "ISLAND_CONTENT_DIR=${CONTENT}" LIBGL_ALWAYS_SOFTWARE=1
            "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/window/lsan.supp"
            "${ISLAND}" --data-dir "${DATA}" --scene StepStage ${extra}
    WORKING_DIRECTORY "${DATA}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
message("${out}")
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "exit status ${status}, expected 0")
endif()
if(NOT out MATCHES "window ([0-9]+x[0-9]+) ")
    message(FATAL_ERROR "the window did not open")
endif()
set(size "${CMAKE_MATCH_1}")
execute_process(COMMAND "${PROBE}" "${DATA}/${PICTURE}" RESULT_VARIABLE probed OUTPUT_VARIABLE picture
                ERROR_VARIABLE picture OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT probed STREQUAL "0")
    message(FATAL_ERROR "no picture: ${picture}")
endif()
message("picture: ${picture}")
string(REPLACE " " ";" picture "${picture}")
list(GET picture 0 picture_size)
list(GET picture 1 picture_colour)
if(NOT picture_size STREQUAL size)
    message(FATAL_ERROR "the picture is ${picture_size}, the window ${size}")
endif()
string(REPLACE "," ";" got "${picture_colour}")
string(REPLACE "," ";" want "${COLOUR}")
foreach(i 0 1 2)
    list(GET got ${i} g)
    list(GET want ${i} w)
    math(EXPR d "${g} - ${w}")
    if(d GREATER 1 OR d LESS -1)
        message(FATAL_ERROR "the top-left pixel is ${picture_colour}, expected the clear colour ${COLOUR}")
    endif()
endforeach()
