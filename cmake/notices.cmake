# The third-party notice that goes inside an artefact: one file naming the
# code and data of others that the artefact carries, each with its licence,
# assembled from the pieces in dist/notices/ (one per component). Written at
# configure time and rewritten only when its text changes, so that an
# unchanged notice keeps its time stamp and rebuilds nothing.
#
#   normcalc_write_notices(<output file> <what the artefact is> <component>...)
#
# A component is the name of a file dist/notices/<component>.txt.
function(normcalc_write_notices output artefact)
  set(pieces ${PROJECT_SOURCE_DIR}/dist/notices)
  set(rule "================================================================================")
  set(text "normcalc ${PROJECT_VERSION}: third-party notices for ${artefact}\n\n")
  string(APPEND text "normcalc itself is under the MIT licence, in LICENSE.txt beside this file.\n")
  string(APPEND text "Beside normcalc's own code, ${artefact} carries the following code or data\n")
  string(APPEND text "of others, each under its own licence:\n\n")
  foreach(component IN LISTS ARGN)
    # The piece's first line names it (read whole: a line may hold a ";").
    file(READ ${pieces}/${component}.txt body)
    string(REGEX MATCH "^[^\n]*" first "${body}")
    string(APPEND text "  - ${first}\n")
  endforeach()
  foreach(component IN LISTS ARGN)
    file(READ ${pieces}/${component}.txt body)
    string(APPEND text "\n${rule}\n\n${body}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pieces}/${component}.txt)
  endforeach()
  file(WRITE ${output}.new "${text}")
  configure_file(${output}.new ${output} COPYONLY)
  file(REMOVE ${output}.new)
endfunction()
