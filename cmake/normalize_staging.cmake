# Run by CPack before it writes an archive: every staged file and folder gets the source date as
# its time, so the archive does not carry the time of the build.
# A SOURCE_DATE_EPOCH set for the packaging run itself counts over the configured date.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(CPACK_QUORVEL_SOURCE_DATE "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QUORVEL_SOURCE_DATE})
execute_process(
  COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @${CPACK_QUORVEL_SOURCE_DATE} {} +
  COMMAND_ERROR_IS_FATAL ANY)
