// The staged socket library loaded by path with local scope, as the plug-in loads it, with the
// exports the benchmarks call bound by name. One per process: the library has one connection.
#pragma once

#include "KestovanSocket.h"
#include "KestovanTestSupport.h"

#include <string>

namespace KestovanBench
{
	struct FSocketLibrary
	{
		FSocketLibrary();
		// Empty when every export below was found.
		std::string Error;

		decltype(&::connect) Connect = nullptr;
		decltype(&::disconnect) Disconnect = nullptr;
		decltype(&::emptyLists) EmptyLists = nullptr;
		decltype(&::isConnectedToKestovan) IsConnected = nullptr;
		decltype(&::subscribeCameraWithID) SubscribeCamera = nullptr;
		decltype(&::subscribeModelWithID) SubscribeModel = nullptr;
		decltype(&::subscribeBoundingBox) SubscribeBox = nullptr;

		// Loaded on first use, released at the end of the program (after disconnect).
		static FSocketLibrary& Get();

	private:
		KestovanTest::FLibrary Library;
	};
} // namespace KestovanBench
