# pellor_library(target [deps...]): a static library of every .cpp/.h below the
# current source folder, linking deps publicly. New files are picked up
# without editing any list (re-run cmake).
function(pellor_library target)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${placeholder} "// nothing built here yet\n")
    set(srcs ${placeholder})
  endif()
  add_library(${target} STATIC ${srcs})
  target_link_libraries(${target} PUBLIC pellor_common ${ARGN})
endfunction()
