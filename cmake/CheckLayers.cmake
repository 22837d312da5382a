# Fails on any include that goes from a lower folder of the program into a
# higher one. Run as a script: cmake -DSOURCE_DIR=<source root> -P CheckLayers.cmake
#
# The main program's folders, lowest first. A file may include its own
# folder and any folder below it; platform/* is the bottom, and the
# explorer controls library sits on it alone. The other programs (the pad,
# the binary editor, the opener) share the platform layers only.
set(order platform "Explorer Controls" core languages documents panes automation internet mainwindow app)
set(programs pad Code/Hexedit Code/Opener)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake: set SOURCE_DIR")
endif()

# The folder a source path (relative to the root) belongs to, or "".
function(folder_of path out)
  set(result "")
  foreach(f ${order} ${programs})
    string(LENGTH "${f}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${f}/")
      set(result "${f}")
      break()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(from ${order} ${programs})
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${from}/*.cpp" "${SOURCE_DIR}/${from}/*.h")
  list(FIND order "${from}" from_rank)
  foreach(source ${sources})
    # The editor layer owns its buffer: the rest read the text through
    # CodeEditor members, never by sending the editor messages.
    if(NOT source MATCHES "^platform/editor/")
      file(STRINGS "${SOURCE_DIR}/${source}" messages REGEX "SendScintilla")
      if(messages)
        string(APPEND faults "  ${source}: sends the editor messages (use a CodeEditor member)\n")
      endif()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      if(NOT line MATCHES "include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      if(target MATCHES "(^|/)\\.\\./")
        # A relative climb out of the folder hides where it lands: name the folder.
        string(APPEND faults "  ${source}: \"${target}\" (include from the source root)\n")
        continue()
      endif()
      folder_of("${target}" to)
      if(to STREQUAL "" OR to STREQUAL from)
        continue() # Qt, the folder's own files, or a file of no ordered folder
      endif()
      if(from_rank EQUAL -1)
        # Another program: the platform layers only.
        if(NOT to STREQUAL "platform")
          string(APPEND faults "  ${source}: \"${target}\" (${from} shares the platform layers only)\n")
        endif()
        continue()
      endif()
      list(FIND order "${to}" to_rank)
      if(to_rank EQUAL -1 OR to_rank GREATER from_rank
         OR (from STREQUAL "Explorer Controls" AND NOT to STREQUAL "platform"))
        string(APPEND faults "  ${source}: \"${target}\" (${from} is below ${to})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  string(REPLACE ";" " " order_text "${order}")
  message(FATAL_ERROR "Includes against the folder order (${order_text}, lowest first):\n${faults}"
                      "Reach up through an interface the lower folder owns, or a Qt signal.")
endif()
