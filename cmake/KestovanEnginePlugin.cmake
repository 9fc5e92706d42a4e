# Builds an engine plug-in's module the way the engine's build tool would for a monolithic game:
# a static library of Source/<Module>/Private/*.cpp with Public/ as its interface. Programs link
# the target <Module>Linked, which keeps every object file of the library, so that the module's
# static registration (and its classes' registration records) survives the link.
function(kestovan_add_engine_plugin_module PluginDir Module)
	set(ModuleDir "${PluginDir}/Source/${Module}")
	file(GLOB_RECURSE Sources CONFIGURE_DEPENDS "${ModuleDir}/Private/*.cpp")
	add_library(${Module} STATIC ${Sources})
	string(TOUPPER "${Module}" ModuleUpper)
	target_compile_definitions(${Module} PUBLIC ${ModuleUpper}_API=)
	target_include_directories(${Module} PUBLIC "${ModuleDir}/Public" PRIVATE "${ModuleDir}/Private")
	target_link_libraries(${Module} PUBLIC EngineStandIn)
	kestovan_warnings(${Module})

	add_library(${Module}Linked INTERFACE)
	target_link_libraries(${Module}Linked INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${Module}>")
	# Tests reach the module's private declarations.
	add_library(${Module}Private INTERFACE)
	target_include_directories(${Module}Private INTERFACE "${ModuleDir}/Private")
	target_link_libraries(${Module}Private INTERFACE ${Module}Linked)
endfunction()
