# Common build settings for every target of the repository.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Hidden visibility: each library exports only what its export macro marks.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Everything lands in one folder, as on Windows where the DLLs sit beside the
# executable: the loader stand-in finds the service modules there, and tests and
# examples run from the build tree without installing.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
set(CMAKE_BUILD_RPATH "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

add_compile_options(-Wall -Wextra)

# The product is built with the Unicode character set, as Windows projects are:
# <windows.h>'s generic names (GetObject, LoadString, MessageBox, ...) are the
# wide calls' names in every translation unit of every target.
add_compile_definitions(UNICODE _UNICODE)

if(HOV_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(HOV_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT HOV_SANITIZE STREQUAL "")
  message(FATAL_ERROR "HOV_SANITIZE must be empty, 'address' or 'thread', not '${HOV_SANITIZE}'")
endif()

include(GenerateExportHeader)

# hov_add_library(<target> [MODULE] [OUTPUT_NAME <file name>] SOURCES ... )
# A shared library with hidden visibility and a generated export header
# "<target>_export.h" that defines <TARGET>_EXPORT (upper case, other characters
# as '_'), e.g. HOV_EXPORT in "hov_export.h".
function(hov_add_library target)
  cmake_parse_arguments(ARG "MODULE" "OUTPUT_NAME" "SOURCES" ${ARGN})
  if(ARG_MODULE)
    add_library(${target} MODULE ${ARG_SOURCES})
  else()
    add_library(${target} SHARED ${ARG_SOURCES})
  endif()
  string(TOUPPER "${target}" upper)
  string(MAKE_C_IDENTIFIER "${upper}" upper)
  generate_export_header(${target} BASE_NAME ${upper}
    EXPORT_FILE_NAME "${CMAKE_BINARY_DIR}/exports/${target}_export.h")
  target_include_directories(${target} PUBLIC "${CMAKE_BINARY_DIR}/exports")
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${ARG_OUTPUT_NAME}" PREFIX "" SUFFIX "")
  endif()
endfunction()
