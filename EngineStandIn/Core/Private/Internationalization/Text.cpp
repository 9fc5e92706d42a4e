/*
 * Builds FText values from plain strings, from localized literals and from patterns with numbered
 * placeholders. Both Format overloads collect pointers to their arguments and hand them to
 * FormatOrdered, whose result goes back through FromString and so does not carry the pattern's
 * namespace and key.
 */
#include "Internationalization/Text.h"

#include "Internationalization/Internationalization.h"

const FText& FText::GetEmpty()
{
	static const FText Empty;
	return Empty;
}

FText FText::FromString(const FString& String)
{
	FText Text;
	Text.SourceString = String;
	return Text;
}

FText FText::FromString(FString&& String)
{
	FText Text;
	Text.SourceString = std::move(String);
	return Text;
}

namespace
{
	FText FormatOrdered(const FText& Pattern, const FText* const* Args, int32 NumArgs)
	{
		// One pass, so that an argument's own text is never taken for a placeholder.
		const FString& Source = Pattern.ToString();
		FString Result;
		for (int32 Index = 0; Index < Source.Len(); ++Index)
		{
			const int32 Close = Source.Find(TEXT("}"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Index);
			// With "{0} of {1}" and the arguments "{1}" and "5", the result is "{1} of 5". Empty
			// braces are copied as text.
			if (Source[Index] == TEXT('{') && Close > Index + 1 && Source.Mid(Index + 1, Close - Index - 1).IsNumeric())
			{
				const int32 ArgIndex = FCString::Atoi(*Source.Mid(Index + 1, Close - Index - 1));
				if (ArgIndex >= 0 && ArgIndex < NumArgs)
				{
					Result += Args[ArgIndex]->ToString();
					// The loop's own increment then steps past the closing brace.
					Index = Close;
					continue;
				}
			}
			// A number with no argument, such as {2} when two are given, also ends here and stays
			// in the text.
			Result.AppendChar(Source[Index]);
		}
		return FText::FromString(Result);
	}
} // namespace

FText FText::Format(const FText& Pattern, const FText& Arg0)
{
	const FText* Args[] = {&Arg0};
	return FormatOrdered(Pattern, Args, 1);
}

FText FText::Format(const FText& Pattern, const FText& Arg0, const FText& Arg1)
{
	const FText* Args[] = {&Arg0, &Arg1};
	return FormatOrdered(Pattern, Args, 2);
}

FText FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(const TCHAR* InTextLiteral,
																					 const TCHAR* InNamespace,
																					 const TCHAR* InKey)
{
	FText Text;
	Text.SourceString = InTextLiteral;
	Text.Namespace = InNamespace;
	Text.Key = InKey;
	Text.bLocalized = true;
	return Text;
}
