// TEnumAsByte: an enumeration stored in one byte.
#pragma once

#include "CoreTypes.h"

// Keeps an enumeration value in one byte whatever the size of TEnum, casting on the way in and
// back on the way out, so a value above 255 comes back changed.
template <class TEnum> class TEnumAsByte
{
public:
	typedef TEnum EnumType;

	TEnumAsByte() = default;
	TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
	// Explicit, so a plain int32 does not convert silently; 257 is stored as 1.
	explicit TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}

	TEnumAsByte& operator=(TEnum InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}
	bool operator==(TEnum InValue) const { return static_cast<TEnum>(Value) == InValue; }
	bool operator!=(TEnum InValue) const { return static_cast<TEnum>(Value) != InValue; }
	bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	operator TEnum() const { return static_cast<TEnum>(Value); }
	TEnum GetValue() const { return static_cast<TEnum>(Value); }
	uint8 GetIntValue() const { return Value; }

private:
	uint8 Value = 0;
};
