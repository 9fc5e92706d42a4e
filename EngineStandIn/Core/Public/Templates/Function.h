#pragma once

#include "CoreTypes.h"

#include <functional>
#include <utility>

template <typename FuncType> class TFunction;

template <typename Ret, typename... ParamTypes> class TFunction<Ret(ParamTypes...)>
{
public:
	TFunction() = default;
	TFunction(std::nullptr_t) {}
	template <typename FunctorType,
			  typename = std::enable_if_t<!std::is_same<std::decay_t<FunctorType>, TFunction>::value>>
	TFunction(FunctorType&& InFunc) : Callable(std::forward<FunctorType>(InFunc))
	{
	}

	Ret operator()(ParamTypes... Params) const
	{
		checkf(IsSet(), TEXT("Attempting to call an unbound TFunction!"));
		return Callable(std::forward<ParamTypes>(Params)...);
	}
	bool IsSet() const { return static_cast<bool>(Callable); }
	explicit operator bool() const { return IsSet(); }
	void Reset() { Callable = nullptr; }

private:
	std::function<Ret(ParamTypes...)> Callable;
};

template <typename FuncType> using TUniqueFunction = TFunction<FuncType>;
