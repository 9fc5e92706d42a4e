// The registry file: where it is, reading it whole and replacing it atomically. Every call reads
// the file afresh, so other processes may change it at any time; a write holds FWriteLock around
// its whole read-modify-write cycle.
#pragma once

#include "RegistryData.h"

#include <string>

namespace WindowsStandIn
{
	// STANDIN_REGISTRY_FILE, else "$HOME/.kestovan-standin/registry.reg" (under /tmp without HOME).
	std::string RegistryFilePath();

	// A missing or empty file is an empty registry.
	LSTATUS LoadRegistry(FRegistry& Out);

	LSTATUS SaveRegistry(const FRegistry& Registry);

	// Serialises read-modify-write cycles of all processes on one registry file.
	class FWriteLock
	{
	public:
		FWriteLock();
		~FWriteLock();
		FWriteLock(const FWriteLock&) = delete;
		FWriteLock& operator=(const FWriteLock&) = delete;

		bool IsHeld() const { return Descriptor >= 0; }

	private:
		int Descriptor = -1;
	};
} // namespace WindowsStandIn
