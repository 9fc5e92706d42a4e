# Small helpers shared by every home of the build.

# Warnings on and fatal for our own code (never for GoogleTest).
function(kestovan_warnings Target)
	if(MSVC)
		target_compile_options(${Target} PRIVATE /W4 /WX)
	else()
		target_compile_options(${Target} PRIVATE -Wall -Wextra -Werror)
	endif()
endfunction()

# kestovan_add_test(Name SOURCES ... [LIBS ...] [TIMEOUT seconds] [RESOURCE_LOCK lock ...] [LABELS ...])
# One test executable, registered with CTest as one test with a timeout. CTest runs it under
# wine64 in the Windows leg (the toolchain's emulator). A source that does not exist stops the
# configuration: a suite is never silently left out.
function(kestovan_add_test Name)
	cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;RESOURCE_LOCK;LABELS;DEPENDS" ${ARGN})
	if(NOT ARG_TIMEOUT)
		set(ARG_TIMEOUT 120)
	endif()
	kestovan_require_sources(${Name} ${ARG_SOURCES})
	add_executable(${Name} ${ARG_SOURCES})
	kestovan_warnings(${Name})
	target_link_libraries(${Name} PRIVATE ${ARG_LIBS} kestovan_gtest_main)
	if(ARG_DEPENDS)
		add_dependencies(${Name} ${ARG_DEPENDS})
	endif()
	add_test(NAME ${Name} COMMAND ${Name} --gtest_brief=1 WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
	set_tests_properties(${Name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
	if(ARG_RESOURCE_LOCK)
		set_tests_properties(${Name} PROPERTIES RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
	endif()
	if(ARG_LABELS)
		set_tests_properties(${Name} PROPERTIES LABELS "${ARG_LABELS}")
	endif()
endfunction()

# Stops the configuration when a listed source of the target does not exist.
function(kestovan_require_sources Name)
	foreach(Source IN LISTS ARGN)
		get_filename_component(Path "${Source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
		if(NOT EXISTS "${Path}")
			message(FATAL_ERROR "${Name}: the source ${Source} does not exist (${Path})")
		endif()
	endforeach()
endfunction()

# kestovan_add_python_test(Name SCRIPT file [TIMEOUT seconds])
# A Python unittest script of a build tool, registered with CTest with a timeout. Build tools run on
# the build machine, so it runs there in every leg.
function(kestovan_add_python_test Name)
	cmake_parse_arguments(ARG "" "SCRIPT;TIMEOUT" "" ${ARGN})
	if(NOT ARG_TIMEOUT)
		set(ARG_TIMEOUT 60)
	endif()
	kestovan_require_sources(${Name} ${ARG_SCRIPT})
	get_filename_component(Script "${ARG_SCRIPT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
	add_test(NAME ${Name} COMMAND "${Python3_EXECUTABLE}" "${Script}" WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
	set_tests_properties(${Name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
