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

	// How an argument of each type is taken; the header is read by C++14 code, so the choice is made
	// by overloads rather than by if constexpr.
	enum class EArgClass
	{
		Text,
		Bool,
		Signed,
		Unsigned,
		Floating,
		Null,
		Pointer,
		String,
		Name,
		LocalizedText,
		AnsiText,
		Unsupported
	};

	template <typename U> constexpr EArgClass ClassifyArg()
	{
		return std::is_same<U, FString>::value												  ? EArgClass::String
			   : std::is_same<U, FName>::value												  ? EArgClass::Name
			   : std::is_same<U, FText>::value												  ? EArgClass::LocalizedText
			   : std::is_same<U, const TCHAR*>::value || std::is_same<U, TCHAR*>::value		  ? EArgClass::Text
			   : std::is_same<U, const ANSICHAR*>::value || std::is_same<U, ANSICHAR*>::value ? EArgClass::AnsiText
			   : std::is_same<U, bool>::value												  ? EArgClass::Bool
			   : std::is_enum<U>::value														  ? EArgClass::Signed
			   : std::is_integral<U>::value && std::is_signed<U>::value						  ? EArgClass::Signed
			   : std::is_integral<U>::value													  ? EArgClass::Unsigned
			   : std::is_floating_point<U>::value											  ? EArgClass::Floating
			   : std::is_null_pointer<U>::value												  ? EArgClass::Null
			   : std::is_pointer<U>::value													  ? EArgClass::Pointer
																							  : EArgClass::Unsupported;
	}

	template <EArgClass Class> using TArgClass = std::integral_constant<EArgClass, Class>;

	template <typename U> FArg MakeArgAs(const U&, TArgClass<EArgClass::String>)
	{
		static_assert(TAlwaysFalse<U>::value, "Pass *String, not an FString, to a %s format");
		return FArg{};
	}
	template <typename U> FArg MakeArgAs(const U&, TArgClass<EArgClass::Name>)
	{
		static_assert(TAlwaysFalse<U>::value, "Pass *Name.ToString(), not an FName, to a %s format");
		return FArg{};
	}
	template <typename U> FArg MakeArgAs(const U&, TArgClass<EArgClass::LocalizedText>)
	{
		static_assert(TAlwaysFalse<U>::value, "Pass *Text.ToString(), not an FText, to a %s format");
		return FArg{};
	}
	template <typename U> FArg MakeArgAs(const U&, TArgClass<EArgClass::AnsiText>)
	{
		static_assert(TAlwaysFalse<U>::value, "Pass TCHAR text to a %s format (convert with UTF8_TO_TCHAR)");
		return FArg{};
	}
	template <typename U> FArg MakeArgAs(const U&, TArgClass<EArgClass::Unsupported>)
	{
		static_assert(TAlwaysFalse<U>::value, "This type cannot be passed to a printf-style format");
		return FArg{};
	}
	template <typename U> FArg MakeArgAs(const U& Value, TArgClass<EArgClass::Text>)
	{
		FArg Arg{};
		Arg.Kind = FArg::Text;
		Arg.Str = Value;
		return Arg;
	}
	template <typename U> FArg MakeArgAs(const U& Value, TArgClass<EArgClass::Bool>)
	{
		FArg Arg{};
		Arg.Kind = FArg::Signed;
		Arg.Int = Value ? 1 : 0;
		return Arg;
	}
	template <typename U> FArg MakeArgAs(const U& Value, TArgClass<EArgClass::Signed>)
	{
		FArg Arg{};
		Arg.Kind = FArg::Signed;
		Arg.Int = int64(Value);
		return Arg;
	}
	template <typename U> FArg MakeArgAs(const U& Value, TArgClass<EArgClass::Unsigned>)
	{
		FArg Arg{};
		Arg.Kind = FArg::Unsigned;
		Arg.UInt = uint64(Value);
		return Arg;
	}
	template <typename U> FArg MakeArgAs(const U& Value, TArgClass<EArgClass::Floating>)
	{
		FArg Arg{};
		Arg.Kind = FArg::Floating;
		Arg.Float = double(Value);
		return Arg;
	}
	template <typename U> FArg MakeArgAs(const U&, TArgClass<EArgClass::Null>)
	{
		FArg Arg{};
		Arg.Kind = FArg::Pointer;
		Arg.Ptr = nullptr;
		return Arg;
	}
	template <typename U> FArg MakeArgAs(const U& Value, TArgClass<EArgClass::Pointer>)
	{
		FArg Arg{};
		Arg.Kind = FArg::Pointer;
		Arg.Ptr = (const void*)Value;
		return Arg;
	}

	template <typename T> FArg MakeArg(const T& Value)
	{
		using U = std::decay_t<T>;
		return MakeArgAs(Value, TArgClass<ClassifyArg<U>()>());
	}

	// Formats into UTF-16 units; stops the program on a mismatch between format and arguments.
	CORE_API std::basic_string<TCHAR> Format(const TCHAR* Fmt, const FArg* Args, int32 NumArgs);

	template <typename... Types> std::basic_string<TCHAR> FormatArgs(const TCHAR* Fmt, const Types&... Values)
	{
		const FArg Args[sizeof...(Types) + 1] = {MakeArg(Values)..., FArg{}};
		return Format(Fmt, Args, int32(sizeof...(Types)));
	}
} // namespace StandInFormat
