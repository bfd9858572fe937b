# Run by CPack before it writes an archive: every staged file and folder gets the source date as
# its time, so the archive does not carry the time of the build.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QUORVEL_SOURCE_DATE})
execute_process(
  COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @${CPACK_QUORVEL_SOURCE_DATE} {} +
  COMMAND_ERROR_IS_FATAL ANY)
