// A stand-in for the controller's socket library that records every call, for the plug-in's
// tests: it exports the twenty functions under their names and shapes, plus the "recorder*"
// functions below, which a test looks up on the same loaded library. It starts nothing and
// connects nowhere; the callbacks run when the test fires them, on the test's thread.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define RECORDER_EXPORT extern "C" __declspec(dllexport)
#else
#define RECORDER_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// What connect() does besides recording the call.
enum RecorderConnectBehaviour : int32_t
{
	RecorderConnectRecordOnly = 0,
	RecorderConnectCallsConnection = 1,	   // calls the connection callback before returning
	RecorderConnectCallsDisconnection = 2, // calls the disconnection callback before returning
};

// The calls so far, one per line: the function's name, then its arguments separated by "|",
// numbers printed with %g, callbacks as "callback" or "null". Valid until the next recorder call.
typedef const char* (*RecorderCallsFunction)();
typedef void (*RecorderResetFunction)();
typedef void (*RecorderSetConnectBehaviourFunction)(int32_t Behaviour);
typedef void (*RecorderFireFunction)();
typedef void (*RecorderFireCameraFunction)(const char* Id, const float* Values13);
typedef void (*RecorderFireModelFunction)(const char* Id, int32_t Visible, const float* Values12);
