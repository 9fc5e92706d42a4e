// The printf-style formatter behind FString::Printf and UE_LOG.
//
// Arguments are captured with their types, so a format that does not fit its arguments (a %s
// given a number, an FString passed where *String belongs, too few arguments) stops the program
// with a clear message instead of printing garbage. Supported: %s (TCHAR text), %c, %d %i %u
// %x %X %o with the h/l/ll/z length modifiers, %f %F %e %E %g %G, %p, %%; flags - + space 0 #,
// widths and precisions, also given as *.
#pragma once

#include "HAL/Platform.h"

#include <string>
#include <type_traits>

class FString;
class FName;
class FText;

namespace StandInFormat
{
	struct FArg
	{
		enum EKind : uint8
		{
			Signed,
			Unsigned,
			Floating,
			Text,
			Pointer
		};
		EKind Kind;
		union
		{
			int64 Int;
			uint64 UInt;
			double Float;
			const TCHAR* Str;
			const void* Ptr;
		};
	};

	template <typename T> struct TAlwaysFalse : std::false_type
	{
	};

	template <typename T> FArg MakeArg(const T& Value)
	{
		using U = std::decay_t<T>;
		FArg Arg{};
		if constexpr (std::is_same_v<U, FString>)
		{
			static_assert(TAlwaysFalse<U>::value, "Pass *String, not an FString, to a %s format");
		}
		else if constexpr (std::is_same_v<U, FName>)
		{
			static_assert(TAlwaysFalse<U>::value, "Pass *Name.ToString(), not an FName, to a %s format");
		}
		else if constexpr (std::is_same_v<U, FText>)
		{
			static_assert(TAlwaysFalse<U>::value, "Pass *Text.ToString(), not an FText, to a %s format");
		}
		else if constexpr (std::is_same_v<U, const TCHAR*> || std::is_same_v<U, TCHAR*>)
		{
			Arg.Kind = FArg::Text;
			Arg.Str = Value;
		}
		else if constexpr (std::is_same_v<U, const ANSICHAR*> || std::is_same_v<U, ANSICHAR*>)
		{
			static_assert(TAlwaysFalse<U>::value, "Pass TCHAR text to a %s format (convert with UTF8_TO_TCHAR)");
		}
		else if constexpr (std::is_same_v<U, bool>)
		{
			Arg.Kind = FArg::Signed;
			Arg.Int = Value ? 1 : 0;
		}
		else if constexpr (std::is_enum_v<U>)
		{
			Arg.Kind = FArg::Signed;
			Arg.Int = int64(Value);
		}
		else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
		{
			Arg.Kind = FArg::Signed;
			Arg.Int = int64(Value);
		}
		else if constexpr (std::is_integral_v<U>)
		{
			Arg.Kind = FArg::Unsigned;
			Arg.UInt = uint64(Value);
		}
		else if constexpr (std::is_floating_point_v<U>)
		{
			Arg.Kind = FArg::Floating;
			Arg.Float = double(Value);
		}
		else if constexpr (std::is_null_pointer_v<U>)
		{
			Arg.Kind = FArg::Pointer;
			Arg.Ptr = nullptr;
		}
		else if constexpr (std::is_pointer_v<U>)
		{
			Arg.Kind = FArg::Pointer;
			Arg.Ptr = (const void*)Value;
		}
		else
		{
			static_assert(TAlwaysFalse<U>::value, "This type cannot be passed to a printf-style format");
		}
		return Arg;
	}

	// Formats into UTF-16 units; stops the program on a mismatch between format and arguments.
	CORE_API std::basic_string<TCHAR> Format(const TCHAR* Fmt, const FArg* Args, int32 NumArgs);

	template <typename... Types> std::basic_string<TCHAR> FormatArgs(const TCHAR* Fmt, const Types&... Values)
	{
		const FArg Args[sizeof...(Types) + 1] = {MakeArg(Values)..., FArg{}};
		return Format(Fmt, Args, int32(sizeof...(Types)));
	}
} // namespace StandInFormat
