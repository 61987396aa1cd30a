# Installs the game into a fresh prefix outside the source tree and plays the installed copy: with
# ISLAND_CONTENT_DIR unset and started from an empty folder elsewhere, it must load the installed
# content, exit with 0 and leave that folder empty. A content folder that is missing or has no scenes
# document stops it with status 1 and says which. The desktop entry and the icon are checked too.
# -D BUILD=... [TMP=...]
if(NOT TMP)
    set(TMP "$ENV{TMPDIR}")
endif()
if(NOT TMP)
    set(TMP /tmp)
endif()
string(RANDOM LENGTH 8 tag)
set(root "${TMP}/island-install-${tag}")
set(prefix "${root}/prefix")
set(work "${root}/work")
file(MAKE_DIRECTORY "${work}")

function(fail text)
    file(REMOVE_RECURSE "${root}")
    message(FATAL_ERROR "${text}")
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status STREQUAL "0")
    fail("cmake --install failed (${status}):\n${out}")
endif()

# Runs the installed game headless for a few frames from the empty folder; CONTENT names
# ISLAND_CONTENT_DIR, empty for unset.
function(play content)
    set(env --unset=ISLAND_CONTENT_DIR)
    if(content)
        set(env "ISLAND_CONTENT_DIR=${content}")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env ${env} "${prefix}/bin/island" --headless --frames 10
                --data-dir "${root}/data"
        WORKING_DIRECTORY "${work}"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(status "${status}" PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    message("ISLAND_CONTENT_DIR=${content}: status ${status}\n${out}")
endfunction()

play("")
if(NOT status STREQUAL "0")
    fail("the installed game exited with ${status}")
endif()
string(FIND "${out}" "content folder: ${prefix}/share/island/content\n" at)
if(at EQUAL -1)
    fail("the installed game did not use ${prefix}/share/island/content")
endif()
file(GLOB left "${work}/*")
if(left)
    fail("the game wrote into its working folder: ${left}")
endif()

foreach(bad_case "${root}/nowhere|does not exist" "${work}|has no data/scenes.xml")
    string(REPLACE "|" ";" bad_case "${bad_case}")
    list(GET bad_case 0 content)
    list(GET bad_case 1 says)
    play("${content}")
    if(NOT status STREQUAL "1")
        fail("with ISLAND_CONTENT_DIR=${content} the game exited with ${status}, expected 1")
    endif()
    string(FIND "${out}" "island: cannot start: the content folder ${content} (from ISLAND_CONTENT_DIR) ${says}"
           at)
    if(at EQUAL -1)
        fail("with ISLAND_CONTENT_DIR=${content} the game did not say the folder ${says}")
    endif()
endforeach()

set(entry "${prefix}/share/applications/island.desktop")
if(NOT EXISTS "${entry}")
    fail("no desktop entry at ${entry}")
endif()
file(READ "${entry}" text)
string(FIND "${text}" "[Desktop Entry]\n" at)
if(NOT at EQUAL 0)
    fail("the desktop entry does not start with its group header")
endif()
set(text "\n${text}")
foreach(key Type Name Comment Exec Icon Terminal Categories)
    string(REGEX MATCHALL "\n${key}=" found "${text}")
    list(LENGTH found count)
    string(REGEX MATCH "\n${key}=[^\n]*[^ \n]\n" filled "${text}")
    if(NOT count EQUAL 1 OR NOT filled)
        fail("the desktop entry needs one ${key} with a value, has ${count}")
    endif()
endforeach()
foreach(line "Type=Application" "Exec=island" "Icon=island" "Terminal=false" "Categories=Game;")
    string(FIND "${text}" "\n${line}\n" at)
    if(at EQUAL -1)
        fail("the desktop entry lacks the line ${line}")
    endif()
endforeach()

set(icon "${prefix}/share/icons/hicolor/256x256/apps/island.png")
if(NOT EXISTS "${icon}")
    fail("no icon at ${icon}")
endif()
# The signature, then the header chunk's length and name, its width and its height.
file(READ "${icon}" head LIMIT 24 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a0000000d494844520000010000000100")
    fail("the icon is not a 256x256 PNG picture (starts ${head})")
endif()
file(REMOVE_RECURSE "${root}")
