// A fixture that runs the engine (no project unless a test gives one) around each test, with the
// log captured and kept off the console.
#pragma once

#include "CoreMinimal.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandInTestClasses.h"

#include <gtest/gtest.h>

#include <memory>

class FStandInEngineTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		GTEST_FLAG_SET(death_test_style, "threadsafe");
		StandInEvents().Empty();
		Capture = std::make_unique<FLogCapture>();
	}
	void TearDown() override
	{
		if (FStandInEngine::IsRunning())
		{
			FStandInEngine::Exit();
		}
		Capture.reset();
	}

	// Starts the engine; LoadContent, when given, places the scene.
	UWorld* StartEngine(FStandInEngineOptions Options = FStandInEngineOptions())
	{
		FStandInEngine::Start(Options);
		return FStandInEngine::GetWorld();
	}

	std::unique_ptr<FLogCapture> Capture;
};
