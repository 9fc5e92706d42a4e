// The engine's reference-counted pointers. The default mode (Fast, which is NotThreadSafe as on
// the engine's Windows build) counts with plain integers: two threads must never copy or release
// pointers to one object at the same time. ThreadSafe counts atomically.
//
// The object is deleted through the type it was given to MakeShareable or MakeShared with, even
// when the last pointer to it has a base type.
#pragma once

#include "CoreTypes.h"

#include <atomic>
#include <type_traits>
#include <utility>

enum class ESPMode
{
	NotThreadSafe = 0,
	Fast = 0,
	ThreadSafe = 1
};

template <class ObjectType, ESPMode Mode = ESPMode::Fast> class TSharedRef;
template <class ObjectType, ESPMode Mode = ESPMode::Fast> class TSharedPtr;
template <class ObjectType, ESPMode Mode = ESPMode::Fast> class TWeakPtr;

namespace SharedPointerInternals
{
	template <ESPMode Mode> struct TCounter
	{
		int32 Value;
		explicit TCounter(int32 Initial) : Value(Initial) {}
		int32 Increment() { return ++Value; }
		int32 Decrement() { return --Value; }
		int32 Load() const { return Value; }
	};
	template <> struct TCounter<ESPMode::ThreadSafe>
	{
		std::atomic<int32> Value;
		explicit TCounter(int32 Initial) : Value(Initial) {}
		int32 Increment() { return ++Value; }
		int32 Decrement() { return --Value; }
		int32 Load() const { return Value.load(); }
	};

	// Holds the counts; destroys the object when the shared count reaches zero and frees itself
	// when the weak count does (the shared references together hold one weak reference).
	template <ESPMode Mode> class TReferenceController
	{
	public:
		TReferenceController() : SharedReferenceCount(1), WeakReferenceCount(1) {}
		virtual ~TReferenceController() = default;
		virtual void DestroyObject() = 0;

		void AddSharedReference() { SharedReferenceCount.Increment(); }
		bool ConditionallyAddSharedReference()
		{
			if (SharedReferenceCount.Load() == 0)
			{
				return false;
			}
			SharedReferenceCount.Increment();
			return true;
		}
		void ReleaseSharedReference()
		{
			check(SharedReferenceCount.Load() > 0);
			if (SharedReferenceCount.Decrement() == 0)
			{
				DestroyObject();
				ReleaseWeakReference();
			}
		}
		void AddWeakReference() { WeakReferenceCount.Increment(); }
		void ReleaseWeakReference()
		{
			check(WeakReferenceCount.Load() > 0);
			if (WeakReferenceCount.Decrement() == 0)
			{
				delete this;
			}
		}
		int32 GetSharedReferenceCount() const { return SharedReferenceCount.Load(); }

	private:
		TCounter<Mode> SharedReferenceCount;
		TCounter<Mode> WeakReferenceCount;
	};

	template <typename ObjectType, ESPMode Mode> class TDefaultController final : public TReferenceController<Mode>
	{
	public:
		explicit TDefaultController(ObjectType* InObject) : Object(InObject) {}
		void DestroyObject() override { delete Object; }

	private:
		ObjectType* Object;
	};

	template <typename ObjectType, ESPMode Mode> class TInlineController final : public TReferenceController<Mode>
	{
	public:
		template <typename... ArgTypes> explicit TInlineController(ArgTypes&&... Args)
		{
			new (&Storage) ObjectType(std::forward<ArgTypes>(Args)...);
		}
		ObjectType* GetObjectPtr() { return reinterpret_cast<ObjectType*>(&Storage); }
		void DestroyObject() override { GetObjectPtr()->~ObjectType(); }

	private:
		alignas(ObjectType) unsigned char Storage[sizeof(ObjectType)];
	};

	template <typename ObjectType> struct FRawPtrProxy
	{
		ObjectType* Object;
		explicit FRawPtrProxy(ObjectType* InObject) : Object(InObject) {}
	};

	struct FStaticCastTag
	{
	};
} // namespace SharedPointerInternals

template <class ObjectType, ESPMode Mode> class TSharedPtr
{
public:
	using ElementType = ObjectType;

	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TSharedPtr(const SharedPointerInternals::FRawPtrProxy<OtherType>& Proxy)
		: Object(Proxy.Object),
		  Controller(Proxy.Object ? new SharedPointerInternals::TDefaultController<OtherType, Mode>(Proxy.Object)
								  : nullptr)
	{
	}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	explicit TSharedPtr(OtherType* InObject) : TSharedPtr(SharedPointerInternals::FRawPtrProxy<OtherType>(InObject))
	{
	}
	TSharedPtr(const TSharedPtr& Other) : Object(Other.Object), Controller(Other.Controller) { AddRef(); }
	TSharedPtr(TSharedPtr&& Other) noexcept : Object(Other.Object), Controller(Other.Controller)
	{
		Other.Object = nullptr;
		Other.Controller = nullptr;
	}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		AddRef();
	}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other)
		: Object(Other.Pointer.Object), Controller(Other.Pointer.Controller)
	{
		AddRef();
	}
	template <typename OtherType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other, SharedPointerInternals::FStaticCastTag)
		: Object(static_cast<ObjectType*>(Other.Object)), Controller(Other.Controller)
	{
		AddRef();
	}
	~TSharedPtr() { Release(); }

	TSharedPtr& operator=(const TSharedPtr& Other)
	{
		TSharedPtr Copy(Other);
		Swap(Copy);
		return *this;
	}
	TSharedPtr& operator=(TSharedPtr&& Other) noexcept
	{
		if (this != &Other)
		{
			TSharedPtr Moved(std::move(Other));
			Swap(Moved);
		}
		return *this;
	}
	TSharedPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}
	template <typename OtherType> TSharedPtr& operator=(const SharedPointerInternals::FRawPtrProxy<OtherType>& Proxy)
	{
		TSharedPtr Copy(Proxy);
		Swap(Copy);
		return *this;
	}

	bool IsValid() const { return Object != nullptr; }
	explicit operator bool() const { return Object != nullptr; }
	ObjectType* Get() const { return Object; }
	ObjectType* operator->() const
	{
		check(IsValid());
		return Object;
	}
	ObjectType& operator*() const
	{
		check(IsValid());
		return *Object;
	}
	void Reset()
	{
		TSharedPtr Empty;
		Swap(Empty);
	}
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		check(IsValid());
		return TSharedRef<ObjectType, Mode>(*this);
	}
	int32 GetSharedReferenceCount() const { return Controller ? Controller->GetSharedReferenceCount() : 0; }
	bool IsUnique() const { return GetSharedReferenceCount() == 1; }

	template <typename OtherType> bool operator==(const TSharedPtr<OtherType, Mode>& Other) const
	{
		return Object == Other.Get();
	}
	template <typename OtherType> bool operator!=(const TSharedPtr<OtherType, Mode>& Other) const
	{
		return Object != Other.Get();
	}
	bool operator==(std::nullptr_t) const { return Object == nullptr; }
	bool operator!=(std::nullptr_t) const { return Object != nullptr; }

private:
	template <class, ESPMode> friend class TSharedPtr;
	template <class, ESPMode> friend class TSharedRef;
	template <class, ESPMode> friend class TWeakPtr;
	template <class OtherType, ESPMode OtherMode, typename... ArgTypes>
	friend TSharedRef<OtherType, OtherMode> MakeShared(ArgTypes&&... Args);

	TSharedPtr(ObjectType* InObject, SharedPointerInternals::TReferenceController<Mode>* InController)
		: Object(InObject), Controller(InController)
	{
	}
	void AddRef()
	{
		if (Controller)
		{
			Controller->AddSharedReference();
		}
	}
	void Release()
	{
		if (Controller)
		{
			SharedPointerInternals::TReferenceController<Mode>* Old = Controller;
			Object = nullptr;
			Controller = nullptr;
			Old->ReleaseSharedReference();
		}
	}
	void Swap(TSharedPtr& Other)
	{
		std::swap(Object, Other.Object);
		std::swap(Controller, Other.Controller);
	}

	ObjectType* Object = nullptr;
	SharedPointerInternals::TReferenceController<Mode>* Controller = nullptr;
};

template <class ObjectType, ESPMode Mode> class TSharedRef
{
public:
	using ElementType = ObjectType;

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TSharedRef(const SharedPointerInternals::FRawPtrProxy<OtherType>& Proxy) : Pointer(Proxy)
	{
		check(Pointer.IsValid());
	}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Pointer(Other.Pointer)
	{
	}
	TSharedRef(const TSharedRef&) = default;
	TSharedRef& operator=(const TSharedRef&) = default;

	ObjectType& Get() const { return *Pointer.Get(); }
	ObjectType* operator->() const { return Pointer.Get(); }
	ObjectType& operator*() const { return *Pointer.Get(); }
	bool IsValid() const { return true; }
	int32 GetSharedReferenceCount() const { return Pointer.GetSharedReferenceCount(); }
	bool IsUnique() const { return Pointer.IsUnique(); }
	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return Pointer; }

	template <typename OtherType> bool operator==(const TSharedRef<OtherType, Mode>& Other) const
	{
		return Pointer.Get() == Other.Pointer.Get();
	}
	template <typename OtherType> bool operator!=(const TSharedRef<OtherType, Mode>& Other) const
	{
		return Pointer.Get() != Other.Pointer.Get();
	}

private:
	template <class, ESPMode> friend class TSharedPtr;
	template <class, ESPMode> friend class TSharedRef;
	template <class, ESPMode> friend class TWeakPtr;
	template <class OtherType, ESPMode OtherMode, typename... ArgTypes>
	friend TSharedRef<OtherType, OtherMode> MakeShared(ArgTypes&&... Args);

	explicit TSharedRef(const TSharedPtr<ObjectType, Mode>& InPointer) : Pointer(InPointer) {}

	TSharedPtr<ObjectType, Mode> Pointer;
};

template <class ObjectType, ESPMode Mode> class TWeakPtr
{
public:
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared) : Object(Shared.Object), Controller(Shared.Controller)
	{
		AddRef();
	}
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared)
		: Object(Shared.Pointer.Object), Controller(Shared.Pointer.Controller)
	{
		AddRef();
	}
	TWeakPtr(const TWeakPtr& Other) : Object(Other.Object), Controller(Other.Controller) { AddRef(); }
	~TWeakPtr() { Release(); }
	TWeakPtr& operator=(const TWeakPtr& Other)
	{
		TWeakPtr Copy(Other);
		std::swap(Object, Copy.Object);
		std::swap(Controller, Copy.Controller);
		return *this;
	}

	TSharedPtr<ObjectType, Mode> Pin() const
	{
		if (Controller && Controller->ConditionallyAddSharedReference())
		{
			return TSharedPtr<ObjectType, Mode>(Object, Controller);
		}
		return TSharedPtr<ObjectType, Mode>();
	}
	bool IsValid() const { return Controller && Controller->GetSharedReferenceCount() > 0; }
	void Reset()
	{
		Release();
		Object = nullptr;
		Controller = nullptr;
	}

private:
	void AddRef()
	{
		if (Controller)
		{
			Controller->AddWeakReference();
		}
	}
	void Release()
	{
		if (Controller)
		{
			Controller->ReleaseWeakReference();
		}
	}

	ObjectType* Object = nullptr;
	SharedPointerInternals::TReferenceController<Mode>* Controller = nullptr;
};

template <typename ObjectType> SharedPointerInternals::FRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject)
{
	return SharedPointerInternals::FRawPtrProxy<ObjectType>(InObject);
}

// One allocation for the object and its counts.
template <class ObjectType, ESPMode Mode = ESPMode::Fast, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	auto* Controller = new SharedPointerInternals::TInlineController<ObjectType, Mode>(std::forward<ArgTypes>(Args)...);
	return TSharedRef<ObjectType, Mode>(TSharedPtr<ObjectType, Mode>(Controller->GetObjectPtr(), Controller));
}

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> StaticCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InSharedPtr)
{
	return TSharedPtr<CastToType, Mode>(InSharedPtr, SharedPointerInternals::FStaticCastTag());
}
