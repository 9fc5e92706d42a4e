// A stand-in for the controller's socket library that records every call, for the plug-in's
// tests: it exports the twenty functions under their names and shapes, plus the "recorder*"
// functions below, which a test looks up on the same loaded library. It starts nothing and
// connects nowhere; the callbacks run when the test fires them, on the test's thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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
// numbers printed with %.9g (so that two different floats never print alike; a NaN as its bits,
// "nan(0x7fc00000)"), callbacks as "callback" or "null". Valid until the next recorder call.
typedef const char* (*RecorderCallsFunction)();
typedef void (*RecorderResetFunction)();
typedef void (*RecorderSetConnectBehaviourFunction)(int32_t Behaviour);
typedef void (*RecorderFireFunction)();
typedef void (*RecorderFireCameraFunction)(const char* Id, const float* Values13);
typedef void (*RecorderFireModelFunction)(const char* Id, int32_t Visible, const float* Values12);

// How the recorder writes one number; tests build their expected lines with it. Nine significant
// digits tell every two finite floats apart (and "-0" from "0"); a NaN is written with its bits.
inline std::string RecorderNumber(float Value)
{
	char Buffer[48];
	if (std::isnan(Value))
	{
		uint32_t Bits = 0;
		std::memcpy(&Bits, &Value, sizeof(Bits));
		std::snprintf(Buffer, sizeof(Buffer), "nan(0x%08x)", unsigned(Bits));
	}
	else
	{
		std::snprintf(Buffer, sizeof(Buffer), "%.9g", double(Value));
	}
	return Buffer;
}
