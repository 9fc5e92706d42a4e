/*
 * Each library function turns its name and arguments into one line and passes it to Record, which
 * appends it to a shared text that recorderCalls hands out. Functions that take a callback also
 * keep it in a global, one per kind, and connect or the recorderFire functions later call whatever
 * is stored there. This state lasts as long as the library stays loaded, so recorderReset is what
 * separates one test's calls and callbacks from the next.
 */
#include "RecordingSocketLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace
{
	typedef void (*ConnectionCallback)();
	typedef void (*CameraCallback)(const char*, float, float, float, float, float, float, float, float, float, float,
								   float, float, float);
	typedef void (*ModelCallback)(const char*, int32_t, float, float, float, float, float, float, float, float, float,
								  float, float, float);

	std::mutex Mutex;
	std::string Calls;
	std::string Snapshot;
	int32_t ConnectBehaviour = RecorderConnectRecordOnly;
	ConnectionCallback OnConnect = nullptr;
	ConnectionCallback OnDisconnect = nullptr;
	CameraCallback OnCamera = nullptr;
	ModelCallback OnModel = nullptr;

	// Null gets its own text because a std::string must not be built from a null pointer; an empty
	// argument leaves nothing between its separators.
	std::string Text(const char* Value)
	{
		return Value ? Value : "(null)";
	}

	// Each number brings its own leading separator, so the result can directly follow a label: 50
	// and 180 give "|50|180".
	std::string Numbers(const float* Values, int Count)
	{
		std::string Out;
		for (int Index = 0; Index < Count; ++Index)
		{
			Out += "|" + RecorderNumber(Values[Index]);
		}
		return Out;
	}

	// With KESTOVAN_RECORDER_FILE set, each call is also appended to that file at once, so that a
	// process's last calls (during its exit, say) can be read after it has gone.
	void Record(const std::string& Line)
	{
		// Held through the file write as well, so lines from several threads keep the same order
		// in memory and in the file.
		std::lock_guard<std::mutex> Lock(Mutex);
		Calls += Line + "\n";
		if (const char* Path = std::getenv("KESTOVAN_RECORDER_FILE"))
		{
			// Binary mode keeps the line ending a single byte on Windows too. If the file can't be
			// opened, the line is still kept in memory.
			if (FILE* File = std::fopen(Path, "ab"))
			{
				std::fputs((Line + "\n").c_str(), File);
				std::fclose(File);
			}
		}
	}
} // namespace

RECORDER_EXPORT const char* getVersion()
{
	Record("getVersion");
	return "recorder";
}
RECORDER_EXPORT void connect(const char* Section, const char* Project)
{
	// Recorded before any callback runs, so calls made from inside the callback are listed after
	// this one. Record has also released its non-recursive mutex by then, so the callback may call
	// the library again.
	Record("connect|" + Text(Section) + "|" + Text(Project));
	if (ConnectBehaviour == RecorderConnectCallsConnection && OnConnect)
		OnConnect();
	if (ConnectBehaviour == RecorderConnectCallsDisconnection && OnDisconnect)
		OnDisconnect();
}
RECORDER_EXPORT void disconnect()
{
	Record("disconnect");
}
RECORDER_EXPORT void setUpdateSection(const char* Section)
{
	Record("setUpdateSection|" + Text(Section));
}
RECORDER_EXPORT int32_t initSystem()
{
	Record("initSystem");
	return 1;
}
RECORDER_EXPORT void startKestovan(const char* Argument)
{
	Record("startKestovan|" + Text(Argument));
}
RECORDER_EXPORT void showDebug(int32_t Show)
{
	Record("showDebug|" + std::to_string(Show));
}
RECORDER_EXPORT void emptyLists()
{
	Record("emptyLists");
}
RECORDER_EXPORT int32_t isConnectedToKestovan()
{
	Record("isConnectedToKestovan");
	// The answer is fixed, even after connect has called the connection callback.
	return 0;
}
RECORDER_EXPORT void addDisconnectionCallBack(ConnectionCallback Callback)
{
	OnDisconnect = Callback;
	Record(std::string("addDisconnectionCallBack|") + (Callback ? "callback" : "null"));
}
RECORDER_EXPORT void addConnectionCallBack(ConnectionCallback Callback)
{
	OnConnect = Callback;
	Record(std::string("addConnectionCallBack|") + (Callback ? "callback" : "null"));
}
RECORDER_EXPORT const char* getExePath()
{
	Record("getExePath");
	return "";
}
RECORDER_EXPORT const char* getDllPath()
{
	Record("getDllPath");
	return "";
}
RECORDER_EXPORT int32_t subscribeChannel(const char* Channel)
{
	Record("subscribeChannel|" + Text(Channel));
	return 0;
}
RECORDER_EXPORT void subscribeCameraWithID(const char* Id, const char* Label, CameraCallback Callback)
{
	// One slot serves all identifiers: a later subscription replaces the callback, and
	// unSubscribeCamera leaves it in place.
	OnCamera = Callback;
	Record("subscribeCameraWithID|" + Text(Id) + "|" + Text(Label) + "|" + (Callback ? "callback" : "null"));
}
RECORDER_EXPORT void unSubscribeCamera(const char* Id)
{
	Record("unSubscribeCamera|" + Text(Id));
}
RECORDER_EXPORT void subscribeBoundingBox(const char* Id, const char* Label, float A, float B, float C, float D,
										  float E, float F, float G, float H, float I, float J, float K, float L)
{
	// Kept in parameter order, which is the order of the recorded line; the count passed to
	// Numbers must match this array.
	const float Values[] = {A, B, C, D, E, F, G, H, I, J, K, L};
	Record("subscribeBoundingBox|" + Text(Id) + "|" + Text(Label) + Numbers(Values, 12));
}
RECORDER_EXPORT void unSubscribeBoundingBox(const char* Id)
{
	Record("unSubscribeBoundingBox|" + Text(Id));
}
RECORDER_EXPORT void subscribeModelWithID(const char* Id, const char* Label, float A, float B, float C, float D,
										  float E, float F, float G, float H, float I, float J, float K, float L,
										  ModelCallback Callback)
{
	OnModel = Callback;
	const float Values[] = {A, B, C, D, E, F, G, H, I, J, K, L};
	Record("subscribeModelWithID|" + Text(Id) + "|" + Text(Label) + Numbers(Values, 12) + "|" +
		   (Callback ? "callback" : "null"));
}
RECORDER_EXPORT void unSubscribeModel(const char* Id)
{
	Record("unSubscribeModel|" + Text(Id));
}

RECORDER_EXPORT const char* recorderCalls()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	// Handing out a copy keeps the returned text steady while further calls grow Calls; the next
	// recorderCalls overwrites it.
	Snapshot = Calls;
	return Snapshot.c_str();
}
RECORDER_EXPORT void recorderReset()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	// Snapshot is left alone, so text fetched before the reset stays readable.
	Calls.clear();
	ConnectBehaviour = RecorderConnectRecordOnly;
	OnConnect = OnDisconnect = nullptr;
	OnCamera = nullptr;
	OnModel = nullptr;
}
RECORDER_EXPORT void recorderSetConnectBehaviour(int32_t Behaviour)
{
	// Any value other than the two callback behaviours makes connect only record.
	ConnectBehaviour = Behaviour;
}
RECORDER_EXPORT void recorderFireConnection()
{
	if (OnConnect)
		OnConnect();
}
RECORDER_EXPORT void recorderFireDisconnection()
{
	if (OnDisconnect)
		OnDisconnect();
}
RECORDER_EXPORT void recorderFireCamera(const char* Id, const float* V)
{
	// V must hold 13 floats; it isn't read when no callback is stored.
	if (OnCamera)
		OnCamera(Id, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10], V[11], V[12]);
}
RECORDER_EXPORT void recorderFireModel(const char* Id, int32_t Visible, const float* V)
{
	// Here V needs 12 floats, as visibility travels separately.
	if (OnModel)
		OnModel(Id, Visible, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10], V[11]);
}
