#include "Script.h"

#include "Protocol.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace Kestovan::Editor
{
	namespace
	{
		bool ParseFloat(const std::string& Text, float& Out)
		{
			char* End = nullptr;
			errno = 0;
			const float Value = std::strtof(Text.c_str(), &End);
			if (End == Text.c_str() || *End != '\0' || errno == ERANGE || !std::isfinite(Value))
			{
				return false;
			}
			Out = Value;
			return true;
		}

		bool ParseInteger(const std::string& Text, long long Min, long long Max, long long& Out)
		{
			char* End = nullptr;
			errno = 0;
			const long long Value = std::strtoll(Text.c_str(), &End, 10);
			if (End == Text.c_str() || *End != '\0' || errno == ERANGE || Value < Min || Value > Max)
			{
				return false;
			}
			Out = Value;
			return true;
		}

		bool ParseId(const std::string& Text, std::string& Out, std::string& OutError)
		{
			if (!IsValidText(Text))
			{
				OutError = "the id is not UTF-8 text of at most " + std::to_string(MaxTextBytes) + " bytes";
				return false;
			}
			Out = Text;
			return true;
		}

		bool ParseValues(const std::vector<std::string>& Words, size_t First, size_t Count, float* Out,
						 std::string& OutError)
		{
			if (Words.size() > First + Count)
			{
				OutError = "more than " + std::to_string(Count) + " values";
				return false;
			}
			for (size_t I = First; I < Words.size(); ++I)
			{
				if (!ParseFloat(Words[I], Out[I - First]))
				{
					OutError = "\"" + Words[I] + "\" is not a finite number";
					return false;
				}
			}
			return true;
		}
	} // namespace

	EParseResult ParseMove(const std::string& Line, FMove& OutMove, std::string& OutError)
	{
		if (Line.size() > MaxLineBytes)
		{
			OutError = "the line is longer than " + std::to_string(MaxLineBytes) + " bytes";
			return EParseResult::Error;
		}
		const std::string Text = Line.substr(0, Line.find('#'));
		std::vector<std::string> Words;
		std::istringstream Stream(Text);
		for (std::string Word; Stream >> Word;)
		{
			Words.push_back(Word);
		}
		if (Words.empty())
		{
			return EParseResult::Nothing;
		}
		FMove Move;
		const std::string& Verb = Words[0];
		if (Verb == "camera")
		{
			Move.Kind = EMoveKind::Camera;
			if (Words.size() < 2)
			{
				OutError = "camera needs an id";
				return EParseResult::Error;
			}
			if (!ParseId(Words[1], Move.Id, OutError) || !ParseValues(Words, 2, 13, Move.Values.data(), OutError))
			{
				return EParseResult::Error;
			}
		}
		else if (Verb == "model")
		{
			Move.Kind = EMoveKind::Model;
			if (Words.size() < 2)
			{
				OutError = "model needs an id";
				return EParseResult::Error;
			}
			if (!ParseId(Words[1], Move.Id, OutError))
			{
				return EParseResult::Error;
			}
			if (Words.size() > 2)
			{
				long long Visible = 0;
				if (!ParseInteger(Words[2], INT32_MIN, INT32_MAX, Visible))
				{
					OutError = "the visibility \"" + Words[2] + "\" is not a 32-bit integer";
					return EParseResult::Error;
				}
				Move.Visible = int32_t(Visible);
			}
			if (!ParseValues(Words, 3, 12, Move.Values.data(), OutError))
			{
				return EParseResult::Error;
			}
		}
		else if (Verb == "wait")
		{
			Move.Kind = EMoveKind::Wait;
			long long Milliseconds = 0;
			if (Words.size() != 2 || !ParseInteger(Words[1], 0, MaxWaitMilliseconds, Milliseconds))
			{
				OutError = "wait needs one number of milliseconds from 0 to " + std::to_string(MaxWaitMilliseconds);
				return EParseResult::Error;
			}
			Move.Milliseconds = uint32_t(Milliseconds);
		}
		else if (Verb == "expect")
		{
			Move.Kind = EMoveKind::Expect;
			if (Words.size() != 3 || (Words[1] != "camera" && Words[1] != "model" && Words[1] != "box"))
			{
				OutError = "expect needs camera, model or box and an id";
				return EParseResult::Error;
			}
			Move.Expect = Words[1] == "camera"	? EExpectKind::Camera
						  : Words[1] == "model" ? EExpectKind::Model
												: EExpectKind::Box;
			if (!ParseId(Words[2], Move.Id, OutError))
			{
				return EParseResult::Error;
			}
		}
		else if (Verb == "quit")
		{
			Move.Kind = EMoveKind::Quit;
			if (Words.size() != 1)
			{
				OutError = "quit takes nothing after it";
				return EParseResult::Error;
			}
		}
		else
		{
			OutError = "unknown move \"" + Verb + "\"";
			return EParseResult::Error;
		}
		OutMove = std::move(Move);
		return EParseResult::Move;
	}
} // namespace Kestovan::Editor
