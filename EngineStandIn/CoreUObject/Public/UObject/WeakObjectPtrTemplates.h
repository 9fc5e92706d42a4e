// TWeakObjectPtr<T>: FWeakObjectPtr typed for T (see UObject/WeakObjectPtr.h for when it is valid).
#pragma once

#include "CoreTypes.h"
#include "UObject/WeakObjectPtr.h"

// Adds compile-time typing to an untyped weak reference: pointers enter through checked
// conversions, and queries forward to the one FWeakObjectPtr held. A valid reference can turn null
// between two calls once its object is flagged, so call Get once, test the result and use that
// pointer.
template <class T> struct TWeakObjectPtr
{
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	template <class U, class = std::enable_if_t<std::is_convertible<U*, const T*>::value>>
	TWeakObjectPtr(U* Object) : WeakPtr((const UObject*)static_cast<const T*>(Object))
	{
	}
	TWeakObjectPtr(const TWeakObjectPtr&) = default;
	TWeakObjectPtr& operator=(const TWeakObjectPtr&) = default;
	// Copies the slot index and serial number without resolving them, so a stale reference stays
	// stale in the new type.
	template <class U, class = std::enable_if_t<std::is_convertible<U*, const T*>::value>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : WeakPtr(Other.WeakPtr)
	{
	}
	template <class U, class = std::enable_if_t<std::is_convertible<U*, const T*>::value>>
	TWeakObjectPtr& operator=(U* Object)
	{
		WeakPtr = (const UObject*)static_cast<const T*>(Object);
		return *this;
	}
	TWeakObjectPtr& operator=(std::nullptr_t)
	{
		WeakPtr.Reset();
		return *this;
	}

	void Reset() { WeakPtr.Reset(); }
	// The downcast is unchecked; it relies on the converting constructors and assignment admitting
	// only pointers convertible to const T*.
	T* Get(bool bEvenIfPendingKill = false) const { return (T*)WeakPtr.Get(bEvenIfPendingKill); }
	T& operator*() const
	{
		T* Object = Get();
		check(Object != nullptr);
		return *Object;
	}
	T* operator->() const
	{
		T* Object = Get();
		check(Object != nullptr);
		return Object;
	}
	bool IsValid(bool bEvenIfPendingKill = false, bool bThreadsafeTest = false) const
	{
		return WeakPtr.IsValid(bEvenIfPendingKill, bThreadsafeTest);
	}
	bool IsStale(bool bIncludingIfPendingKill = true, bool bThreadsafeTest = false) const
	{
		return WeakPtr.IsStale(bIncludingIfPendingKill, bThreadsafeTest);
	}
	explicit operator bool() const { return IsValid(); }
	bool HasSameIndexAndSerialNumber(const TWeakObjectPtr& Other) const
	{
		return WeakPtr.HasSameIndexAndSerialNumber(Other.WeakPtr);
	}

	bool operator==(const TWeakObjectPtr& Other) const { return WeakPtr == Other.WeakPtr; }
	bool operator!=(const TWeakObjectPtr& Other) const { return WeakPtr != Other.WeakPtr; }
	// Passing true also resolves an object flagged for destruction: such a reference still equals
	// its raw pointer and differs from nullptr, though the bool conversion already gives false.
	bool operator==(const T* Other) const { return Get(true) == Other; }
	bool operator!=(const T* Other) const { return Get(true) != Other; }

	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.WeakPtr); }

private:
	template <class> friend struct TWeakObjectPtr;
	FWeakObjectPtr WeakPtr;
};
