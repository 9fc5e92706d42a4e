#include "SceneFile.h"

#include "Camera/CameraActor.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Math/Transform.h"
#include "StandIn/SceneBuilder.h"
#include "StandIn/String.h"
#include "UObject/UObjectGlobals.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

DEFINE_LOG_CATEGORY_STATIC(LogHost, Log, All);

namespace
{
	using FJson = nlohmann::json;

	// Scene files are small; anything larger is not one.
	constexpr std::streamoff MaxSceneFileBytes = 4 * 1024 * 1024;

	struct FSceneError
	{
		std::string Message;
	};

	[[noreturn]] void Fail(const std::string& Where, const std::string& What)
	{
		throw FSceneError{Where + ": " + What};
	}

	float ReadNumber(const FJson& Value, const std::string& Where)
	{
		if (!Value.is_number())
		{
			Fail(Where, "expected a number");
		}
		const double Number = Value.get<double>();
		if (!FMath::IsFinite(float(Number)))
		{
			Fail(Where, "expected a finite number");
		}
		return float(Number);
	}

	FVector ReadVector(const FJson& Value, const std::string& Where)
	{
		if (!Value.is_array() || Value.size() != 3)
		{
			Fail(Where, "expected an array of three numbers");
		}
		return FVector(ReadNumber(Value[0], Where + "[0]"), ReadNumber(Value[1], Where + "[1]"),
					   ReadNumber(Value[2], Where + "[2]"));
	}

	FString ReadName(const FJson& Value, const std::string& Where)
	{
		if (!Value.is_string() || Value.get<std::string>().empty())
		{
			Fail(Where, "expected a non-empty text");
		}
		const std::string Text = Value.get<std::string>();
		for (char C : Text)
		{
			const bool bAllowed =
				(C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
			if (!bAllowed)
			{
				Fail(Where, "an object name holds only letters, digits and '_'");
			}
		}
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}

	void CheckKeys(const FJson& Object, std::initializer_list<const char*> Allowed, const std::string& Where)
	{
		for (auto It = Object.begin(); It != Object.end(); ++It)
		{
			bool bKnown = false;
			for (const char* Key : Allowed)
			{
				bKnown = bKnown || It.key() == Key;
			}
			if (!bKnown)
			{
				Fail(Where + "." + It.key(), "unknown key");
			}
		}
	}

	FSceneActor ReadActor(const FJson& Value, const std::string& Where)
	{
		if (!Value.is_object())
		{
			Fail(Where, "expected an object");
		}
		FSceneActor Actor;
		if (!Value.contains("class") || !Value["class"].is_string())
		{
			Fail(Where + ".class", "expected \"StaticMeshActor\" or \"CameraActor\"");
		}
		const std::string Class = Value["class"].get<std::string>();
		if (Class == "StaticMeshActor")
		{
			Actor.Kind = FSceneActor::EKind::StaticMesh;
			CheckKeys(Value, {"class", "name", "location", "rotation", "scale", "mesh", "collision", "mobility"},
					  Where);
		}
		else if (Class == "CameraActor")
		{
			Actor.Kind = FSceneActor::EKind::Camera;
			CheckKeys(Value, {"class", "name", "location", "rotation", "scale", "fieldOfView"}, Where);
		}
		else
		{
			Fail(Where + ".class", "unknown actor class \"" + Class + "\"");
		}
		if (Value.contains("name"))
		{
			Actor.Name = ReadName(Value["name"], Where + ".name");
		}
		if (Value.contains("location"))
		{
			Actor.Location = ReadVector(Value["location"], Where + ".location");
		}
		if (Value.contains("rotation"))
		{
			const FVector Angles = ReadVector(Value["rotation"], Where + ".rotation");
			Actor.Rotation = FRotator(Angles.X, Angles.Y, Angles.Z);
		}
		if (Value.contains("scale"))
		{
			Actor.Scale = ReadVector(Value["scale"], Where + ".scale");
		}
		if (Value.contains("mesh"))
		{
			const FJson& Mesh = Value["mesh"];
			const std::string MeshWhere = Where + ".mesh";
			if (!Mesh.is_object() || !Mesh.contains("min") || !Mesh.contains("max"))
			{
				Fail(MeshWhere, "expected an object with \"min\" and \"max\"");
			}
			CheckKeys(Mesh, {"min", "max"}, MeshWhere);
			const FVector Min = ReadVector(Mesh["min"], MeshWhere + ".min");
			const FVector Max = ReadVector(Mesh["max"], MeshWhere + ".max");
			if (Min.X > Max.X || Min.Y > Max.Y || Min.Z > Max.Z)
			{
				Fail(MeshWhere, "\"min\" lies above \"max\"");
			}
			Actor.bHasMesh = true;
			Actor.MeshBox = FBox(Min, Max);
		}
		if (Value.contains("collision"))
		{
			if (!Value["collision"].is_boolean())
			{
				Fail(Where + ".collision", "expected true or false");
			}
			Actor.bCollides = Value["collision"].get<bool>();
		}
		if (Value.contains("mobility"))
		{
			const FJson& Mobility = Value["mobility"];
			if (!Mobility.is_string() || (Mobility != "Static" && Mobility != "Movable"))
			{
				Fail(Where + ".mobility", "expected \"Static\" or \"Movable\"");
			}
			Actor.bMovable = Mobility == "Movable";
		}
		if (Value.contains("fieldOfView"))
		{
			Actor.FieldOfView = ReadNumber(Value["fieldOfView"], Where + ".fieldOfView");
		}
		return Actor;
	}
} // namespace

bool ReadSceneFile(const FString& Path, FScene& OutScene, FString& OutError)
{
	const std::string FileName = StandInToUtf8(Path);
	std::ifstream Stream(std::filesystem::path(StandInToStdString(Path)), std::ios::binary | std::ios::ate);
	if (!Stream)
	{
		OutError = FString::Printf(TEXT("%s: cannot be read"), *Path);
		return false;
	}
	if (Stream.tellg() > MaxSceneFileBytes)
	{
		OutError = FString::Printf(TEXT("%s: larger than a scene file can be"), *Path);
		return false;
	}
	Stream.seekg(0);
	std::stringstream Text;
	Text << Stream.rdbuf();

	try
	{
		const FJson Root = FJson::parse(Text.str());
		if (!Root.is_object())
		{
			Fail(FileName, "expected an object");
		}
		CheckKeys(Root, {"map", "actors"}, FileName);
		FScene Scene;
		if (Root.contains("map"))
		{
			const FJson& Map = Root["map"];
			if (!Map.is_string() || Map.get<std::string>().size() < 2 || Map.get<std::string>()[0] != '/')
			{
				Fail(FileName + ".map", "expected a package path such as \"/Game/Maps/Demo\"");
			}
			Scene.MapPackageName = UTF8_TO_TCHAR(Map.get<std::string>().c_str());
		}
		if (Root.contains("actors"))
		{
			const FJson& Actors = Root["actors"];
			if (!Actors.is_array())
			{
				Fail(FileName + ".actors", "expected an array");
			}
			for (size_t Index = 0; Index < Actors.size(); ++Index)
			{
				const std::string Where = FileName + ".actors[" + std::to_string(Index) + "]";
				FSceneActor Actor = ReadActor(Actors[Index], Where);
				// Names compare without regard to case, as object names do.
				for (const FSceneActor& Other : Scene.Actors)
				{
					if (!Actor.Name.IsEmpty() && Actor.Name == Other.Name)
					{
						Fail(Where + ".name", "\"" + StandInToUtf8(Actor.Name) + "\" is the name of another actor");
					}
				}
				Scene.Actors.push_back(std::move(Actor));
			}
		}
		OutScene = std::move(Scene);
		return true;
	}
	catch (const nlohmann::json::exception& Error)
	{
		OutError = FString(UTF8_TO_TCHAR((FileName + ": not valid JSON (" + Error.what() + ")").c_str()));
	}
	catch (const FSceneError& Error)
	{
		OutError = FString(UTF8_TO_TCHAR(Error.Message.c_str()));
	}
	return false;
}

void PlaceScene(const FScene& Scene, UWorld* World)
{
	ULevel* Level = World->PersistentLevel;
	// Named actors first, so that the names the engine makes up for the others never take theirs.
	for (const bool bNamed : {true, false})
	{
		for (const FSceneActor& Actor : Scene.Actors)
		{
			if (Actor.Name.IsEmpty() == bNamed)
			{
				continue;
			}
			FName Name = bNamed ? FName(*Actor.Name) : FName(NAME_None);
			if (bNamed && StaticFindObjectFast(nullptr, Level, Name) != nullptr)
			{
				UE_LOG(LogHost, Warning,
					   TEXT("The level holds an object named %s already; the scene's actor of that "
							"name gets a name of the engine's."),
					   *Actor.Name);
				Name = NAME_None;
			}
			const FTransform Transform(Actor.Rotation, Actor.Location, Actor.Scale);
			if (Actor.Kind == FSceneActor::EKind::Camera)
			{
				FStandInScene::AddCameraActor(Level, Transform, Actor.FieldOfView, Name);
				continue;
			}
			FStandInScene::AddStaticMeshActor(
				Level, Transform, Actor.bHasMesh ? Actor.MeshBox : FBox(ForceInit),
				Actor.bCollides ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision,
				Actor.bMovable ? EComponentMobility::Movable : EComponentMobility::Static, Name);
		}
	}
}
