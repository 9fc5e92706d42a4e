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

FText FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(const TCHAR* InTextLiteral,
	const TCHAR* InNamespace, const TCHAR* InKey)
{
	FText Text;
	Text.SourceString = InTextLiteral;
	Text.Namespace = InNamespace;
	Text.Key = InKey;
	Text.bLocalized = true;
	return Text;
}
