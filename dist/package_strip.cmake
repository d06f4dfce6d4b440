# Run by cpack once the package's files are staged and stripped: drops the
# compilers' version notes (.comment) from the programs and the Python
# extension module too, as Debian's own packaging does, since nothing reads
# them and lintian asks them gone. Each package's files lie one folder deeper
# when cpack makes more than one.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$|/dist-packages/.*[.]so$")
foreach(program IN LISTS programs)
  execute_process(COMMAND strip --remove-section=.comment "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
