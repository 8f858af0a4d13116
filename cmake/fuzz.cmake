# libFuzzer harnesses for the code that reads outside bytes (tests/fuzz/).
# Only with clang and -DTELLARIO_FUZZ=ON; every other build is unchanged.
option(TELLARIO_FUZZ "Build the libFuzzer harnesses in tests/fuzz (clang only)" OFF)
if(TELLARIO_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The program's own libraries are instrumented as well, so that coverage
  # guides the fuzzer through them and the sanitizers watch them.
  foreach(dir ${TELLARIO_FOLDERS})
    get_target_property(kind tellario_${dir} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      target_compile_options(tellario_${dir} PRIVATE ${fuzz_flags})
      target_link_options(tellario_${dir} INTERFACE -fsanitize=address,undefined)
    endif()
  endforeach()
  add_library(tellario_fuzz_console STATIC ${CMAKE_SOURCE_DIR}/platform/scripted_console.cpp)
  target_link_libraries(tellario_fuzz_console PUBLIC tellario_platform)
  target_compile_options(tellario_fuzz_console PRIVATE ${fuzz_flags})
  file(GLOB fuzz_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  # Every harness at once, for the CI's short runs over the seed corpus.
  add_custom_target(fuzz_harnesses)
  foreach(harness ${fuzz_files})
    get_filename_component(name ${harness} NAME_WE)
    add_executable(${name} ${harness})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer
                                           -fno-sanitize-recover=undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE tellario_app tellario_fuzz_console)
    add_dependencies(fuzz_harnesses ${name})
  endforeach()
elseif(TELLARIO_FUZZ)
  message(WARNING "TELLARIO_FUZZ needs clang; the fuzz harnesses are not built")
endif()
