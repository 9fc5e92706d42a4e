// FText: display text, either a plain string (FromString) or a localised text that knows its
// namespace, key and source text (NSLOCTEXT/LOCTEXT). This stand-in shows the source text.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

class CORE_API FText
{
public:
	FText() = default;

	static const FText& GetEmpty();
	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromName(const FName& Name) { return FromString(Name.ToString()); }
	static FText AsCultureInvariant(const FString& String) { return FromString(String); }

	// Replaces "{0}", "{1}", ... in the pattern with the arguments' texts ("{{" is not special here).
	static FText Format(const FText& Pattern, const FText& Arg0);
	static FText Format(const FText& Pattern, const FText& Arg0, const FText& Arg1);

	const FString& ToString() const { return SourceString; }
	bool IsEmpty() const { return SourceString.IsEmpty(); }
	bool EqualTo(const FText& Other) const { return SourceString.Equals(Other.SourceString); }
	bool IsLocalized() const { return bLocalized; }

private:
	friend class FInternationalization;
	friend class FTextInspector;

	FString SourceString;
	FString Namespace;
	FString Key;
	bool bLocalized = false;
};

// Reads what a text was made from.
class CORE_API FTextInspector
{
public:
	static FString GetNamespace(const FText& Text) { return Text.Namespace; }
	static FString GetKey(const FText& Text) { return Text.Key; }
	static const FString& GetSourceString(const FText& Text) { return Text.SourceString; }
};
