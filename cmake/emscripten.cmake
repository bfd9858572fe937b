# The Emscripten toolchain of whichever Emscripten is installed: the one that the emcc found on
# PATH belongs to (Debian's package, or an emsdk's activated environment), or the toolchain file
# named by QUORVEL_EMSCRIPTEN_TOOLCHAIN.
set(QUORVEL_EMSCRIPTEN_TOOLCHAIN "" CACHE FILEPATH "Emscripten's own Emscripten.cmake")
if(NOT QUORVEL_EMSCRIPTEN_TOOLCHAIN)
  find_program(QUORVEL_EMCC emcc)
  if(NOT QUORVEL_EMCC)
    message(FATAL_ERROR "No emcc on PATH: install Debian's emscripten, or activate an emsdk, "
                        "or set QUORVEL_EMSCRIPTEN_TOOLCHAIN to its Emscripten.cmake.")
  endif()
  # Debian's /usr/bin/emcc is a link into the Emscripten folder, which holds the toolchain.
  file(REAL_PATH ${QUORVEL_EMCC} emcc)
  get_filename_component(emscripten_root ${emcc} DIRECTORY)
  set(QUORVEL_EMSCRIPTEN_TOOLCHAIN ${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake
    CACHE FILEPATH "Emscripten's own Emscripten.cmake" FORCE)
endif()
if(NOT EXISTS ${QUORVEL_EMSCRIPTEN_TOOLCHAIN})
  message(FATAL_ERROR "No Emscripten toolchain at ${QUORVEL_EMSCRIPTEN_TOOLCHAIN}.")
endif()
include(${QUORVEL_EMSCRIPTEN_TOOLCHAIN})
