// FModuleManager: the engine's table of modules. Every module here is statically linked, as in a
// monolithic game: IMPLEMENT_MODULE leaves a registrant object whose construction, during static
// initialisation, enters the module's name and an initializer delegate in the table. LoadModule runs
// the initializer (which makes the module object; the manager owns it from then on) and then the
// module's StartupModule. UnloadModulesAtShutdown shuts the loaded modules down in the reverse order
// in which their StartupModule finished, and deletes them; a module that refuses automatic
// shut-down stays loaded. After that a module can be loaded again (the stand-in's engine can be
// started again in the same process).
//
// Registration may happen during static initialisation; everything else runs on the game thread.
#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

class CORE_API FModuleManager
{
public:
	DECLARE_DELEGATE_RetVal(IModuleInterface*, FInitializeStaticallyLinkedModule);

	static FModuleManager& Get();

	// A second registration under the same name is a programmer error.
	void RegisterStaticallyLinkedModule(const FName InModuleName,
										const FInitializeStaticallyLinkedModule& InInitializerDelegate);

	// The loaded module, loading it first when needed; null (with a warning) when no module of that
	// name is linked in.
	IModuleInterface* LoadModule(const FName InModuleName);
	IModuleInterface& LoadModuleChecked(const FName InModuleName);
	IModuleInterface* GetModule(const FName InModuleName) const;
	bool IsModuleLoaded(const FName InModuleName) const;
	bool ModuleExists(const TCHAR* ModuleName) const;

	template <typename TModuleInterface> static TModuleInterface& LoadModuleChecked(const FName InModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(InModuleName));
	}
	template <typename TModuleInterface> static TModuleInterface* LoadModulePtr(const FName InModuleName)
	{
		return static_cast<TModuleInterface*>(Get().LoadModule(InModuleName));
	}
	template <typename TModuleInterface> static TModuleInterface& GetModuleChecked(const FName InModuleName)
	{
		IModuleInterface* Module = Get().GetModule(InModuleName);
		checkf(Module != nullptr, TEXT("Module '%s' is not loaded"), *InModuleName.ToString());
		return static_cast<TModuleInterface&>(*Module);
	}

	// Shuts one module down (ShutdownModule, then deletes it); false when it was not loaded.
	bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);
	void UnloadModulesAtShutdown();

	// The loaded modules' names in the order their start-up finished.
	TArray<FName> GetLoadedModuleNames() const;

private:
	FModuleManager() = default;
	FModuleManager(const FModuleManager&) = delete;
	FModuleManager& operator=(const FModuleManager&) = delete;

	struct FModuleInfo
	{
		FName Name;
		FInitializeStaticallyLinkedModule Initializer;
		IModuleInterface* Module = nullptr;
		// Set when StartupModule has finished; larger is later.
		int32 LoadOrder = INDEX_NONE;
	};

	FModuleInfo* FindModule(const FName InModuleName);
	const FModuleInfo* FindModule(const FName InModuleName) const;

	TArray<FModuleInfo*> Modules;
	int32 NextLoadOrder = 0;
};

// Enters a statically linked module in the manager's table when constructed.
template <class ModuleClass> class FStaticallyLinkedModuleRegistrant
{
public:
	explicit FStaticallyLinkedModuleRegistrant(const ANSICHAR* InModuleName)
	{
		// Bound to this registrant, which lives until static destruction.
		FModuleManager::FInitializeStaticallyLinkedModule InitializerDelegate =
			FModuleManager::FInitializeStaticallyLinkedModule::CreateRaw(
				this, &FStaticallyLinkedModuleRegistrant<ModuleClass>::InitializeModule);
		FModuleManager::Get().RegisterStaticallyLinkedModule(FName(InModuleName), InitializerDelegate);
	}

	// The manager owns the module object from here on.
	IModuleInterface* InitializeModule() { return new ModuleClass(); }
};

// Module implementations that need nothing of their own.
class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	bool IsGameModule() const override { return true; }
};

// The empty function is what a program references to keep the module's object file, and with it the
// registrant, in the link.
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                                  \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(#ModuleName);               \
	void EmptyLinkFunctionForStaticInitialization##ModuleName() {}

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)
