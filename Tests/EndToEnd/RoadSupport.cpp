/*
 * Scenes go out as JSON text built by plain appending, and the host's log comes back as a trace
 * indexed by frame. Lines are read in order: a frame line sets the current frame and the update
 * lines after it inherit that number, so the order of lines is the one link between an update and
 * its frame. The two update prefixes serve both the full reading and the quick count, and must
 * match the plug-in's log text exactly. Reports are parsed separately, as JSON.
 */
#include "RoadSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

namespace KestovanRoad
{
	namespace
	{
		// Name and Id go in unescaped, so they must not need JSON escaping. A frame of 0 or less
		// is left out of the entry.
		void AppendActor(std::string& Out, const std::string& Name, const std::string& Id, bool bTagged,
						 int64_t SpawnFrame = 0, int64_t DestroyFrame = -1)
		{
			// Only the first actor follows the opening bracket directly; later ones need a comma.
			// Out must therefore not be empty here.
			Out += Out.back() == '[' ? "\n" : ",\n";
			Out += R"({"class":"CameraActor","name":")" + Name + "\"";
			if (SpawnFrame > 0)
			{
				Out += ",\"spawnFrame\":" + std::to_string(SpawnFrame);
			}
			if (DestroyFrame > 0)
			{
				Out += ",\"destroyFrame\":" + std::to_string(DestroyFrame);
			}
			if (bTagged)
			{
				Out +=
					R"(,"components":[{"class":"/Script/KestovanPlugin.KestovanActorCameraComponent","properties":{"ID":")" +
					Id +
					R"("}},{"class":"/Script/KestovanPlugin.KestovanActorMoveableComponent","properties":{"ID":")" +
					Id + "\"}}]";
			}
			Out += "}";
		}

		// The number after Key in Line ("... begins at 123 us."), or -1.
		int64_t NumberAfter(const std::string& Line, const char* Key)
		{
			// Parsing stops at the first character that is no digit, so " us." is ignored. A key
			// with no number behind it gives 0, not -1.
			const size_t At = Line.find(Key);
			return At == std::string::npos ? -1 : std::strtoll(Line.c_str() + At + std::strlen(Key), nullptr, 10);
		}

		constexpr const char* CameraLine = "LogKestovan: Verbose: Camera (";
		constexpr const char* MoveableLine = "LogKestovan: Verbose: Moveable (";
	} // namespace

	std::string ActorId(size_t Index)
	{
		return "A" + std::to_string(Index);
	}

	std::string ChurnId(size_t Index)
	{
		return "C" + std::to_string(Index);
	}

	std::string TaggedScene(size_t Actors, bool bTagged, const FChurn& Churn)
	{
		std::string Out = R"({"actors":[)";
		for (size_t Index = 0; Index < Actors; ++Index)
		{
			AppendActor(Out, ActorId(Index), ActorId(Index), bTagged);
		}
		// Each churning identifier lives again and again: one actor of it at a time, so that the
		// controller always addresses at most one.
		size_t Lives = 0;
		// The count is tested before the modulo below, and the default churn (frames 1 to 0) adds
		// nothing. Interval must be positive for the loop to end. With Count 50, Interval 1 and
		// Lifetime 30, C0 lives from frame 1 to 31 and again from 51; lives of one identifier stay
		// apart only while Lifetime is at most Count * Interval.
		for (int64_t Frame = Churn.FirstFrame; Churn.Count > 0 && Frame <= Churn.LastFrame; Frame += Churn.Interval)
		{
			const size_t Index = Lives % Churn.Count;
			const int64_t Round = int64_t(Lives / Churn.Count);
			// The round keeps actor names unique while the identifier repeats: life 50 of 50
			// identifiers is "C0_1" under "C0".
			AppendActor(Out, ChurnId(Index) + "_" + std::to_string(Round), ChurnId(Index), true, Frame,
						Frame + Churn.Lifetime);
			++Lives;
		}
		Out += "\n]}\n";
		return Out;
	}

	void WriteTaggedScene(const fs::path& File, size_t Actors, bool bTagged, const FChurn& Churn)
	{
		std::ofstream(File, std::ios::binary) << TaggedScene(Actors, bTagged, Churn);
	}

	FHostTrace ReadHostTrace(const std::string& Output)
	{
		FHostTrace Trace;
		int64_t Frame = 0;
		size_t Start = 0;
		while (Start < Output.size())
		{
			size_t End = Output.find('\n', Start);
			if (End == std::string::npos)
			{
				End = Output.size();
			}
			const std::string Line = Output.substr(Start, End - Start);
			Start = End + 1;
			++Trace.Lines;
			const bool bCamera = Line.rfind(CameraLine, 0) == 0;
			if (bCamera || Line.rfind(MoveableLine, 0) == 0)
			{
				FAppliedUpdate Update;
				Update.Frame = Frame;
				Update.bCamera = bCamera;
				// A line cut off before its third number is dropped here, though CountUpdateLines
				// counts it.
				if (std::sscanf(Line.c_str() + std::strlen(bCamera ? CameraLine : MoveableLine), "%lf,%lf,%lf",
								&Update.V1, &Update.V2, &Update.V3) == 3)
				{
					Trace.Updates.push_back(Update);
				}
				continue;
			}
			if (Line.rfind("LogHost: Verbose: ", 0) != 0)
			{
				continue;
			}
			if (Line.find(": Frame ") != std::string::npos)
			{
				Frame = NumberAfter(Line, ": Frame ");
				if (Frame >= 1)
				{
					// Frames that logged no beginning stay -1. resize would also shrink, so frame
					// numbers have to rise through the log.
					Trace.FrameBegins.resize(size_t(Frame), -1);
					Trace.FrameBegins[size_t(Frame - 1)] = NumberAfter(Line, " begins at ");
					long long Poses = 0, Visibility = 0, Views = 0;
					const size_t Before = Line.find("the frame before changed ");
					// Frame 1 has no frame before it, and Frame - 2 would fall below index 0.
					if (Frame >= 2 && Before != std::string::npos &&
						std::sscanf(Line.c_str() + Before,
									"the frame before changed %lld poses, %lld visibilities, %lld views", &Poses,
									&Visibility, &Views) == 3)
					{
						// The line of frame 5 reports on frame 4, stored at index 3. A frame whose
						// count is absent reads as 0 once a later one is stored.
						Trace.FrameChanges.resize(size_t(Frame - 1), 0);
						Trace.FrameChanges[size_t(Frame - 2)] = Poses + Visibility + Views;
					}
				}
			}
			else if (Line.find("components register at ") != std::string::npos)
			{
				Trace.RegistrationBegins = NumberAfter(Line, "components register at ");
			}
			else if (Line.find("Play begins at ") != std::string::npos)
			{
				Trace.PlayBegins = NumberAfter(Line, "Play begins at ");
			}
			else if (Line.find("exit begins at ") != std::string::npos)
			{
				Trace.ExitBegins = NumberAfter(Line, "exit begins at ");
			}
		}
		return Trace;
	}

	int64_t LastChangingFrame(const FHostTrace& Trace)
	{
		// Counting down from size() keeps the unsigned index from wrapping, and Index is already
		// the frame number, counted from 1.
		for (size_t Index = Trace.FrameChanges.size(); Index > 0; --Index)
		{
			if (Trace.FrameChanges[Index - 1] > 0)
			{
				return int64_t(Index);
			}
		}
		return 0;
	}

	bool ReadReportedLocations(const std::string& Report, std::map<std::string, std::array<double, 3>>& OutLocations,
							   std::string& OutError)
	{
		// With exceptions off, malformed text yields a discarded value, which the next test turns
		// into an error.
		const nlohmann::json Document = nlohmann::json::parse(Report, nullptr, false);
		if (Document.is_discarded() || !Document.is_object() || !Document.contains("actors") ||
			!Document["actors"].is_array())
		{
			OutError = "the host's report is not a report";
			return false;
		}
		for (const nlohmann::json& Actor : Document["actors"])
		{
			const nlohmann::json& Location = Actor.value("location", nlohmann::json());
			if (!Actor.value("name", nlohmann::json()).is_string() || !Location.is_array() || Location.size() != 3 ||
				!Location[0].is_number() || !Location[1].is_number() || !Location[2].is_number())
			{
				OutError = "an actor of the host's report has no name or location";
				return false;
			}
			// Locations are added to what the map holds: a repeated name overwrites, and entries
			// stored before a bad actor remain after a false return.
			OutLocations[Actor["name"].get<std::string>()] = {Location[0].get<double>(), Location[1].get<double>(),
															  Location[2].get<double>()};
		}
		return true;
	}

	size_t CountUpdateLines(const std::string& Output)
	{
		size_t Count = 0;
		for (const char* Needle : {CameraLine, MoveableLine})
		{
			for (size_t At = Output.find(Needle); At != std::string::npos; At = Output.find(Needle, At + 1))
			{
				++Count;
			}
		}
		return Count;
	}

	int64_t MonotonicMicroseconds()
	{
		return std::chrono::duration_cast<std::chrono::microseconds>(
				   std::chrono::steady_clock::now().time_since_epoch())
			.count();
	}
} // namespace KestovanRoad
