# Run by CPack after each generator has written its archive, before the archive is copied to
# CPACK_PACKAGE_DIRECTORY: normalizes the archive, then adds its line to SHA256SUMS there, in
# the format that sha256sum -c reads. Lines of archives no longer in that folder are dropped.
# The date is the one the staging script put into SOURCE_DATE_EPOCH.
if(NOT CPACK_QUORVEL_PYTHON)
  message(FATAL_ERROR "The release archives need python3 to be written in a fixed form.")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND ${CPACK_QUORVEL_PYTHON} ${CPACK_QUORVEL_SOURCE_DIR}/packaging/normalize_archive.py
            ${package} $ENV{SOURCE_DATE_EPOCH}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(sums "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
set(kept "")
if(EXISTS "${sums}")
  file(STRINGS "${sums}" lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
    if(EXISTS "${CPACK_PACKAGE_DIRECTORY}/${name}")
      list(APPEND kept "${line}")
    endif()
  endforeach()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  file(SHA256 "${package}" digest)
  list(FILTER kept EXCLUDE REGEX "^[0-9a-f]+  ${name}$")
  list(APPEND kept "${digest}  ${name}")
endforeach()
list(SORT kept)
list(JOIN kept "\n" text)
file(WRITE "${sums}" "${text}\n")
