// The stream of camera and model updates that the receive figures send, and the library's
// callback rate for it: the reference of the whole road's figures as well.
//
// The counting callbacks (OnCameraUpdate, OnModelUpdate) run on whichever thread delivers: the
// library thread, or a raw reader's. They count into one set of counters, so one measurement runs
// at a time; ResetDeliveries starts one and IsDeliveryDone tells when the expected count arrived.
#pragma once

#include "Figures.h"
#include "KestovanSocket.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace KestovanBench
{
	// A cycle of update frames (a camera and a model update under every id, in turn) sent Repeats
	// times, and the subscriptions a client makes first (camera and model under every id).
	struct FUpdateStream
	{
		std::vector<std::string> Ids;
		std::vector<uint8_t> Cycle;
		uint64_t CycleFrames = 0;
		uint64_t Repeats = 0;
		std::vector<uint8_t> Subscriptions;
		size_t SubscriptionCount = 0;

		uint64_t Frames() const { return CycleFrames * Repeats; }
		uint64_t Bytes() const { return uint64_t(Cycle.size()) * Repeats; }
	};

	// At least TargetFrames updates under Ids (the host's actors' ids for the whole road).
	FUpdateStream MakeUpdateStream(std::vector<std::string> Ids, uint64_t TargetFrames);

	// The box every model subscription of these figures carries.
	extern const std::array<float, 12> SubscribedBox;

	// Counting callbacks; the id and the numbers are not looked at.
	void OnCameraUpdate(const char* Id, float V1, float V2, float V3, float V4, float V5, float V6, float V7, float V8,
						float V9, float V10, float V11, float V12, float V13);
	void OnModelUpdate(const char* Id, int32_t Visible, float V1, float V2, float V3, float V4, float V5, float V6,
					   float V7, float V8, float V9, float V10, float V11, float V12);
	void ResetDeliveries(uint64_t Expected);
	bool IsDeliveryDone();
	uint64_t Delivered();
	// When the expected count was reached.
	FClock::time_point LastDelivery();

	// The library loaded by path keeps a camera and a model subscription under every id of Stream
	// (with the counting callbacks) and connects to an FUpdateSender of its own; OutRate is the
	// callbacks per second from the stream's first byte to the last callback.
	bool MeasureLibraryReceive(const FUpdateStream& Stream, double& OutRate, std::string& OutError);
} // namespace KestovanBench
