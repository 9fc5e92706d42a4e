/*
 * Loads the staged socket library once per process and binds its exports to typed pointers; the
 * first failure stays in Error, which callers check before they use any pointer.
 */
#include "SocketLibraryBinding.h"

namespace KestovanBench
{
	FSocketLibrary::FSocketLibrary() : Library(KestovanTest::StagedLibrary())
	{
		if (!Library.IsLoaded())
		{
			Error = "cannot load " + KestovanTest::Utf8(KestovanTest::StagedLibrary()) + ": " + Library.Error();
			return;
		}
		auto Bind = [this](auto& Out, const char* Name)
		{
			Out = Library.Function<std::remove_reference_t<decltype(Out)>>(Name);
			// Keeps the first missing name; the later exports are still looked up.
			if (!Out && Error.empty())
			{
				Error = std::string("the library lacks ") + Name;
			}
		};
		Bind(Connect, "connect");
		Bind(Disconnect, "disconnect");
		Bind(EmptyLists, "emptyLists");
		Bind(IsConnected, "isConnectedToKestovan");
		Bind(SubscribeCamera, "subscribeCameraWithID");
		Bind(SubscribeModel, "subscribeModelWithID");
		Bind(SubscribeBox, "subscribeBoundingBox");
	}

	FSocketLibrary& FSocketLibrary::Get()
	{
		static FSocketLibrary Loaded;
		return Loaded;
	}
} // namespace KestovanBench
