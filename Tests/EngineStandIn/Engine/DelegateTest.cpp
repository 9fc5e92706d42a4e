/*
 * Exercises single and multicast delegates with small local targets whose return values, counters
 * or logged strings show which function ran. Single delegates are made by a Create function or
 * bound in place, then queried through the delegate and its instance, and executed. The multicast
 * test logs each call to an array, so a wrong order and an unwanted call both show up in one
 * comparison.
 */
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"

#include <gtest/gtest.h>

namespace
{
	struct FTarget
	{
		int32 Calls = 0;
		int32 Add(int32 Value)
		{
			++Calls;
			return Value + 1;
		}
		int32 Twice(int32 Value) const { return Value * 2; }
	};

	int32 Negate(int32 Value)
	{
		return -Value;
	}

	DECLARE_DELEGATE_RetVal_OneParam(int32, FIntDelegate, int32);
	DECLARE_DELEGATE(FSimpleDelegate);
} // namespace

TEST(DelegateTest, ARawBindingNamesItsObjectAndMethodAndCopiesWithItsHandle)
{
	FTarget Target;
	const FIntDelegate Delegate = FIntDelegate::CreateRaw(&Target, &FTarget::Add);
	ASSERT_TRUE(Delegate.IsBound());
	IDelegateInstance* Instance = Delegate.GetDelegateInstanceProtected();
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->GetType(), EDelegateInstanceType::RawMethod);
	EXPECT_EQ(Instance->GetObjectForTimerManager(), &Target);
	EXPECT_TRUE(Instance->HasSameObject(&Target));
	EXPECT_EQ(Instance->GetUObject(), nullptr);
	EXPECT_TRUE(Instance->GetFunctionName().IsNone());
	EXPECT_TRUE(Instance->IsSafeToExecute());
	EXPECT_TRUE(Delegate.GetHandle().IsValid());
	EXPECT_TRUE(Delegate.IsBoundToObject(&Target));

	// Copying makes a new instance but keeps the handle, so handle equality means "same bind", not
	// "same instance". Both raw bindings point at Target: running the copy gives 41 + 1 = 42 and
	// raises the one shared counter to 1.
	const FIntDelegate Copy = Delegate;
	EXPECT_EQ(Copy.GetHandle(), Delegate.GetHandle());
	EXPECT_NE(Copy.GetDelegateInstanceProtected(), Instance) << "a copy has a binding of its own";
	EXPECT_EQ(Copy.Execute(41), 42);
	EXPECT_EQ(Target.Calls, 1);

	// Every bind makes a new handle.
	EXPECT_NE(FIntDelegate::CreateRaw(&Target, &FTarget::Add).GetHandle(), Delegate.GetHandle());
}

TEST(DelegateTest, StaticConstAndFunctorBindings)
{
	// Being const, this object can be bound to Twice but not to Add, which changes Calls.
	const FTarget Target;
	struct FCase
	{
		const char* Name;
		FIntDelegate Delegate;
		EDelegateInstanceType::Type Type;
		int32 Expected;
	};
	// Each binding runs with 5: negation gives -5, doubling gives 10, and the lambda gives 5 + 100
	// = 105.
	const FCase Cases[] = {
		{"static", FIntDelegate::CreateStatic(&Negate), EDelegateInstanceType::Raw, -5},
		{"const method", FIntDelegate::CreateRaw(&Target, &FTarget::Twice), EDelegateInstanceType::RawMethod, 10},
		{"lambda", FIntDelegate::CreateLambda([](int32 Value) { return Value + 100; }), EDelegateInstanceType::Functor,
		 105},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Case.Delegate.GetDelegateInstanceProtected()->GetType(), Case.Type);
		EXPECT_EQ(Case.Delegate.Execute(5), Case.Expected);
	}
}

TEST(DelegateTest, AnUnboundDelegate)
{
	FSimpleDelegate Delegate;
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Delegate.ExecuteIfBound());
	int32 Calls = 0;
	Delegate.BindLambda([&Calls]() { ++Calls; });
	EXPECT_TRUE(Delegate.ExecuteIfBound());
	EXPECT_EQ(Calls, 1);
	// After Unbind the handle is invalid again and Execute stops the program, whereas
	// ExecuteIfBound on an unbound delegate just returns false.
	Delegate.Unbind();
	EXPECT_FALSE(Delegate.GetHandle().IsValid());
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(Delegate.Execute(), "unbound delegate");
}

TEST(DelegateTest, AMulticastDelegateRunsItsBindingsInOrderAndLetsOneRemoveAnotherWhileItRuns)
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FIntMulticast, int32);
	FIntMulticast Delegate;
	EXPECT_FALSE(Delegate.IsBound());
	TArray<FString> Calls;
	// Declared ahead of the first lambda, which captures it by reference and reads it during the
	// broadcast. By then it holds the handle assigned below.
	FDelegateHandle Third;
	const FDelegateHandle First = Delegate.AddLambda(
		[&](int32 Value)
		{
			Calls.Add(FString::Printf(TEXT("first %d"), Value));
			// Removed while the broadcast runs: it does not run in this one.
			Delegate.Remove(Third);
		});
	Delegate.AddLambda([&](int32 Value) { Calls.Add(FString::Printf(TEXT("second %d"), Value)); });
	Third = Delegate.AddLambda([&](int32 Value) { Calls.Add(FString::Printf(TEXT("third %d"), Value)); });
	EXPECT_TRUE(First.IsValid() && Third.IsValid() && !(First == Third));

	Delegate.Broadcast(7);
	EXPECT_EQ(Calls, (TArray<FString>{TEXT("first 7"), TEXT("second 7")}));

	EXPECT_TRUE(Delegate.Remove(First));
	EXPECT_FALSE(Delegate.Remove(First));
	Calls.Empty();
	Delegate.Broadcast(8);
	EXPECT_EQ(Calls, (TArray<FString>{TEXT("second 8")}));
	Delegate.Clear();
	EXPECT_FALSE(Delegate.IsBound());
}
