# The programs on Windows: their resources (the icon, a manifest, version information) and what an
# install puts beside them, all in one folder that runs wherever it is copied: Qt's DLLs and plugins,
# the C++ runtime's DLLs, the sample database, the manuals as text and the licences.
enable_language(RC)

# kiv_windows_resources(TARGET DESCRIPTION [WINDOW]): the icon, manifest and version information of
# TARGET.exe; a WINDOW program also declares that it scales itself to each monitor's DPI.
function(kiv_windows_resources target description)
    set(KIV_RC_PROGRAM ${target})
    set(KIV_RC_DESCRIPTION ${description})
    set(KIV_RC_ICON ${CMAKE_SOURCE_DIR}/share/windows/kiv-editor.ico)
    set(KIV_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    set(KIV_RC_WINDOW_SETTINGS "")
    if(ARGV2 STREQUAL "WINDOW")
        # Qt scales each window to its monitor; the manifest says so before Qt starts.
        string(CONCAT KIV_RC_WINDOW_SETTINGS "\n"
            "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n"
            "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>")
    endif()
    configure_file(${CMAKE_SOURCE_DIR}/share/windows/program.manifest.in ${KIV_RC_MANIFEST} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/share/windows/program.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${KIV_RC_ICON};${KIV_RC_MANIFEST}")
    target_sources(${target} PRIVATE ${rc})
endfunction()

# kiv_runtime_dlls(VARIABLE): the paths of the C++ runtime's DLLs of the compiler.
function(kiv_runtime_dlls variable)
    set(dlls)
    get_filename_component(compiler_bin ${CMAKE_CXX_COMPILER} DIRECTORY)
    foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE found
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        # Debian's compiler names the DLL's path; a compiler on Windows keeps it in its own bin folder.
        if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
            set(found ${compiler_bin}/${dll})
        endif()
        if(NOT EXISTS "${found}")
            message(FATAL_ERROR "${dll} of ${CMAKE_CXX_COMPILER} not found")
        endif()
        list(APPEND dlls ${found})
    endforeach()
    set(${variable} ${dlls} PARENT_SCOPE)
endfunction()

kiv_windows_resources(kivdb "KIV Cheat Database command line")

# The sample database, opened by the editor on its first start (it keeps it beside itself).
install(FILES ${CMAKE_SOURCE_DIR}/share/codelist.inf DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME README.txt)

# The licences of what is linked into the programs or shipped beside them: the GCC runtime (under its
# runtime library exception) and mingw-w64's, as the cross compiler's Debian packages state them.
foreach(licence IN ITEMS gcc-mingw-w64-base mingw-w64-common)
    find_file(KIV_LICENCE_${licence} copyright PATHS /usr/share/doc/${licence} NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH)
    if(KIV_LICENCE_${licence})
        install(FILES ${KIV_LICENCE_${licence}} DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses RENAME ${licence}.txt)
    endif()
endforeach()

if(NOT KIV_BUILD_WINDOW)
    return()
endif()

kiv_windows_resources(kiv-editor "KIV Cheat Database Editor" WINDOW)
# A window program: no console opens with it.
set_target_properties(kiv-editor PROPERTIES WIN32_EXECUTABLE ON)

# Qt's DLLs and the plugins the editor loads: the windows platform and its native style.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)
# Qt's licences and where its source is, when the Qt build put them beside itself
# (scripts/build-windows-qt.sh does).
if(EXISTS ${QT6_INSTALL_PREFIX}/licenses)
    install(DIRECTORY ${QT6_INSTALL_PREFIX}/licenses/ DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses/Qt)
endif()

# The C++ runtime's DLLs, which Qt's DLLs and the editor share (kivdb carries its own copy inside),
# without the compiler's debugging information: a tenth of their size.
kiv_runtime_dlls(KIV_RUNTIME_DLL_FILES)
set(KIV_STRIPPED_DLLS)
foreach(dll IN LISTS KIV_RUNTIME_DLL_FILES)
    get_filename_component(name ${dll} NAME)
    set(stripped ${CMAKE_BINARY_DIR}/runtime/${name})
    add_custom_command(OUTPUT ${stripped}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/runtime
        COMMAND ${CMAKE_STRIP} --strip-debug -o ${stripped} ${dll}
        DEPENDS ${dll} VERBATIM)
    list(APPEND KIV_STRIPPED_DLLS ${stripped})
endforeach()
add_custom_target(runtime-dlls ALL DEPENDS ${KIV_STRIPPED_DLLS})
install(FILES ${KIV_STRIPPED_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})

# `cmake --build DIR --target deploy`: the install into DIR/deploy, a folder to run from or copy.
add_custom_target(deploy
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${CMAKE_BINARY_DIR}/deploy
    DEPENDS kiv-editor kivdb
    COMMENT "Putting the editor, kivdb, Qt and the sample database into ${CMAKE_BINARY_DIR}/deploy"
    VERBATIM)
