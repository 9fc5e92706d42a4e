// UE_LOG and the log categories. Lines go to the stand-in's log (see StandIn/Log.h): the console
// (standard error unless the host says otherwise), the log file when one is set, and the active
// captures. Safe to call from any thread. A Fatal line is written, then the program stops.
#pragma once

#include "CoreTypes.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"
#include "Misc/StandInFormat.h"

#include <string>
#include <type_traits>

struct CORE_API FMsg
{
	// Takes finished text: Logf has already put the arguments in, so a percent sign that came from
	// an argument is not read as a format again.
	static void LogText(const ANSICHAR* File, int32 Line, const FName& Category, ELogVerbosity::Type Verbosity,
						const TCHAR* Text);

	template <typename... Types>
	static void Logf(const ANSICHAR* File, int32 Line, const FName& Category, ELogVerbosity::Type Verbosity,
					 const TCHAR* Fmt, const Types&... Args)
	{
		// The formatted string is a temporary that lives until LogText returns, so the pointer is
		// good for the length of that call only.
		LogText(File, Line, Category, Verbosity, StandInFormat::FormatArgs(Fmt, Args...).c_str());
	}
};

// Gives each category its own struct, so UE_LOG can find the compile-time limit from the object's
// type. The object is only declared here: one source file must define it with DEFINE_LOG_CATEGORY.
// The name is turned into text, so LogTemp is registered as "LogTemp".
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                              \
	extern struct FLogCategory##CategoryName                                                                           \
		: public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
	{                                                                                                                  \
		FORCEINLINE FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                \
	} CategoryName;

// Needs the struct from DECLARE_LOG_CATEGORY_EXTERN to be visible, with the same category name.
#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

// Declares and defines in one step for a category used in a single source file. Being static, it
// would become a separate object in each file that included it from a header.
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                               \
	static struct FLogCategory##CategoryName                                                                           \
		: public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
	{                                                                                                                  \
		FORCEINLINE FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                \
	} CategoryName;

// Verbosity must be a bare name such as Warning, as it is pasted after ELogVerbosity::, and Format
// must be an array, not a pointer. The compile-time limit is tested first and holds for every
// level; Fatal skips only the run-time test. Arguments are evaluated only if the line passes, so
// they must not have side effects the program needs. The do/while makes the macro one statement,
// usable in an if without braces.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                   \
	do                                                                                                                 \
	{                                                                                                                  \
		static_assert(                                                                                                 \
			std::is_array<std::remove_reference_t<decltype(Format)>>::value &&                                         \
				std::is_same<std::remove_cv_t<std::remove_extent_t<std::remove_reference_t<decltype(Format)>>>,        \
							 TCHAR>::value,                                                                            \
			"Formatting string must be a TCHAR array.");                                                               \
		if ((ELogVerbosity::Verbosity & ELogVerbosity::VerbosityMask) <=                                               \
			std::decay_t<decltype(CategoryName)>::CompileTimeVerbosity)                                                \
		{                                                                                                              \
			if (ELogVerbosity::Verbosity == ELogVerbosity::Fatal ||                                                    \
				!CategoryName.IsSuppressed(ELogVerbosity::Verbosity))                                                  \
			{                                                                                                          \
				FMsg::Logf(__FILE__, __LINE__, CategoryName.GetCategoryName(), ELogVerbosity::Verbosity, Format,       \
						   ##__VA_ARGS__);                                                                             \
			}                                                                                                          \
		}                                                                                                              \
	} while (false)

// Available to every file that includes this header. Its run-time limit starts at Log, and All
// leaves the more detailed levels compiled in, so SetVerbosity can turn them on.
DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
