// Records every name looked up with FPlatformProcess::GetDllExport while the spy lives, in order,
// from any thread, whether or not the library has it. Spies may nest; each records everything.
#pragma once

#include "CoreMinimal.h"

#include <mutex>

class FDllExportSpy
{
public:
	FDllExportSpy();
	~FDllExportSpy();
	FDllExportSpy(const FDllExportSpy&) = delete;
	FDllExportSpy& operator=(const FDllExportSpy&) = delete;

	TArray<FString> GetNames() const;
	int32 Num() const;

	// Called by GetDllExport for every lookup.
	static void RecordWithAll(const TCHAR* Name);

private:
	mutable std::mutex Mutex;
	TArray<FString> Names;
};
