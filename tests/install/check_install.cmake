# cmake -DBUILD_DIR=... -DPREFIX=... -DWINDOW=ON|OFF -DCOMPLETIONS=ON|OFF -DVERSION=... -DBINDIR=bin|.
#       [-DWINDOWS=1]
#       [-DRUN=emulator|arguments] [-DSUFFIX=.exe] -P check_install.cmake
string(REPLACE "|" ";" RUN "${RUN}")
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

function(expect_version program)
    execute_process(COMMAND ${RUN} ${PREFIX}/${BINDIR}/${program}${SUFFIX} --version RESULT_VARIABLE status
                    OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
    if(NOT status EQUAL 0 OR NOT printed STREQUAL "${program} ${VERSION}\n")
        message(FATAL_ERROR "${PREFIX}/${BINDIR}/${program} --version gave (${status}) '${printed}'")
    endif()
endfunction()

# --help prints without a window, beginning with `start`.
function(expect_help program start)
    execute_process(COMMAND ${RUN} ${PREFIX}/${BINDIR}/${program}${SUFFIX} --help RESULT_VARIABLE status
                    OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
    string(FIND "${printed}" "${start}" at)
    if(NOT status EQUAL 0 OR NOT at EQUAL 0)
        message(FATAL_ERROR "${PREFIX}/${BINDIR}/${program} --help gave (${status}) '${printed}'")
    endif()
endfunction()

function(expect_file path)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "the install has no ${path}")
    endif()
endfunction()

expect_version(kivdb)
expect_help(kivdb "usage:\n  kivdb games")
if(WINDOWS)
    # One folder: the programs with what they load, the sample database, the manual and the licences.
    expect_file(codelist.inf)
    expect_file(licenses/gcc-mingw-w64-base.txt)
    if(WINDOW)
        expect_version(kiv-editor)
        foreach(file IN ITEMS Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll
                              styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            expect_file(${file})
        endforeach()
    endif()
else()
    expect_file(share/man/man1/kivdb.1)
    if(COMPLETIONS)
        expect_file(share/bash-completion/completions/kivdb)
        expect_file(share/zsh/site-functions/_kivdb)
        expect_file(share/fish/vendor_completions.d/kivdb.fish)
    endif()
endif()
if(WINDOW AND NOT WINDOWS)
    expect_version(kiv-editor)
    expect_help(kiv-editor "Usage: kiv-editor [options] [FILE]")
    expect_file(share/applications/kiv-editor.desktop)
    expect_file(share/icons/hicolor/scalable/apps/kiv-editor.svg)
    expect_file(share/icons/hicolor/48x48/apps/kiv-editor.png)
    expect_file(share/icons/hicolor/256x256/apps/kiv-editor.png)
endif()
file(REMOVE_RECURSE ${PREFIX})
