/*
 * Turns literals into localised FText through one shared call. LOCTEXT takes its namespace from
 * LOCTEXT_NAMESPACE, which must be defined as a narrow literal wherever the macro is used.
 */
#pragma once

#include "CoreTypes.h"
#include "Internationalization/Text.h"

class CORE_API FInternationalization
{
public:
	static FText ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(const TCHAR* InTextLiteral,
																		 const TCHAR* InNamespace, const TCHAR* InKey);
};

// The arguments are narrow literals; the macros make them TCHAR text.
#define LOCTEXT(InKey, InTextLiteral)                                                                                  \
	FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(                                    \
		TEXT(InTextLiteral), TEXT(LOCTEXT_NAMESPACE), TEXT(InKey))
// Takes namespace, key, text, while the function wants the text first, so the arguments are
// reordered here.
#define NSLOCTEXT(InNamespace, InKey, InTextLiteral)                                                                   \
	FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(TEXT(InTextLiteral),                \
																				   TEXT(InNamespace), TEXT(InKey))
