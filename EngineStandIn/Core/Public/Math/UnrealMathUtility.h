#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <limits>

#define PI (3.1415926535897932f)
#define SMALL_NUMBER (1.e-8f)
#define KINDA_SMALL_NUMBER (1.e-4f)
#define BIG_NUMBER (3.4e+38f)

struct FMath
{
	template <typename T> static constexpr T Min(T A, T B) { return A < B ? A : B; }
	template <typename T> static constexpr T Max(T A, T B) { return A > B ? A : B; }
	template <typename T> static constexpr T Abs(T A) { return A < 0 ? -A : A; }
	template <typename T> static constexpr T Clamp(T X, T Lo, T Hi) { return X < Lo ? Lo : (X > Hi ? Hi : X); }
	template <typename T> static constexpr T Square(T A) { return A * A; }
	static float Sqrt(float V) { return std::sqrt(V); }
	static float InvSqrt(float V) { return 1.0f / std::sqrt(V); }
	static float Sin(float V) { return std::sin(V); }
	static float Cos(float V) { return std::cos(V); }
	static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static float Fmod(float X, float Y) { return std::fmod(X, Y); }
	static bool IsNaN(float V) { return std::isnan(V); }
	static bool IsFinite(float V) { return std::isfinite(V); }
	static bool IsNearlyEqual(float A, float B, float Tolerance = SMALL_NUMBER) { return Abs(A - B) <= Tolerance; }
	static bool IsNearlyZero(float V, float Tolerance = SMALL_NUMBER) { return Abs(V) <= Tolerance; }
	static float DegreesToRadians(float Degrees) { return Degrees * (PI / 180.f); }
	static float RadiansToDegrees(float Radians) { return Radians * (180.f / PI); }
	static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}
};
