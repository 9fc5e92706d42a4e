/*
 * A printf-style formatter for TCHAR text that checks each argument's kind against its conversion.
 * Format walks the format string once, copies plain text, and for each conversion gathers flags,
 * width and precision, both as a narrow specification for snprintf and as values. Numbers go
 * through snprintf with that specification; text, characters and pointers are padded here instead.
 * Arguments are taken strictly in order, and a wrong kind, a missing or a spare argument ends in
 * Mismatch, which does not return.
 */
#include "Misc/StandInFormat.h"

#include "Containers/StringConv.h"
#include "Misc/AssertionMacros.h"

#include <cstdio>
#include <string>

namespace StandInFormat
{
	namespace
	{
		// Callers rely on this not returning: they go on to use the argument without another test.
		// AssertFailed must therefore not return here either, as leaving a noreturn function is
		// undefined behaviour.
		[[noreturn]] void Mismatch(const TCHAR* Fmt, const char* What)
		{
			const std::string Message = std::string(What) + " in the format \"" + FTCHARToUTF8(Fmt).Get() + "\"";
			FDebug::AssertFailed("format and arguments agree", __FILE__, __LINE__, FUTF8ToTCHAR(Message.c_str()).Get());
		}

		void AppendNarrow(std::basic_string<TCHAR>& Out, const char* Text)
		{
			for (; *Text; ++Text)
			{
				// Going through unsigned char keeps a byte such as 0xE9 from being sign-extended
				// where char is signed.
				Out.push_back(TCHAR((unsigned char)*Text));
			}
		}

		// snprintf into a buffer as large as the result, whatever width the format asks for.
		template <typename ValueType>
		void AppendFormatted(std::basic_string<TCHAR>& Out, const std::string& Spec, ValueType Value)
		{
			char Small[128];
			// The count returned leaves out the terminator: 127 characters fit in Small, while 128
			// need the larger buffer of 129.
			const int Needed = std::snprintf(Small, sizeof(Small), Spec.c_str(), Value);
			if (Needed < 0)
			{
				return;
			}
			if (size_t(Needed) < sizeof(Small))
			{
				AppendNarrow(Out, Small);
				return;
			}
			std::string Large(size_t(Needed) + 1, '\0');
			std::snprintf(&Large[0], Large.size(), Spec.c_str(), Value);
			AppendNarrow(Out, Large.c_str());
		}

		void AppendPadded(std::basic_string<TCHAR>& Out, const std::basic_string<TCHAR>& Text, int32 Width, bool bLeft)
		{
			// Width is a minimum and never cuts: at width 5, "abc" gets two spaces and "abcdef"
			// none. Padding is spaces even when the format has a 0 flag.
			const int32 Padding = Width > int32(Text.size()) ? Width - int32(Text.size()) : 0;
			if (!bLeft)
			{
				Out.append(Padding, TCHAR(' '));
			}
			Out += Text;
			if (bLeft)
			{
				Out.append(Padding, TCHAR(' '));
			}
		}
	} // namespace

	std::basic_string<TCHAR> Format(const TCHAR* Fmt, const FArg* Args, int32 NumArgs)
	{
		check(Fmt != nullptr);
		std::basic_string<TCHAR> Out;
		// Counts every argument taken, including those for a '*' width or precision, so that the
		// test at the end can find spare ones.
		int32 Next = 0;
		auto TakeArg = [&]() -> const FArg&
		{
			if (Next >= NumArgs)
			{
				Mismatch(Fmt, "Too few arguments");
			}
			return Args[Next++];
		};

		for (const TCHAR* P = Fmt; *P; ++P)
		{
			if (*P != TCHAR('%'))
			{
				Out.push_back(*P);
				continue;
			}
			// After a lone '%' at the end, P rests on the terminator. The loops below then take
			// nothing, and the cut-short test stops before P could move past the end.
			++P;
			if (*P == TCHAR('%'))
			{
				Out.push_back(TCHAR('%'));
				continue;
			}

			std::string Spec = "%";
			bool bLeft = false;
			while (*P == TCHAR('-') || *P == TCHAR('+') || *P == TCHAR(' ') || *P == TCHAR('0') || *P == TCHAR('#'))
			{
				bLeft = bLeft || *P == TCHAR('-');
				Spec.push_back(char(*P++));
			}
			int32 Width = 0;
			if (*P == TCHAR('*'))
			{
				const FArg& WidthArg = TakeArg();
				if (WidthArg.Kind != FArg::Signed && WidthArg.Kind != FArg::Unsigned)
				{
					Mismatch(Fmt, "A '*' width that is not a number");
				}
				Width = int32(WidthArg.Int);
				// A negative width means left-aligned, as in C: -8 gives "%-8" in Spec and a Width
				// of 8 for the text conversions.
				if (Width < 0)
				{
					bLeft = true;
					Spec.push_back('-');
					Width = -Width;
				}
				Spec += std::to_string(Width);
				++P;
			}
			else
			{
				while (*P >= TCHAR('0') && *P <= TCHAR('9'))
				{
					Width = Width * 10 + int32(*P - TCHAR('0'));
					Spec.push_back(char(*P++));
				}
			}
			// -1 stands for no precision, which differs from 0: a dot without digits, as in "%.f",
			// means 0.
			int32 Precision = -1;
			if (*P == TCHAR('.'))
			{
				Spec.push_back('.');
				++P;
				Precision = 0;
				if (*P == TCHAR('*'))
				{
					const FArg& PrecisionArg = TakeArg();
					if (PrecisionArg.Kind != FArg::Signed && PrecisionArg.Kind != FArg::Unsigned)
					{
						Mismatch(Fmt, "A '*' precision that is not a number");
					}
					Precision = int32(PrecisionArg.Int);
					// A negative precision counts as none, as in C.
					if (Precision < 0)
					{
						Spec.pop_back();
					}
					else
					{
						Spec += std::to_string(Precision);
					}
					++P;
				}
				else
				{
					while (*P >= TCHAR('0') && *P <= TCHAR('9'))
					{
						Precision = Precision * 10 + int32(*P - TCHAR('0'));
						Spec.push_back(char(*P++));
					}
				}
			}
			// Without a 64-bit length modifier an integer is read as 32 bits, as from C varargs: a
			// uint32 of 0xFFFFFFFF prints as -1 through %d. (A Windows long is 32 bits too.)
			bool b64 = false;
			int32 Longs = 0;
			// Length modifiers are read but not copied into Spec, because the integer cases add
			// their own "ll". So %hd still reads 32 bits, and %ld does too, while %lld reads 64.
			while (*P == TCHAR('h') || *P == TCHAR('l') || *P == TCHAR('z') || *P == TCHAR('j') || *P == TCHAR('t') ||
				   *P == TCHAR('L') || *P == TCHAR('I') || *P == TCHAR('q'))
			{
				if (*P == TCHAR('I') && P[1] == TCHAR('6') && P[2] == TCHAR('4'))
				{
					// Moves to the '4' of "I64"; the step at the end of the loop then passes it.
					P += 2;
					b64 = true;
				}
				Longs += *P == TCHAR('l') ? 1 : 0;
				b64 = b64 || Longs >= 2 || *P == TCHAR('z') || *P == TCHAR('j') || *P == TCHAR('t') || *P == TCHAR('q');
				++P;
			}
			const TCHAR Conversion = *P;
			if (!Conversion)
			{
				Mismatch(Fmt, "A conversion cut short");
			}

			// P stays on the conversion letter during the switch, and the outer loop's own step
			// moves past it.
			switch (Conversion)
			{
				case TCHAR('d'):
				case TCHAR('i'):
				{
					const FArg& Arg = TakeArg();
					if (Arg.Kind != FArg::Signed && Arg.Kind != FArg::Unsigned)
					{
						Mismatch(Fmt, "A %d given something that is not an integer");
					}
					// The narrowed value is widened again, because the specification now always
					// says "lld" and the argument must match it.
					AppendFormatted(Out, Spec + "lld", b64 ? (long long)Arg.Int : (long long)int32(uint32(Arg.UInt)));
					break;
				}
				case TCHAR('u'):
				case TCHAR('x'):
				case TCHAR('X'):
				case TCHAR('o'):
				{
					const FArg& Arg = TakeArg();
					if (Arg.Kind != FArg::Signed && Arg.Kind != FArg::Unsigned)
					{
						Mismatch(Fmt, "An unsigned conversion given something that is not an integer");
					}
					AppendFormatted(Out, Spec + "ll" + char(Conversion),
									b64 ? (unsigned long long)Arg.UInt : (unsigned long long)uint32(Arg.UInt));
					break;
				}
				case TCHAR('f'):
				case TCHAR('F'):
				case TCHAR('e'):
				case TCHAR('E'):
				case TCHAR('g'):
				case TCHAR('G'):
				{
					const FArg& Arg = TakeArg();
					if (Arg.Kind != FArg::Floating)
					{
						Mismatch(Fmt, "A floating-point conversion given something that is not a number");
					}
					AppendFormatted(Out, Spec + char(Conversion), Arg.Float);
					break;
				}
				case TCHAR('c'):
				{
					const FArg& Arg = TakeArg();
					if (Arg.Kind != FArg::Signed && Arg.Kind != FArg::Unsigned)
					{
						Mismatch(Fmt, "A %c given something that is not a character");
					}
					// Built as a TCHAR rather than through snprintf, so characters outside the
					// narrow range survive.
					AppendPadded(Out, std::basic_string<TCHAR>(1, TCHAR(Arg.UInt)), Width, bLeft);
					break;
				}
				case TCHAR('s'):
				{
					const FArg& Arg = TakeArg();
					// A null pointer of another type is accepted too, and prints as "(null)" just
					// like null text.
					if (Arg.Kind != FArg::Text && !(Arg.Kind == FArg::Pointer && Arg.Ptr == nullptr))
					{
						Mismatch(Fmt, "A %s given something that is not TCHAR text");
					}
					std::basic_string<TCHAR> Text;
					if (Arg.Kind == FArg::Text && Arg.Str)
					{
						Text = Arg.Str;
					}
					else
					{
						AppendNarrow(Text, "(null)");
					}
					// The cut comes before the padding: "%5.2s" with "abc" gives three spaces and
					// "ab".
					if (Precision >= 0 && int32(Text.size()) > Precision)
					{
						Text.resize(Precision);
					}
					AppendPadded(Out, Text, Width, bLeft);
					break;
				}
				case TCHAR('p'):
				{
					const FArg& Arg = TakeArg();
					if (Arg.Kind != FArg::Pointer && Arg.Kind != FArg::Text)
					{
						Mismatch(Fmt, "A %p given something that is not a pointer");
					}
					// Room enough for "0x", the 16 digits of a 64-bit address and the terminator.
					char Buffer[32];
					std::snprintf(Buffer, sizeof(Buffer), "0x%llx", (unsigned long long)(uintptr_t)Arg.Ptr);
					AppendPadded(Out, std::basic_string<TCHAR>(Buffer, Buffer + std::char_traits<char>::length(Buffer)),
								 Width, bLeft);
					break;
				}
				default:
					Mismatch(Fmt, "An unknown conversion");
			}
		}
		// Spare arguments are an error here, although C's printf ignores them.
		if (Next != NumArgs)
		{
			Mismatch(Fmt, "Too many arguments");
		}
		return Out;
	}
} // namespace StandInFormat
