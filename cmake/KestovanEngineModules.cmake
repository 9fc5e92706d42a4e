# Engine modules as the engine's build tool makes them: one target per module, whose include path
# holds only its own folders and those of the modules its <Module>.Build.cs names, so that a module
# it does not name cannot be included. Reflected headers get their generated code from
# tools/kestovan_header_tool.py, written into the build folder.

find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(KESTOVAN_HEADER_TOOL "${CMAKE_CURRENT_LIST_DIR}/../tools/kestovan_header_tool.py")

# kestovan_read_module_rules(<Build.cs> <out-public> <out-private>)
# The module names of PublicDependencyModuleNames and PrivateDependencyModuleNames, as added with
# AddRange(new string[] { ... }) or Add("..."). A dependency list written any other way is an error,
# so that a name is never silently left out.
function(kestovan_read_module_rules BuildCs OutPublic OutPrivate)
	file(READ "${BuildCs}" Text)
	# Comments name no module.
	string(REGEX REPLACE "//[^\n]*" "" Text "${Text}")
	foreach(Kind Public Private)
		set(Names)
		set(Rest "${Text}")
		while(Rest MATCHES "${Kind}DependencyModuleNames[ \t\r\n]*\\.[ \t\r\n]*([A-Za-z]+)[ \t\r\n]*\\(([^)]*)\\)(.*)$")
			set(Call "${CMAKE_MATCH_1}")
			set(Arguments "${CMAKE_MATCH_2}")
			set(Rest "${CMAKE_MATCH_3}")
			if(NOT Call STREQUAL "AddRange" AND NOT Call STREQUAL "Add")
				message(FATAL_ERROR "${BuildCs}: cannot read ${Kind}DependencyModuleNames.${Call}(...)")
			endif()
			string(REGEX MATCHALL "\"[A-Za-z0-9_]+\"" Quoted "${Arguments}")
			foreach(Name IN LISTS Quoted)
				string(REPLACE "\"" "" Name "${Name}")
				list(APPEND Names "${Name}")
			endforeach()
		endwhile()
		string(REGEX MATCHALL "${Kind}DependencyModuleNames" Mentions "${Text}")
		string(REGEX MATCHALL "${Kind}DependencyModuleNames[ \t\r\n]*\\.[ \t\r\n]*(AddRange|Add)[ \t\r\n]*\\(" Calls "${Text}")
		list(LENGTH Mentions MentionCount)
		list(LENGTH Calls CallCount)
		if(NOT MentionCount EQUAL CallCount)
			message(FATAL_ERROR "${BuildCs}: ${Kind}DependencyModuleNames is used in a way that cannot be read "
				"(only .AddRange(new string[] { ... }) and .Add(\"...\") are)")
		endif()
		list(REMOVE_DUPLICATES Names)
		set(${Out${Kind}} "${Names}" PARENT_SCOPE)
	endforeach()
endfunction()

# kestovan_link_engine_modules(<target> <Build.cs> <what>)
# Links the target to the stand-in's modules that the rules name: public ones PUBLIC, private ones
# PRIVATE. A named module the stand-in has no folder for is reported, not linked: nothing of it can
# then be included.
function(kestovan_link_engine_modules Target BuildCs)
	kestovan_read_module_rules("${BuildCs}" Public Private)
	set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${BuildCs}")
	set(Missing)
	foreach(Kind PUBLIC PRIVATE)
		if(Kind STREQUAL "PUBLIC")
			set(Names ${Public})
		else()
			set(Names ${Private})
		endif()
		foreach(Name IN LISTS Names)
			if(Name IN_LIST KESTOVAN_ENGINE_MODULE_NAMES)
				target_link_libraries(${Target} ${Kind} ${Name})
			else()
				list(APPEND Missing ${Name})
			endif()
		endforeach()
	endforeach()
	if(Missing)
		list(JOIN Missing ", " MissingText)
		message(STATUS "${Target}: the stand-in has no module ${MissingText} (named in ${BuildCs})")
	endif()
endfunction()

# kestovan_generate_reflection(<target> MODULE <module> HEADERS <header>...)
# Generates the reflection code of the headers into <build>/Intermediate/<module>, compiles the
# .gen.cpp files into the target and puts the folder on its include path. Every header edit
# regenerates; an output that comes out unchanged keeps its time stamp.
function(kestovan_generate_reflection Target)
	cmake_parse_arguments(ARG "" "MODULE" "HEADERS" ${ARGN})
	if(NOT ARG_MODULE OR NOT ARG_HEADERS)
		message(FATAL_ERROR "kestovan_generate_reflection(${Target}) needs MODULE and HEADERS")
	endif()
	set(OutDir "${CMAKE_BINARY_DIR}/Intermediate/${ARG_MODULE}")
	set(Outputs)
	set(Sources)
	set(Headers)
	foreach(Header IN LISTS ARG_HEADERS)
		get_filename_component(Header "${Header}" ABSOLUTE)
		if(NOT EXISTS "${Header}")
			message(FATAL_ERROR "kestovan_generate_reflection(${Target}): no header ${Header}")
		endif()
		get_filename_component(Name "${Header}" NAME_WE)
		list(APPEND Headers "${Header}")
		list(APPEND Outputs "${OutDir}/${Name}.generated.h" "${OutDir}/${Name}.gen.cpp")
		list(APPEND Sources "${OutDir}/${Name}.gen.cpp")
	endforeach()
	# The package's construct function comes after the classes, as the header tool's module file does.
	list(APPEND Outputs "${OutDir}/${ARG_MODULE}.init.gen.cpp")
	list(APPEND Sources "${OutDir}/${ARG_MODULE}.init.gen.cpp")
	add_custom_command(OUTPUT ${Outputs}
		COMMAND "${Python3_EXECUTABLE}" "${KESTOVAN_HEADER_TOOL}" --module "${ARG_MODULE}" --root "${PROJECT_SOURCE_DIR}"
			--output "${OutDir}" ${Headers}
		DEPENDS "${KESTOVAN_HEADER_TOOL}" ${Headers}
		COMMENT "Generating the reflection code of ${ARG_MODULE}"
		VERBATIM)
	target_sources(${Target} PRIVATE ${Sources})
	target_include_directories(${Target} PUBLIC "${OutDir}")
endfunction()

# kestovan_generate_module_reflection(<target> <module> <folder>)
# Every header under the folder that contains "UCLASS(" is reflected. The headers are watched by
# the configuration, so a header that gains or loses a UCLASS is found at the next build.
function(kestovan_generate_module_reflection Target Module Folder)
	file(GLOB_RECURSE Candidates CONFIGURE_DEPENDS "${Folder}/*.h")
	list(SORT Candidates)
	set(Reflected)
	foreach(Header IN LISTS Candidates)
		file(READ "${Header}" Text)
		string(FIND "${Text}" "UCLASS(" Found)
		if(NOT Found EQUAL -1)
			list(APPEND Reflected "${Header}")
		endif()
	endforeach()
	set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${Candidates})
	if(Reflected)
		kestovan_generate_reflection(${Target} MODULE ${Module} HEADERS ${Reflected})
	endif()
endfunction()
