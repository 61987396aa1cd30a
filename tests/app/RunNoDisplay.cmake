# Without a display the game says it cannot open a window and how to play without one, with status 1.
# -D ISLAND=... DATA=...
file(REMOVE_RECURSE "${DATA}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
            "${ISLAND}" --data-dir "${DATA}" --frames 3
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
message("${out}")
if(NOT status STREQUAL "1")
    message(FATAL_ERROR "exit status ${status}, expected 1")
endif()
if(NOT out MATCHES "island: cannot open a window: [^\n]+; run with --headless to play without one")
    message(FATAL_ERROR "no clear message about the missing display")
endif()
