# A header-only library of the build machine's Debian packages, for the native and the cross build alike:
# its folder under /usr/include is linked into a folder of the build tree that holds nothing else, so
# that a cross build gets the library's headers without the build machine's C library beside them.
function(kiv_host_headers target header)
    get_filename_component(folder ${header} DIRECTORY)
    find_path(KIV_HOST_HEADERS_${target} ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
    if(NOT KIV_HOST_HEADERS_${target})
        message(FATAL_ERROR "${header} not found in /usr/include: install the Debian package (scripts/setup.sh)")
    endif()
    set(linked ${CMAKE_BINARY_DIR}/host-headers/${target})
    file(MAKE_DIRECTORY ${linked})
    file(CREATE_LINK ${KIV_HOST_HEADERS_${target}}/${folder} ${linked}/${folder} SYMBOLIC)
    add_library(${target} INTERFACE)
    target_include_directories(${target} SYSTEM INTERFACE ${linked})
endfunction()
