# Read by cpack before it packages (CPACK_PROJECT_CONFIG_FILE). The Debian
# package holds a build of its own, in a tree beside the one cpack runs in,
# which stays as it is (linked static by default, for the quickest start):
# - linked against the system's shared libraries (KELVORAN_STATIC_RUNTIME=OFF),
#   so that the security updates of the C library and ncurses reach the
#   program, dpkg-shlibdeps can name what it needs, and LD_PRELOAD tools work;
# - compiled and linked with dpkg-buildflags' flags, with every hardening
#   feature dpkg knows unless DEB_BUILD_MAINT_OPTIONS says otherwise.
# Other generators package the build tree as it is.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(source ${CPACK_KELVORAN_SOURCE_DIR})
set(tree ${CPACK_KELVORAN_PACKAGE_TREE})
find_program(dpkg_buildflags dpkg-buildflags)
if(NOT dpkg_buildflags)
  message(FATAL_ERROR "The Debian package is built with the flags of dpkg-buildflags: install dpkg-dev")
endif()
if(NOT DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
endif()
# Run in the sources, so that their path in the objects is mapped to ".".
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${dpkg_buildflags} --get ${kind} WORKING_DIRECTORY ${source}
                  OUTPUT_VARIABLE ${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Stack clash protection and control-flow protection, which hardening-check
# asks for: dpkg-buildflags gives them itself only from dpkg 1.22 on. Added
# where it does not and the compiler takes them (control-flow protection is
# for x86 alone).
foreach(flag -fstack-clash-protection -fcf-protection)
  if(NOT " ${CXXFLAGS} " MATCHES " ${flag}[ =]")
    execute_process(COMMAND ${CPACK_KELVORAN_CXX_COMPILER} -Werror ${flag} -x c++ -c -o /dev/null /dev/null
                    RESULT_VARIABLE refused OUTPUT_QUIET ERROR_QUIET)
    if(refused EQUAL 0)
      string(APPEND CXXFLAGS " ${flag}")
    endif()
  endif()
endforeach()

# The output of a step shown only when it fails.
function(package_build_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT failed EQUAL 0)
    message(FATAL_ERROR "${output}\n${what} of the package's program failed (${failed})")
  endif()
endfunction()

message(STATUS "CPack: - Building the package's program in ${tree}")
message(STATUS "CPack: - with ${CPPFLAGS} ${CXXFLAGS} ${LDFLAGS}")
package_build_step("The configuration"
  ${CPACK_KELVORAN_CMAKE} -S ${source} -B ${tree} -G ${CPACK_KELVORAN_GENERATOR}
  -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DKELVORAN_STATIC_RUNTIME=OFF
  -DCMAKE_CXX_COMPILER=${CPACK_KELVORAN_CXX_COMPILER}
  "-DCMAKE_CXX_FLAGS=${CPPFLAGS} ${CXXFLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS}"
  "-DCPACK_PACKAGE_CONTACT=${CPACK_PACKAGE_CONTACT}")
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
package_build_step("The build" ${CPACK_KELVORAN_CMAKE} --build ${tree} --parallel ${jobs})

set(CPACK_INSTALL_CMAKE_PROJECTS "${tree};${CPACK_PACKAGE_NAME};ALL;/")
