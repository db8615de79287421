# KORVANE_SANITIZE: empty, "address,undefined" or "thread".
set(KORVANE_SANITIZE "" CACHE STRING "Sanitizers to build with")
if(KORVANE_SANITIZE)
  add_compile_options(-fsanitize=${KORVANE_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KORVANE_SANITIZE})
  if(KORVANE_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
