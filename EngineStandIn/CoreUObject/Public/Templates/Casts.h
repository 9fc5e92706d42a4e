// Cast<T> gives the object as a T, or null when it is null or not a T. CastChecked<T> stops the
// program on a failed cast, and by default on a null object too.
#pragma once

#include "CoreTypes.h"
#include "UObject/Class.h"
#include "UObject/Object.h"

enum class ECastCheckedType : uint8
{
	NullAllowed,
	NullChecked,
};

COREUOBJECT_API void CastLogError(const TCHAR* FromType, const TCHAR* ToType);

template <class To, class From> To* Cast(From* Src)
{
	return Src && Src->IsA(To::StaticClass()) ? static_cast<To*>(Src) : nullptr;
}
template <class To, class From> const To* Cast(const From* Src)
{
	return Src && Src->IsA(To::StaticClass()) ? static_cast<const To*>(Src) : nullptr;
}

template <class To, class From> To* ExactCast(From* Src)
{
	return Src && Src->GetClass() == To::StaticClass() ? static_cast<To*>(Src) : nullptr;
}

template <class To, class From> To* CastChecked(From* Src, ECastCheckedType CheckType = ECastCheckedType::NullChecked)
{
	if (Src == nullptr)
	{
		if (CheckType == ECastCheckedType::NullChecked)
		{
			CastLogError(TEXT("nullptr"), *To::StaticClass()->GetName());
		}
		return nullptr;
	}
	To* Result = Cast<To>(Src);
	if (Result == nullptr)
	{
		CastLogError(*Src->GetFullName(), *To::StaticClass()->GetName());
	}
	return Result;
}
template <class To, class From>
const To* CastChecked(const From* Src, ECastCheckedType CheckType = ECastCheckedType::NullChecked)
{
	return CastChecked<To>(const_cast<From*>(Src), CheckType);
}
