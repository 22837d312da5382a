# Runs CheckLayers.cmake over small planted trees, one include each, and
# fails when it passes a wrong-way include or stops a permitted one.
# cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P CheckLayersTest.cmake
set(cases
  # file | include (SEND: a message sent to the editor) | expected (ok / fault)
  "core/a.cpp|mainwindow/frmMain.h|fault"
  "documents/a.cpp|mainwindow/MenuTree.h|fault"
  "languages/a.h|panes/DockedPane.h|fault"
  "automation/a.cpp|internet/x.h|fault"
  "platform/editor/a.cpp|core/modMain.h|fault"
  "Explorer Controls/a.cpp|core/modReg.h|fault"
  "pad/a.cpp|languages/modLang.h|fault"
  "core/a.cpp|../mainwindow/frmMain.h|fault"
  "mainwindow/a.cpp|documents/frmDoc.h|ok"
  "app/a.cpp|mainwindow/frmMain.h|ok"
  "panes/a.cpp|Explorer Controls/FolderFileTree.h|ok"
  "Explorer Controls/a.cpp|platform/prompt/Prompt.h|ok"
  "pad/a.cpp|platform/editor/CodeEditor.h|ok"
  "core/a.cpp|core/modReg.h|ok"
  "core/a.cpp|QString|ok"
  "documents/a.cpp|SEND|fault"
  "platform/editor/a.cpp|SEND|ok")

set(failures "")
set(n 0)
foreach(entry ${cases})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  list(GET parts 2 expected)
  math(EXPR n "${n} + 1")
  set(root "${WORK_DIR}/case${n}")
  file(REMOVE_RECURSE "${root}")
  if(include STREQUAL "SEND")
    file(WRITE "${root}/${file}" "long n = rt->SendScintilla(1);\n") # a message to the editor
  else()
    file(WRITE "${root}/${file}" "#include \"${include}\"\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(got ok)
  else()
    set(got fault)
  endif()
  if(NOT got STREQUAL expected)
    string(APPEND failures "  ${file} including ${include}: expected ${expected}, got ${got}\n")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
  message(FATAL_ERROR "The folder-order check judged wrongly:\n${failures}")
endif()
