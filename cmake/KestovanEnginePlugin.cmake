# Builds an engine plug-in's module the way the engine's build tool would for a monolithic game:
# a static library of Source/<Module>/Private/*.cpp with Public/ as its interface, compiled as
# C++14 as the engine compiles a project's modules, seeing only the engine modules its
# <Module>.Build.cs names. The reflected headers of Public/ get their generated code in the build
# folder. Programs link the target <Module>Linked, which keeps every object file of the library, so
# that the module's static registration (and its classes' registration records) survives the link.
function(kestovan_add_engine_plugin_module PluginDir Module)
	set(ModuleDir "${PluginDir}/Source/${Module}")
	file(GLOB_RECURSE Sources CONFIGURE_DEPENDS "${ModuleDir}/Private/*.cpp")
	add_library(${Module} STATIC ${Sources})
	set_target_properties(${Module} PROPERTIES CXX_STANDARD 14 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
	string(TOUPPER "${Module}" ModuleUpper)
	target_compile_definitions(${Module} PUBLIC ${ModuleUpper}_API=)
	target_include_directories(${Module} PUBLIC "${ModuleDir}/Public" PRIVATE "${ModuleDir}/Private")
	kestovan_link_engine_modules(${Module} "${ModuleDir}/${Module}.Build.cs")
	kestovan_generate_module_reflection(${Module} ${Module} "${ModuleDir}/Public")
	kestovan_warnings(${Module})

	add_library(${Module}Linked INTERFACE)
	target_link_libraries(${Module}Linked INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${Module}>")
	# Tests reach the module's private declarations.
	add_library(${Module}Private INTERFACE)
	target_include_directories(${Module}Private INTERFACE "${ModuleDir}/Private")
	target_link_libraries(${Module}Private INTERFACE ${Module}Linked)
endfunction()
