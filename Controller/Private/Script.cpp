/*
 * Turns one line of text into a move. ParseMove cuts the line at a '#', splits the rest into word
 * views in a fixed array and branches on the first word. Each branch sets the kind, checks the
 * word count and hands the words on to ParseId, ParseInteger or ParseValues, which convert them or
 * refuse them. No state is kept between lines except what the caller's FMove carries.
 */
#include "Script.h"

#include "Protocol.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Kestovan::Editor
{
	namespace
	{
		// Blanks as a stream reading words knows them.
		bool IsBlank(char Character)
		{
			return Character == ' ' || Character == '\t' || Character == '\r' || Character == '\n' ||
				   Character == '\v' || Character == '\f';
		}

		// The words of a move line: a verb and at most 15 more are ever legal, so one more is kept
		// only to be told apart from a full line.
		constexpr size_t MaxWords = 17;

		// The words are views into the line and are valid only as long as its text is. Indexing is
		// not checked, so a caller must stay below both Count and MaxWords.
		struct FWords
		{
			std::string_view Word[MaxWords];
			size_t Count = 0; // may exceed MaxWords; only the first MaxWords are kept

			std::string_view operator[](size_t Index) const { return Word[Index]; }
			size_t size() const { return Count; }
		};

		void SplitWords(std::string_view Text, FWords& Out)
		{
			for (size_t At = 0; At < Text.size();)
			{
				if (IsBlank(Text[At]))
				{
					++At;
					continue;
				}
				const size_t From = At;
				while (At < Text.size() && !IsBlank(Text[At]))
				{
					++At;
				}
				if (Out.Count < MaxWords)
				{
					Out.Word[Out.Count] = Text.substr(From, At - From);
				}
				// Counting goes on past the kept words so that ParseValues can still refuse a line
				// that is too long.
				++Out.Count;
			}
		}

		// The quick reading first; what it does not take whole ("+1", "0x10", an underflow) is read
		// as the C library reads it, which stays the definition.
		bool ParseFloat(std::string_view Text, float& Out)
		{
			float Value = 0.0f;
			const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
			if (Error != std::errc() || End != Text.data() + Text.size())
			{
				// strtof needs a terminating null, which a view into the middle of a line does not
				// have.
				const std::string Copy(Text);
				char* CopyEnd = nullptr;
				// strtof sets errno on a range error but does not reset it on success, so an older
				// ERANGE would refuse a good number. The check below catches values such as
				// "1e99".
				errno = 0;
				Value = std::strtof(Copy.c_str(), &CopyEnd);
				if (CopyEnd == Copy.c_str() || *CopyEnd != '\0' || errno == ERANGE)
				{
					return false;
				}
			}
			// Both readers accept "inf" and "nan" as numbers, so these are turned away here.
			if (!std::isfinite(Value))
			{
				return false;
			}
			Out = Value;
			return true;
		}

		// Reads in the same two steps as ParseFloat, always in base 10: "+5" fails the first
		// reading and passes the second, while "0x10" fails both because reading stops at the x.
		// Out is written only on success.
		bool ParseInteger(std::string_view Text, long long Min, long long Max, long long& Out)
		{
			long long Value = 0;
			const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
			if (Error != std::errc() || End != Text.data() + Text.size())
			{
				const std::string Copy(Text);
				char* CopyEnd = nullptr;
				errno = 0;
				Value = std::strtoll(Copy.c_str(), &CopyEnd, 10);
				if (CopyEnd == Copy.c_str() || *CopyEnd != '\0' || errno == ERANGE)
				{
					return false;
				}
			}
			if (Value < Min || Value > Max)
			{
				return false;
			}
			Out = Value;
			return true;
		}

		bool ParseId(std::string_view Text, std::string& Out, std::string& OutError)
		{
			if (!IsValidText(Text))
			{
				OutError = "the id is not UTF-8 text of at most " + std::to_string(MaxTextBytes) + " bytes";
				return false;
			}
			Out.assign(Text.data(), Text.size());
			return true;
		}

		// Converts the words from First to the end. Missing words leave their places in Out
		// untouched, which ParseMove has set to zero beforehand: "camera c1 1 2" fills Values[0]
		// and Values[1] only. The count check must come first, because it also keeps the index
		// inside the kept words: both callers allow 15 words in all, fewer than MaxWords.
		bool ParseValues(const FWords& Words, size_t First, size_t Count, float* Out, std::string& OutError)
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
					OutError = "\"" + std::string(Words[I]) + "\" is not a finite number";
					return false;
				}
			}
			return true;
		}
	} // namespace

	EParseResult ParseMove(std::string_view Line, FMove& OutMove, std::string& OutError)
	{
		if (Line.size() > MaxLineBytes)
		{
			OutError = "the line is longer than " + std::to_string(MaxLineBytes) + " bytes";
			return EParseResult::Error;
		}
		FWords Words;
		// Without a '#', find returns npos and substr takes the whole line. A '#' cuts even inside
		// a word, so "wait 5#x" reads as "wait 5" and an id cannot contain one.
		SplitWords(Line.substr(0, Line.find('#')), Words);
		if (Words.size() == 0)
		{
			return EParseResult::Nothing;
		}
		// Filled in place: the id's string keeps its room from one move to the next.
		FMove& Move = OutMove;
		// The caller may pass the same FMove again, so what an earlier line left must go: a
		// shorter line would otherwise inherit old values. Expect is not reset; only the expect
		// branch sets it.
		Move.Id.clear();
		Move.Visible = 0;
		Move.Values = {};
		Move.Milliseconds = 0;
		const std::string_view Verb = Words[0];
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
			// The visibility may be left out and is then 0. ParseValues starts at word 3, past the
			// end of such a line, and converts nothing.
			if (Words.size() > 2)
			{
				long long Visible = 0;
				// Read as a long long first, so that a number beyond 32 bits is refused and not
				// cut down to a different one.
				if (!ParseInteger(Words[2], INT32_MIN, INT32_MAX, Visible))
				{
					OutError = "the visibility \"" + std::string(Words[2]) + "\" is not a 32-bit integer";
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
			// The check above let only three words through, so what is neither camera nor model is
			// box.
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
			OutError = "unknown move \"" + std::string(Verb) + "\"";
			return EParseResult::Error;
		}
		return EParseResult::Move;
	}
} // namespace Kestovan::Editor
