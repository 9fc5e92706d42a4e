// The twenty exports: thin C functions over FClient. No C++ type or exception leaves them.
//
// This is the only file that defines `connect`; it includes no socket header, and nothing in it
// calls a socket function, so no call of the library's own can bind to the export.
//
// Variants built for the loader's tests leave one export out: KESTOVAN_WITHOUT_<name>.

#include "KestovanSocket.h"

#include "Client.h"
#include "Log.h"

#include <array>
#include <exception>

using Kestovan::ESubscriptionKind;
using Kestovan::FClient;

namespace
{
	// Nothing may unwind into the caller, which is C.
	template <typename FBody> void Guarded(const char* Export, FBody&& Body) noexcept
	{
		try
		{
			Body();
		}
		catch (const std::exception& Error)
		{
			Kestovan::Log::Info(std::string(Export) + ": " + Error.what());
		}
		catch (...)
		{
			Kestovan::Log::Info(std::string(Export) + ": unexpected failure");
		}
	}
} // namespace

extern "C"
{
#ifndef KESTOVAN_WITHOUT_getVersion
	KESTOVAN_SOCKET_API const char* getVersion(void)
	{
		return "1.0.0";
	}
#endif

#ifndef KESTOVAN_WITHOUT_connect
	KESTOVAN_SOCKET_API void connect(const char* section, const char* project)
	{
		Guarded("connect", [&] { FClient::Get().Connect(section, project); });
	}
#endif

#ifndef KESTOVAN_WITHOUT_disconnect
	KESTOVAN_SOCKET_API void disconnect(void)
	{
		Guarded("disconnect", [] { FClient::Get().Disconnect(); });
	}
#endif

#ifndef KESTOVAN_WITHOUT_setUpdateSection
	KESTOVAN_SOCKET_API void setUpdateSection(const char* section)
	{
		Guarded("setUpdateSection", [&] { FClient::Get().SetUpdateSection(section); });
	}
#endif

#ifndef KESTOVAN_WITHOUT_initSystem
	KESTOVAN_SOCKET_API int32_t initSystem(void)
	{
		return Kestovan::Platform::InitSockets() ? 1 : 0;
	}
#endif

#ifndef KESTOVAN_WITHOUT_startKestovan
	KESTOVAN_SOCKET_API void startKestovan(const char* argument)
	{
		Guarded("startKestovan", [&] { FClient::Get().StartController(argument); });
	}
#endif

#ifndef KESTOVAN_WITHOUT_showDebug
	KESTOVAN_SOCKET_API void showDebug(int32_t enabled)
	{
		Kestovan::Log::SetDebug(enabled != 0);
	}
#endif

#ifndef KESTOVAN_WITHOUT_emptyLists
	KESTOVAN_SOCKET_API void emptyLists(void)
	{
		Guarded("emptyLists", [] { FClient::Get().EmptyLists(); });
	}
#endif

#ifndef KESTOVAN_WITHOUT_isConnectedToKestovan
	KESTOVAN_SOCKET_API int32_t isConnectedToKestovan(void)
	{
		return FClient::Get().IsConnected() ? 1 : 0;
	}
#endif

#ifndef KESTOVAN_WITHOUT_addDisconnectionCallBack
	KESTOVAN_SOCKET_API void addDisconnectionCallBack(KestovanDisconnectionCallback callback)
	{
		FClient::Get().SetDisconnectionCallback(callback);
	}
#endif

#ifndef KESTOVAN_WITHOUT_addConnectionCallBack
	KESTOVAN_SOCKET_API void addConnectionCallBack(KestovanConnectionCallback callback)
	{
		FClient::Get().SetConnectionCallback(callback);
	}
#endif

#ifndef KESTOVAN_WITHOUT_getExePath
	KESTOVAN_SOCKET_API const char* getExePath(void)
	{
		return FClient::ControllerPath().c_str();
	}
#endif

#ifndef KESTOVAN_WITHOUT_getDllPath
	KESTOVAN_SOCKET_API const char* getDllPath(void)
	{
		return FClient::LibraryPath().c_str();
	}
#endif

#ifndef KESTOVAN_WITHOUT_subscribeChannel
	KESTOVAN_SOCKET_API int32_t subscribeChannel(const char* channel)
	{
		Guarded("subscribeChannel",
				[&]
				{
					Kestovan::Log::Info(std::string("subscribeChannel: this controller offers no channels; \"") +
										(channel ? channel : "") + "\" ignored");
				});
		return 0;
	}
#endif

#ifndef KESTOVAN_WITHOUT_subscribeCameraWithID
	KESTOVAN_SOCKET_API void subscribeCameraWithID(const char* id, const char* label, KestovanCameraCallback callback)
	{
		Guarded("subscribeCameraWithID", [&] { FClient::Get().SubscribeCamera(id, label, callback); });
	}
#endif

#ifndef KESTOVAN_WITHOUT_unSubscribeCamera
	KESTOVAN_SOCKET_API void unSubscribeCamera(const char* id)
	{
		Guarded("unSubscribeCamera", [&] { FClient::Get().Unsubscribe(ESubscriptionKind::Camera, id); });
	}
#endif

#ifndef KESTOVAN_WITHOUT_subscribeBoundingBox
	KESTOVAN_SOCKET_API void subscribeBoundingBox(const char* id, const char* label, float pox, float poy, float poz,
												  float vxx, float vxy, float vxz, float vyx, float vyy, float vyz,
												  float vzx, float vzy, float vzz)
	{
		Guarded(
			"subscribeBoundingBox",
			[&] {
				FClient::Get().SubscribeBox(id, label, {pox, poy, poz, vxx, vxy, vxz, vyx, vyy, vyz, vzx, vzy, vzz});
			});
	}
#endif

#ifndef KESTOVAN_WITHOUT_unSubscribeBoundingBox
	KESTOVAN_SOCKET_API void unSubscribeBoundingBox(const char* id)
	{
		Guarded("unSubscribeBoundingBox", [&] { FClient::Get().Unsubscribe(ESubscriptionKind::Box, id); });
	}
#endif

#ifndef KESTOVAN_WITHOUT_subscribeModelWithID
	KESTOVAN_SOCKET_API void subscribeModelWithID(const char* id, const char* label, float pox, float poy, float poz,
												  float vxx, float vxy, float vxz, float vyx, float vyy, float vyz,
												  float vzx, float vzy, float vzz, KestovanModelCallback callback)
	{
		Guarded("subscribeModelWithID",
				[&] {
					FClient::Get().SubscribeModel(
						id, label, {pox, poy, poz, vxx, vxy, vxz, vyx, vyy, vyz, vzx, vzy, vzz}, callback);
				});
	}
#endif

#ifndef KESTOVAN_WITHOUT_unSubscribeModel
	KESTOVAN_SOCKET_API void unSubscribeModel(const char* id)
	{
		Guarded("unSubscribeModel", [&] { FClient::Get().Unsubscribe(ESubscriptionKind::Model, id); });
	}
#endif
}
