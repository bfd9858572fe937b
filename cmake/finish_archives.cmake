# Run by CPack after each generator has written its archive, before the archive is copied to
# CPACK_PACKAGE_DIRECTORY: rewrites the archive in a fixed form. The date is the one the staging
# script put into SOURCE_DATE_EPOCH.
if(NOT CPACK_QUORVEL_PYTHON)
  message(FATAL_ERROR "The release archives need python3 to be written in a fixed form.")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND ${CPACK_QUORVEL_PYTHON} ${CPACK_QUORVEL_SOURCE_DIR}/packaging/normalize_archive.py
            ${package} $ENV{SOURCE_DATE_EPOCH}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
