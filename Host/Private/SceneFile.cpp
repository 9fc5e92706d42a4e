/*
 * Turns a scene's JSON text into an FScene and refuses the file at the first thing that does not
 * fit. ReadSceneFile loads the text, parses it and walks down through ReadActor and ReadComponent
 * to the small readers for numbers, vectors, names and class paths. The walk carries a text naming
 * the place it has reached; errors quote it, and actors, components and property values keep it
 * for the messages of ResolveScene. Errors travel up as exceptions and end in ReadSceneFile, which
 * hands them to its caller as text.
 */
#include "SceneFile.h"

#include "StandIn/String.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
	using FJson = nlohmann::json;

	// Scene files are small; anything larger is not one.
	constexpr std::streamoff MaxSceneFileBytes = 4 * 1024 * 1024;

	// Carries a refusal from any depth of the readers up to ReadSceneFile, which catches it;
	// callers outside see only the returned flag and the error text.
	struct FSceneError
	{
		std::string Message;
	};

	// Does not return, so a reader can use a value right after its check without an else branch. A
	// message comes out as "demo.json.actors[2].mesh.min[1]: expected a number".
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
		// Checked after narrowing to float, since a value can be finite as a double and still
		// overflow: 1e39 parses well but becomes infinity as a float.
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

	// Reads the names of actors and components, and the keys of "properties" too. The test goes
	// byte by byte, which is enough for UTF-8: the bytes of a character outside ASCII fall in none
	// of the allowed ranges, so such a name is refused.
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

	// Refuses a misspelt key, which would otherwise be passed over in silence and leave the
	// default in place. Only the object's own keys are looked at, so each nested object needs its
	// own call. A new key must be added to the list at the call as well as read.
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

	// Checks the shape of the path only; whether such a class exists is found out by ResolveScene.
	// Expected is the caller's wording, so that actors and components get their own message.
	FString ReadClassPath(const FJson& Value, const std::string& Where, const char* Expected)
	{
		if (!Value.is_string())
		{
			Fail(Where, Expected);
		}
		const std::string Text = Value.get<std::string>();
		// "/Script/<Package>.<Class>": a package path, a dot and a name.
		const size_t Dot = Text.rfind('.');
		// The shortest path that passes is "/a.b": four characters, the dot at index 2 and one
		// character after it. "/.ab" fails because its dot is at 1, and "/ab." because nothing
		// follows the dot.
		if (Text.size() < 4 || Text[0] != '/' || Dot == std::string::npos || Dot < 2 || Dot + 1 == Text.size())
		{
			Fail(Where, std::string(Expected) + ", not \"" + Text + "\"");
		}
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}

	// These words are more than message text: ResolveComponent compares the stored result with "a
	// text" to decide whether a value fits, so that wording must stay the same in both places.
	const char* DescribeKind(const FJson& Value)
	{
		if (Value.is_string())
		{
			return "a text";
		}
		if (Value.is_number())
		{
			return "a number";
		}
		if (Value.is_boolean())
		{
			return "true or false";
		}
		if (Value.is_array())
		{
			return "an array";
		}
		if (Value.is_object())
		{
			return "an object";
		}
		return "null";
	}

	FSceneComponent ReadComponent(const FJson& Value, const std::string& Where)
	{
		if (!Value.is_object())
		{
			Fail(Where, "expected an object");
		}
		CheckKeys(Value, {"class", "name", "properties"}, Where);
		FSceneComponent Component;
		Component.Where = Where;
		// The key's presence is tested before it is read, because the library's operator[] on a
		// const object requires the key to exist.
		if (!Value.contains("class"))
		{
			Fail(Where + ".class", "expected a component class path such as \"/Script/Engine.SceneComponent\"");
		}
		Component.ClassPath =
			ReadClassPath(Value["class"], Where + ".class",
						  "expected a component class path such as \"/Script/Engine.SceneComponent\"");
		if (Value.contains("name"))
		{
			Component.Name = ReadName(Value["name"], Where + ".name");
		}
		if (Value.contains("properties"))
		{
			const FJson& Properties = Value["properties"];
			if (!Properties.is_object())
			{
				Fail(Where + ".properties", "expected an object of property values by name");
			}
			for (auto It = Properties.begin(); It != Properties.end(); ++It)
			{
				FScenePropertyValue Property;
				Property.Where = Where + ".properties." + It.key();
				// The key is wrapped as a JSON text so that ReadName can apply the same rules to
				// it as to an object's name.
				Property.Name = ReadName(FJson(It.key()), Property.Where);
				const FJson& Item = It.value();
				// The kind is checked against the property once the classes are known.
				Property.Given = DescribeKind(Item);
				// For the other kinds Text stays empty, and Given alone tells what the file held.
				if (Item.is_string())
				{
					Property.Text = UTF8_TO_TCHAR(Item.get<std::string>().c_str());
				}
				Component.Properties.push_back(std::move(Property));
			}
		}
		return Component;
	}

	FSceneActor ReadActor(const FJson& Value, const std::string& Where)
	{
		if (!Value.is_object())
		{
			Fail(Where, "expected an object");
		}
		FSceneActor Actor;
		Actor.Where = Where;
		const char* ExpectedClass = "expected \"StaticMeshActor\", \"CameraActor\" or an actor class path such as "
									"\"/Script/Engine.StaticMeshActor\"";
		if (!Value.contains("class") || !Value["class"].is_string())
		{
			Fail(Where + ".class", ExpectedClass);
		}
		const std::string Class = Value["class"].get<std::string>();
		// The two short names of the engine's classes that scene files named first.
		if (Class == "StaticMeshActor" || Class == "CameraActor")
		{
			// "CameraActor" becomes "/Script/Engine.CameraActor", so later steps handle full paths
			// only.
			Actor.ClassPath = FString(UTF8_TO_TCHAR(("/Script/Engine." + Class).c_str()));
		}
		else
		{
			Actor.ClassPath = ReadClassPath(Value["class"], Where + ".class", ExpectedClass);
		}
		// Comes after the class has been read, so an actor with both a bad class and an unknown
		// key is refused for its class.
		CheckKeys(Value,
				  {"class", "name", "location", "rotation", "scale", "mesh", "collision", "mobility", "fieldOfView",
				   "components", "spawnFrame", "destroyFrame"},
				  Where);
		if (Value.contains("name"))
		{
			Actor.Name = ReadName(Value["name"], Where + ".name");
		}
		// Any one of location, rotation and scale sets bHasTransform, and those left out keep
		// their defaults. ResolveActor uses the flag to refuse a transform for an actor that has
		// no root component to take it.
		if (Value.contains("location"))
		{
			Actor.Location = ReadVector(Value["location"], Where + ".location");
			Actor.bHasTransform = true;
		}
		if (Value.contains("rotation"))
		{
			const FVector Angles = ReadVector(Value["rotation"], Where + ".rotation");
			// The file's order is pitch, yaw, roll, in degrees: [0, 90, 0] turns the actor a
			// quarter turn about the vertical axis.
			Actor.Rotation = FRotator(Angles.X, Angles.Y, Angles.Z);
			Actor.bHasTransform = true;
		}
		if (Value.contains("scale"))
		{
			Actor.Scale = ReadVector(Value["scale"], Where + ".scale");
			Actor.bHasTransform = true;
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
			// Equal bounds are accepted, so a flat box such as min [0, 0, 0] and max [100, 100, 0]
			// is valid.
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
			// The flag records that the key was given, whatever its value. ResolveActor needs this
			// to refuse even "collision": false on an actor that is not a static-mesh actor.
			Actor.bHasCollision = true;
			Actor.bCollides = Value["collision"].get<bool>();
		}
		if (Value.contains("mobility"))
		{
			const FJson& Mobility = Value["mobility"];
			if (!Mobility.is_string() || (Mobility != "Static" && Mobility != "Movable"))
			{
				Fail(Where + ".mobility", "expected \"Static\" or \"Movable\"");
			}
			Actor.bHasMobility = true;
			Actor.bMovable = Mobility == "Movable";
		}
		if (Value.contains("fieldOfView"))
		{
			Actor.bHasFieldOfView = true;
			Actor.FieldOfView = ReadNumber(Value["fieldOfView"], Where + ".fieldOfView");
		}
		// Both keys take whole numbers from 1 to 5184000. A 0 is refused although it is
		// SpawnFrame's default: an actor placed with the level leaves the key out. A number
		// written as 10.0 is parsed as floating-point and refused too.
		for (const char* Key : {"spawnFrame", "destroyFrame"})
		{
			if (Value.contains(Key))
			{
				const FJson& Frame = Value[Key];
				// A day of frames at 60 per second, as the host's --frames takes.
				if (!Frame.is_number_integer() || Frame.get<int64>() < 1 || Frame.get<int64>() > int64(86400) * 60)
				{
					Fail(Where + "." + Key, "expected a frame's number, from 1 to a day's frames");
				}
				(std::string(Key) == "spawnFrame" ? Actor.SpawnFrame : Actor.DestroyFrame) = Frame.get<int64>();
			}
		}
		// Works with the defaults as well: without "spawnFrame" any accepted "destroyFrame" is
		// above 0, and without "destroyFrame" the -1 skips the check. Spawning and destroying both
		// at frame 10 is refused, because FSceneLife::BeginFrame destroys before it spawns and
		// would miss the actor.
		if (Actor.DestroyFrame >= 0 && Actor.DestroyFrame <= Actor.SpawnFrame)
		{
			Fail(Where + ".destroyFrame", "expected a frame after the one the actor appears in");
		}
		if (Value.contains("components"))
		{
			const FJson& Components = Value["components"];
			if (!Components.is_array())
			{
				Fail(Where + ".components", "expected an array");
			}
			for (size_t Index = 0; Index < Components.size(); ++Index)
			{
				const std::string ComponentWhere = Where + ".components[" + std::to_string(Index) + "]";
				FSceneComponent Component = ReadComponent(Components[Index], ComponentWhere);
				// A second object of one name in one actor would replace the first.
				for (const FSceneComponent& Other : Actor.Components)
				{
					if (!Component.Name.IsEmpty() && Component.Name == Other.Name)
					{
						Fail(ComponentWhere + ".name",
							 "\"" + StandInToUtf8(Component.Name) + "\" is the name of another component of the actor");
					}
				}
				Actor.Components.push_back(std::move(Component));
			}
		}
		return Actor;
	}
} // namespace

bool ReadSceneFile(const FString& Path, FScene& OutScene, FString& OutError)
{
	const std::string FileName = StandInToUtf8(Path);
	// Opened at its end, so that tellg gives the size before anything is read; the seek back to 0
	// below is then needed to read the text.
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
		CheckKeys(Root, {"map", "playerController", "actors"}, FileName);
		// Filled apart from OutScene, which is assigned only after the last check, so a refused
		// file leaves the caller's scene as it was.
		FScene Scene;
		if (Root.contains("map"))
		{
			const FJson& Map = Root["map"];
			// At least one character must follow the slash, so "/" alone is refused.
			if (!Map.is_string() || Map.get<std::string>().size() < 2 || Map.get<std::string>()[0] != '/')
			{
				Fail(FileName + ".map", "expected a package path such as \"/Game/Maps/Demo\"");
			}
			Scene.MapPackageName = UTF8_TO_TCHAR(Map.get<std::string>().c_str());
		}
		if (Root.contains("playerController"))
		{
			if (!Root["playerController"].is_boolean())
			{
				Fail(FileName + ".playerController", "expected true or false");
			}
			Scene.bPlayerController = Root["playerController"].get<bool>();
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
					// Actors without a name are left out of the comparison, so a scene can hold
					// many of them.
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
