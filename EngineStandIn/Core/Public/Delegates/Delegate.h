// Single-cast delegates: a callable bound to a method of a plain object, a static function or a
// functor, copied with its binding. DECLARE_DELEGATE* name a delegate type, as in the engine.
//
// Running an unbound delegate with Execute stops the program; ExecuteIfBound (no result only)
// does nothing then. A delegate keeps nothing alive: the object of a raw binding must outlive it.
// Delegates are not thread-safe; bind and run them on one thread at a time.
#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Adds the call signature to the untyped interface, so that one delegate type can hold a method, a
// function or a functor and run it through the same virtual call.
template <typename RetValType, typename... ParamTypes> class IBaseDelegateInstance : public IDelegateInstance
{
public:
	// The caller owns the returned copy; TBaseDelegate puts it straight into its unique_ptr.
	virtual IBaseDelegateInstance* CreateCopy() const = 0;
	virtual RetValType Execute(ParamTypes... Params) const = 0;
};

namespace DelegateInternals
{
	template <typename RetValType, typename... ParamTypes>
	class TInstanceBase : public IBaseDelegateInstance<RetValType, ParamTypes...>
	{
	public:
		// Runs once per bind. CreateCopy goes through the copy constructor instead, which copies
		// Handle, so a copied delegate still compares equal to the handle its first owner got.
		TInstanceBase() : Handle(FDelegateHandle::GenerateNewHandle) {}

		FName GetFunctionName() const override { return NAME_None; }
		UObject* GetUObject() const override { return nullptr; }
		// A null UserObject matches nothing; without that test it would match static functions and
		// functors, whose object is null as well.
		bool HasSameObject(const void* UserObject) const override
		{
			return UserObject && UserObject == this->GetObjectForTimerManager();
		}
		// Nothing here tracks the bound object's lifetime, so a raw binding must be unbound or
		// removed before its object is destroyed.
		bool IsSafeToExecute() const override { return true; }
		FDelegateHandle GetHandle() const override { return Handle; }

	private:
		FDelegateHandle Handle;
	};

	// A method of a plain object; MethodType is a pointer to a (possibly const) member function.
	template <typename UserClass, typename MethodType, typename RetValType, typename... ParamTypes>
	class TRawMethodInstance final : public TInstanceBase<RetValType, ParamTypes...>
	{
	public:
		TRawMethodInstance(UserClass* InUserObject, MethodType InMethod) : UserObject(InUserObject), Method(InMethod)
		{
			// Checked at bind time, so a null stops the program where the mistake was made and not
			// at some later Execute.
			checkf(UserObject != nullptr && Method != nullptr, TEXT("A raw delegate needs an object and a method"));
		}

		EDelegateInstanceType::Type GetType() const override { return EDelegateInstanceType::RawMethod; }
		const void* GetObjectForTimerManager() const override { return UserObject; }
		IBaseDelegateInstance<RetValType, ParamTypes...>* CreateCopy() const override
		{
			return new TRawMethodInstance(*this);
		}
		RetValType Execute(ParamTypes... Params) const override
		{
			// Forwarding moves a by-value parameter on to the method and leaves a reference
			// parameter a reference, so the method can still write to the caller's variable.
			return (UserObject->*Method)(std::forward<ParamTypes>(Params)...);
		}

	private:
		UserClass* UserObject;
		MethodType Method;
	};

	template <typename RetValType, typename... ParamTypes>
	class TStaticFunctionInstance final : public TInstanceBase<RetValType, ParamTypes...>
	{
	public:
		using FunctionType = RetValType (*)(ParamTypes...);

		explicit TStaticFunctionInstance(FunctionType InFunction) : Function(InFunction)
		{
			checkf(Function != nullptr, TEXT("A static delegate needs a function"));
		}

		// Raw stands for a plain function here; a method of a plain object reports RawMethod.
		EDelegateInstanceType::Type GetType() const override { return EDelegateInstanceType::Raw; }
		const void* GetObjectForTimerManager() const override { return nullptr; }
		IBaseDelegateInstance<RetValType, ParamTypes...>* CreateCopy() const override
		{
			return new TStaticFunctionInstance(*this);
		}
		RetValType Execute(ParamTypes... Params) const override
		{
			return Function(std::forward<ParamTypes>(Params)...);
		}

	private:
		FunctionType Function;
	};

	template <typename FunctorType, typename RetValType, typename... ParamTypes>
	class TFunctorInstance final : public TInstanceBase<RetValType, ParamTypes...>
	{
	public:
		explicit TFunctorInstance(FunctorType InFunctor) : Functor(std::move(InFunctor)) {}

		EDelegateInstanceType::Type GetType() const override { return EDelegateInstanceType::Functor; }
		const void* GetObjectForTimerManager() const override { return nullptr; }
		IBaseDelegateInstance<RetValType, ParamTypes...>* CreateCopy() const override
		{
			return new TFunctorInstance(*this);
		}
		RetValType Execute(ParamTypes... Params) const override { return Functor(std::forward<ParamTypes>(Params)...); }

	private:
		// Mutable because Execute is const while a functor's call operator may change its
		// captures. Each copy of the delegate has its own Functor, so such changes do not reach
		// the other copies.
		mutable FunctorType Functor;
	};
} // namespace DelegateInternals

template <typename RetValType, typename... ParamTypes> class TBaseDelegate
{
public:
	using FDelegateInstance = IBaseDelegateInstance<RetValType, ParamTypes...>;

	TBaseDelegate() = default;
	TBaseDelegate(std::nullptr_t) {}
	// A deep copy: both delegates own separate instances that carry the same handle. Copying an
	// unbound delegate gives an unbound one.
	TBaseDelegate(const TBaseDelegate& Other) : Instance(Other.Instance ? Other.Instance->CreateCopy() : nullptr) {}
	// Moving hands over the instance and its handle without cloning, and leaves Other unbound.
	TBaseDelegate(TBaseDelegate&& Other) noexcept = default;
	TBaseDelegate& operator=(const TBaseDelegate& Other)
	{
		if (this != &Other)
		{
			// The clone is made before reset destroys the old binding, so if copying throws, this
			// delegate keeps what it had.
			Instance.reset(Other.Instance ? Other.Instance->CreateCopy() : nullptr);
		}
		return *this;
	}
	TBaseDelegate& operator=(TBaseDelegate&& Other) noexcept = default;

	// UserClass is deduced from both arguments and must come out the same. To bind a method
	// inherited from a base class, pass the object as a pointer to that base.
	template <typename UserClass>
	static TBaseDelegate CreateRaw(UserClass* InUserObject, RetValType (UserClass::*InMethod)(ParamTypes...))
	{
		using FMethod = RetValType (UserClass::*)(ParamTypes...);
		return TBaseDelegate(new DelegateInternals::TRawMethodInstance<UserClass, FMethod, RetValType, ParamTypes...>(
			InUserObject, InMethod));
	}
	// Chosen for const methods, whether or not the object is const. The object is stored as const,
	// so a const object cannot be bound to a method that changes it.
	template <typename UserClass>
	static TBaseDelegate CreateRaw(const UserClass* InUserObject,
								   RetValType (UserClass::*InMethod)(ParamTypes...) const)
	{
		using FMethod = RetValType (UserClass::*)(ParamTypes...) const;
		return TBaseDelegate(
			new DelegateInternals::TRawMethodInstance<const UserClass, FMethod, RetValType, ParamTypes...>(InUserObject,
																										   InMethod));
	}
	static TBaseDelegate CreateStatic(RetValType (*InFunction)(ParamTypes...))
	{
		return TBaseDelegate(new DelegateInternals::TStaticFunctionInstance<RetValType, ParamTypes...>(InFunction));
	}
	// Decay strips references, so a functor passed as an lvalue is copied into the binding and a
	// temporary is moved. The functor must be copyable, since CreateCopy is compiled for it even
	// if the delegate is never copied.
	template <typename FunctorType> static TBaseDelegate CreateLambda(FunctorType&& InFunctor)
	{
		using FStored = std::decay_t<FunctorType>;
		return TBaseDelegate(new DelegateInternals::TFunctorInstance<FStored, RetValType, ParamTypes...>(
			std::forward<FunctorType>(InFunctor)));
	}

	// Replaces the earlier binding, if there is one, and gets a new handle; handles taken before
	// the call no longer match this delegate.
	template <typename UserClass>
	void BindRaw(UserClass* InUserObject, RetValType (UserClass::*InMethod)(ParamTypes...))
	{
		*this = CreateRaw(InUserObject, InMethod);
	}
	template <typename UserClass>
	void BindRaw(const UserClass* InUserObject, RetValType (UserClass::*InMethod)(ParamTypes...) const)
	{
		*this = CreateRaw(InUserObject, InMethod);
	}
	void BindStatic(RetValType (*InFunction)(ParamTypes...)) { *this = CreateStatic(InFunction); }
	template <typename FunctorType> void BindLambda(FunctorType&& InFunctor)
	{
		*this = CreateLambda(std::forward<FunctorType>(InFunctor));
	}

	bool IsBound() const { return Instance && Instance->IsSafeToExecute(); }
	bool IsBoundToObject(const void* InUserObject) const { return Instance && Instance->HasSameObject(InUserObject); }
	void Unbind() { Instance.reset(); }
	FDelegateHandle GetHandle() const { return Instance ? Instance->GetHandle() : FDelegateHandle(); }
	// The binding itself, or null when unbound.
	IDelegateInstance* GetDelegateInstanceProtected() const { return Instance.get(); }

	RetValType Execute(ParamTypes... Params) const
	{
		checkf(IsBound(), TEXT("Attempted to run an unbound delegate"));
		return Instance->Execute(std::forward<ParamTypes>(Params)...);
	}
	// R repeats the result type as a template parameter of the method so that enable_if can remove
	// it for delegates with a result, which would have no value to return when unbound.
	template <typename R = RetValType, typename = std::enable_if_t<std::is_void<R>::value>>
	bool ExecuteIfBound(ParamTypes... Params) const
	{
		if (!IsBound())
		{
			return false;
		}
		Instance->Execute(std::forward<ParamTypes>(Params)...);
		return true;
	}

private:
	// Takes ownership of InInstance. Private, so that instances come only from the Create
	// functions and the pointer has one owner.
	explicit TBaseDelegate(FDelegateInstance* InInstance) : Instance(InInstance) {}

	// Null means unbound; this is the delegate's whole state.
	std::unique_ptr<FDelegateInstance> Instance;
};

// The macros supply their own semicolon. A parameter type with a comma outside parentheses, such
// as a two-argument template, needs a typedef first, or the preprocessor splits it.
#define DECLARE_DELEGATE(DelegateName) typedef TBaseDelegate<void> DelegateName;
#define DECLARE_DELEGATE_OneParam(DelegateName, Param1Type) typedef TBaseDelegate<void, Param1Type> DelegateName;
#define DECLARE_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type)                                               \
	typedef TBaseDelegate<void, Param1Type, Param2Type> DelegateName;
#define DECLARE_DELEGATE_RetVal(RetValType, DelegateName) typedef TBaseDelegate<RetValType> DelegateName;
#define DECLARE_DELEGATE_RetVal_OneParam(RetValType, DelegateName, Param1Type)                                         \
	typedef TBaseDelegate<RetValType, Param1Type> DelegateName;

// Multicast delegates: any number of bindings, each added with its own handle and run in the order
// added. Broadcast runs the bindings of the moment it begins, so a binding may remove itself (or
// another) while it runs. Not thread-safe, like the single-cast ones.
template <typename... ParamTypes> class TMulticastDelegate
{
public:
	using FDelegate = TBaseDelegate<void, ParamTypes...>;

	// Returns the handle InDelegate already has, since the stored copy keeps it. Adding the same
	// delegate twice makes two entries with one handle, and Remove takes out one of them per call.
	FDelegateHandle Add(const FDelegate& InDelegate)
	{
		checkf(InDelegate.IsBound(), TEXT("A multicast delegate takes bound delegates only"));
		Bindings.push_back(InDelegate);
		return Bindings.back().GetHandle();
	}
	template <typename UserClass>
	FDelegateHandle AddRaw(UserClass* InUserObject, void (UserClass::*InMethod)(ParamTypes...))
	{
		return Add(FDelegate::CreateRaw(InUserObject, InMethod));
	}
	FDelegateHandle AddStatic(void (*InFunction)(ParamTypes...)) { return Add(FDelegate::CreateStatic(InFunction)); }
	template <typename FunctorType> FDelegateHandle AddLambda(FunctorType&& InFunctor)
	{
		return Add(FDelegate::CreateLambda(std::forward<FunctorType>(InFunctor)));
	}

	// Removes the binding with Handle; true when there was one.
	bool Remove(FDelegateHandle Handle)
	{
		for (auto It = Bindings.begin(); It != Bindings.end(); ++It)
		{
			if (It->GetHandle() == Handle)
			{
				// Erasing invalidates It, so the loop must end here. The remaining bindings keep
				// their order.
				Bindings.erase(It);
				return true;
			}
		}
		return false;
	}
	void Clear() { Bindings.clear(); }
	bool IsBound() const { return !Bindings.empty(); }

	void Broadcast(ParamTypes... Params) const
	{
		// Iterating over a copy lets a binding add or remove others without invalidating the loop.
		// With A, B and C bound, a D added by A first runs in the next broadcast.
		const std::vector<FDelegate> Current = Bindings;
		for (const FDelegate& Binding : Current)
		{
			// The copy still holds bindings removed since the loop began. If A removes B, B's
			// handle is no longer in Bindings, so B is skipped and C still runs.
			if (IsStillBound(Binding.GetHandle()))
			{
				// Passed on without forwarding, because a moved argument would reach the second
				// binding emptied.
				Binding.ExecuteIfBound(Params...);
			}
		}
	}

private:
	bool IsStillBound(FDelegateHandle Handle) const
	{
		for (const FDelegate& Binding : Bindings)
		{
			if (Binding.GetHandle() == Handle)
			{
				return true;
			}
		}
		return false;
	}

	std::vector<FDelegate> Bindings;
};

#define DECLARE_MULTICAST_DELEGATE(DelegateName) typedef TMulticastDelegate<> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type)                                                  \
	typedef TMulticastDelegate<Param1Type> DelegateName;

// Events are multicast delegates that, in the engine, only their owner may broadcast; the stand-in
// does not enforce that.
#define DECLARE_EVENT_ThreeParams(OwningType, EventName, Param1Type, Param2Type, Param3Type)                           \
	typedef TMulticastDelegate<Param1Type, Param2Type, Param3Type> EventName;

DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);
