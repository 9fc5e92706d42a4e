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
# wine64 in the Windows leg (the toolchain's emulator).
function(kestovan_add_test Name)
	cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;RESOURCE_LOCK;LABELS;DEPENDS" ${ARGN})
	if(NOT ARG_TIMEOUT)
		set(ARG_TIMEOUT 120)
	endif()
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
