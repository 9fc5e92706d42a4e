// TSubclassOf<T>: a class that is T or derives from it. Reading it gives null for a class that is
// not such a class.
#pragma once

#include "CoreTypes.h"
#include "UObject/Class.h"

template <class TClass> class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(UClass* From) : Class(From) {}
	template <class TOther, class = std::enable_if_t<std::is_convertible<TOther*, TClass*>::value>>
	TSubclassOf(const TSubclassOf<TOther>& From) : Class(*From)
	{
	}

	UClass* operator*() const
	{
		if (Class == nullptr || !Class->IsChildOf(TClass::StaticClass()))
		{
			return nullptr;
		}
		return Class;
	}
	UClass* Get() const { return **this; }
	UClass* operator->() const { return **this; }
	operator UClass*() const { return **this; }
	TClass* GetDefaultObject() const
	{
		UClass* Result = **this;
		return Result ? (TClass*)Result->GetDefaultObject() : nullptr;
	}

private:
	UClass* Class = nullptr;
};
