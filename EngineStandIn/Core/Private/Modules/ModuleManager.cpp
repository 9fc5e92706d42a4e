/*
 * Keeps the list of modules linked into the program and starts and stops them by name.
 * Registration only records a name and an initializer; the module object is made when it is first
 * loaded. An entry outlives its module, so an unloaded module can be loaded again. The order in
 * which start-ups finish is recorded and decides the order of shut-down. Loading and unloading
 * belong to the game thread, and the list itself has no lock.
 */
#include "Modules/ModuleManager.h"

#include "CoreGlobals.h"
#include "Logging/LogMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogModuleManager, Log, All);

FModuleManager& FModuleManager::Get()
{
	// Never destroyed: registrants reach it during static initialisation, and modules that refuse
	// automatic shut-down stay loaded until the process ends.
	static FModuleManager* Instance = new FModuleManager();
	return *Instance;
}

FModuleManager::FModuleInfo* FModuleManager::FindModule(const FName InModuleName)
{
	for (FModuleInfo* Info : Modules)
	{
		if (Info->Name == InModuleName)
		{
			return Info;
		}
	}
	return nullptr;
}

const FModuleManager::FModuleInfo* FModuleManager::FindModule(const FName InModuleName) const
{
	// Casting const away is sound because the search changes nothing, and the result is const
	// again.
	return const_cast<FModuleManager*>(this)->FindModule(InModuleName);
}

void FModuleManager::RegisterStaticallyLinkedModule(const FName InModuleName,
													const FInitializeStaticallyLinkedModule& InInitializerDelegate)
{
	checkf(!InModuleName.IsNone(), TEXT("A statically linked module needs a name"));
	// Lookups return the first entry with a name, so a duplicate could never be reached.
	checkf(FindModule(InModuleName) == nullptr, TEXT("Module '%s' is registered twice"), *InModuleName.ToString());
	checkf(InInitializerDelegate.IsBound(), TEXT("Module '%s' is registered without an initializer"),
		   *InModuleName.ToString());
	FModuleInfo* Info = new FModuleInfo();
	Info->Name = InModuleName;
	Info->Initializer = InInitializerDelegate;
	Modules.Add(Info);
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	checkf(IsInGameThread(), TEXT("Modules are loaded on the game thread only"));
	FModuleInfo* Info = FindModule(InModuleName);
	if (Info == nullptr)
	{
		UE_LOG(LogModuleManager, Warning, TEXT("No module named '%s' is linked into this program."),
			   *InModuleName.ToString());
		return nullptr;
	}
	// Loading twice gives the same object without a second start-up. This also ends the recursion
	// when a module asks for itself while starting.
	if (Info->Module != nullptr)
	{
		return Info->Module;
	}
	IModuleInterface* Module = Info->Initializer.Execute();
	checkf(Module != nullptr, TEXT("The initializer of module '%s' made no module"), *InModuleName.ToString());
	// Set before start-up, so that the module is found while it starts.
	Info->Module = Module;
	Module->StartupModule();
	// Numbered after start-up, so modules loaded from within it get lower numbers. If A loads B
	// while starting, B gets 0 and A gets 1, and at shut-down A goes before B.
	Info->LoadOrder = NextLoadOrder++;
	UE_LOG(LogModuleManager, Verbose, TEXT("Module '%s' started."), *InModuleName.ToString());
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	IModuleInterface* Module = LoadModule(InModuleName);
	checkf(Module != nullptr, TEXT("Unable to load module '%s'"), *InModuleName.ToString());
	return *Module;
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName) const
{
	// A registered module that is not loaded gives null, just as an unknown name does.
	const FModuleInfo* Info = FindModule(InModuleName);
	return Info ? Info->Module : nullptr;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	return GetModule(InModuleName) != nullptr;
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	// FNAME_Find looks the name up without adding it. An unknown name becomes None, which
	// registration refuses, so it matches no entry.
	return FindModule(FName(ModuleName, FNAME_Find)) != nullptr;
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool bIsShutdown)
{
	checkf(IsInGameThread(), TEXT("Modules are unloaded on the game thread only"));
	FModuleInfo* Info = FindModule(InModuleName);
	if (Info == nullptr || Info->Module == nullptr)
	{
		return false;
	}
	IModuleInterface* Module = Info->Module;
	// The module can still be looked up while it shuts down; its pointer is cleared before the
	// delete, so a lookup from its destructor finds nothing.
	Module->ShutdownModule();
	Info->Module = nullptr;
	Info->LoadOrder = INDEX_NONE;
	delete Module;
	UE_LOG(LogModuleManager, Verbose, TEXT("Module '%s' shut down%s."), *InModuleName.ToString(),
		   bIsShutdown ? TEXT(" at exit") : TEXT(""));
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	TArray<FModuleInfo*> Loaded;
	for (FModuleInfo* Info : Modules)
	{
		// A module still inside StartupModule has its pointer set but no order of its own yet.
		if (Info->Module != nullptr && Info->LoadOrder != INDEX_NONE)
		{
			Loaded.Add(Info);
		}
	}
	// Highest number first, so a module stops before those it loaded during its own start-up.
	Loaded.Sort([](const FModuleInfo* A, const FModuleInfo* B) { return A->LoadOrder > B->LoadOrder; });
	for (FModuleInfo* Info : Loaded)
	{
		// Modules that refuse are left loaded and do not get their ShutdownModule call from here.
		if (Info->Module->SupportsAutomaticShutdown())
		{
			UnloadModule(Info->Name, true);
		}
	}
}

TArray<FName> FModuleManager::GetLoadedModuleNames() const
{
	TArray<const FModuleInfo*> Loaded;
	for (const FModuleInfo* Info : Modules)
	{
		if (Info->Module != nullptr && Info->LoadOrder != INDEX_NONE)
		{
			Loaded.Add(Info);
		}
	}
	// Oldest first, the reverse of the shut-down order.
	Loaded.Sort([](const FModuleInfo* A, const FModuleInfo* B) { return A->LoadOrder < B->LoadOrder; });
	TArray<FName> Names;
	for (const FModuleInfo* Info : Loaded)
	{
		Names.Add(Info->Name);
	}
	return Names;
}
