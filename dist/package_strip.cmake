# Run by cpack once the package's files are staged and stripped: drops the
# compilers' version notes (.comment) from the programs too, as Debian's own
# packaging does, since no program reads them and lintian asks them gone.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND strip --remove-section=.comment "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
