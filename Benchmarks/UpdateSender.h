// FUpdateSender: the controller's side of the receive figures, written from the protocol alone.
//
// On its own thread it accepts one client on a port of its own, answers its hello with welcome,
// waits until the client has sent the expected number of subscriptions, then sends a prepared
// cycle of update frames a number of times, as fast as the loopback takes them, and finally reads
// until the client closes. The same sender serves the library and the raw readers, so they all
// receive the same bytes at the same pace.
#pragma once

#include "Figures.h"
#include "Loopback.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace KestovanBench
{
	class FUpdateSender
	{
	public:
		// Cycle holds whole frames; it is sent Repeats times after Subscriptions subscription
		// frames have arrived. Valid() is false when it cannot listen (Error() says why).
		FUpdateSender(const std::vector<uint8_t>& Cycle, uint64_t Repeats, size_t Subscriptions);
		~FUpdateSender();
		FUpdateSender(const FUpdateSender&) = delete;
		FUpdateSender& operator=(const FUpdateSender&) = delete;

		bool Valid() const { return Listener.IsValid(); }
		uint16_t Port() const { return ListenPort; }
		// Waits for the thread (the client must have closed or be closing); true when the whole
		// stream went out, with the moment its first byte was handed to the system.
		bool Finish(FClock::time_point& OutStreamStart, std::string& OutError);
		const std::string& Error() const { return Failure; }

	private:
		void Serve();

		const std::vector<uint8_t>& Cycle;
		const uint64_t Repeats;
		const size_t Subscriptions;
		FSocket Listener;
		uint16_t ListenPort = 0;
		std::thread Thread;
		FClock::time_point StreamStart;
		bool bStreamed = false;
		std::string Failure;
	};
} // namespace KestovanBench
