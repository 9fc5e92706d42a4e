// The demo's road: the host runs Scenes/PresentationStage.json against the staged controller
// playing Scenes/PresentationStage.moves. What the scene must become is worked out here from the
// two files themselves (the scene's actors and components, the script's last move for each of
// them), so that a change to either is checked as it stands, not against an earlier run.
#include "HostRun.h"
#include "KestovanTestSupport.h"
#include "PluginTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace KestovanTest;
using namespace EndToEnd;
using nlohmann::json;

namespace
{
	using FVector3 = std::array<double, 3>;

	const char* const PluginPackage = "/Script/KestovanPlugin.";

	fs::path SceneFile()
	{
		return fs::path(KESTOVAN_SOURCE_DIR) / "Scenes" / "PresentationStage.json";
	}

	fs::path ScriptFile()
	{
		return fs::path(KESTOVAN_SOURCE_DIR) / "Scenes" / "PresentationStage.moves";
	}

	FVector3 ReadVector(const json& Object, const char* Key, const FVector3& Default)
	{
		if (!Object.contains(Key))
		{
			return Default;
		}
		const json& Value = Object.at(Key);
		return {Value.at(0).get<double>(), Value.at(1).get<double>(), Value.at(2).get<double>()};
	}

	// What the test knows of one actor that carries a component of the plug-in: what the scene
	// gives, then what the script makes of it.
	struct FStageActor
	{
		std::string Name;
		std::string ClassPath;
		// "box", "camera" or "model", after the component's kind; its ID.
		std::string Kind;
		std::string Id;
		FVector3 Location{};
		// Pitch, yaw, roll in degrees.
		FVector3 Rotation{};
		FVector3 Scale{1, 1, 1};
		// The mesh's box in its own frame; a camera has none.
		FVector3 MeshSize{};
		bool bHidden = false;
		std::optional<double> FieldOfView;
	};

	struct FStage
	{
		std::vector<FStageActor> Actors;
		std::string ViewTarget = "PlayerController_0";
		int Updates = 0;

		FStageActor* FindById(const std::string& Kind, const std::string& Id)
		{
			for (FStageActor& Actor : Actors)
			{
				if (Actor.Kind == Kind && Actor.Id == Id)
				{
					return &Actor;
				}
			}
			return nullptr;
		}
	};

	FStage ReadStage()
	{
		const json Scene = json::parse(ReadFile(SceneFile()));
		FStage Stage;
		for (const json& Actor : Scene.at("actors"))
		{
			if (!Actor.contains("components"))
			{
				continue;
			}
			for (const json& Component : Actor.at("components"))
			{
				const std::string Class = Component.at("class").get<std::string>();
				if (Class.rfind(PluginPackage, 0) != 0)
				{
					continue;
				}
				static const std::map<std::string, std::string> Kinds = {
					{"KestovanActorBBoxComponent", "box"},
					{"KestovanActorCameraComponent", "camera"},
					{"KestovanActorMoveableComponent", "model"},
				};
				FStageActor Staged;
				Staged.Name = Actor.at("name").get<std::string>();
				const std::string ActorClass = Actor.at("class").get<std::string>();
				Staged.ClassPath =
					ActorClass.find('/') == std::string::npos ? "/Script/Engine." + ActorClass : ActorClass;
				Staged.Kind = Kinds.at(Class.substr(std::string(PluginPackage).size()));
				Staged.Id = Component.at("properties").at("ID").get<std::string>();
				Staged.Location = ReadVector(Actor, "location", {0, 0, 0});
				Staged.Rotation = ReadVector(Actor, "rotation", {0, 0, 0});
				Staged.Scale = ReadVector(Actor, "scale", {1, 1, 1});
				if (Actor.contains("mesh"))
				{
					const FVector3 Min = ReadVector(Actor.at("mesh"), "min", {});
					const FVector3 Max = ReadVector(Actor.at("mesh"), "max", {});
					Staged.MeshSize = {Max[0] - Min[0], Max[1] - Min[1], Max[2] - Min[2]};
				}
				if (Staged.ClassPath == "/Script/Engine.CameraActor")
				{
					Staged.FieldOfView = Actor.value("fieldOfView", 90.0);
				}
				Stage.Actors.push_back(Staged);
			}
		}
		return Stage;
	}

	// Plays the script's moves on the stage as the plug-in applies them: a camera move places its
	// actor (yaw from the negated fourth value), makes it the view target and sets its field of
	// view; a model move places its actor and hides it for the flag 0.
	void PlayScript(FStage& Stage)
	{
		std::istringstream Script(ReadFile(ScriptFile()));
		std::string Line;
		int Number = 0;
		while (std::getline(Script, Line))
		{
			++Number;
			Line = Line.substr(0, Line.find('#'));
			std::istringstream Words(Line);
			std::string Move;
			if (!(Words >> Move) || (Move != "camera" && Move != "model"))
			{
				continue;
			}
			std::string Id;
			Words >> Id;
			long Visible = 1;
			if (Move == "model")
			{
				Words >> Visible;
			}
			// Missing trailing values are 0, as the controller reads them.
			std::vector<double> Values(13, 0.0);
			for (double& Value : Values)
			{
				if (!(Words >> Value))
				{
					break;
				}
			}
			FStageActor* Actor = Stage.FindById(Move, Id);
			ASSERT_NE(Actor, nullptr) << ScriptFile().u8string() << ":" << Number << ": no " << Move
									  << " component of the scene has the ID " << Id;
			Actor->Location = {Values[0], Values[1], Values[2]};
			Actor->Rotation = {Values[4], -Values[3], Values[5]};
			if (Move == "camera")
			{
				Stage.ViewTarget = Actor->Name;
				if (Actor->FieldOfView)
				{
					Actor->FieldOfView = Values[6];
				}
			}
			else
			{
				Actor->bHidden = Visible == 0;
			}
			++Stage.Updates;
		}
	}

	// The engine's forward, right and up axes of a rotation.
	std::array<FVector3, 3> AxesOf(const FVector3& Rotation)
	{
		const double Radians = std::acos(-1.0) / 180.0;
		const double SP = std::sin(Rotation[0] * Radians), CP = std::cos(Rotation[0] * Radians);
		const double SY = std::sin(Rotation[1] * Radians), CY = std::cos(Rotation[1] * Radians);
		const double SR = std::sin(Rotation[2] * Radians), CR = std::cos(Rotation[2] * Radians);
		return {{{CP * CY, CP * SY, SP},
				 {SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP},
				 {-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP}}};
	}

	// The box the plug-in publishes for the actor where it stands: centred on its location, its
	// edges along its axes, each the mesh's size times the scale. Corner, then the three edges.
	std::vector<double> ActorBox(const FStageActor& Actor)
	{
		const std::array<FVector3, 3> Axes = AxesOf(Actor.Rotation);
		std::vector<double> Edges;
		FVector3 Corner = Actor.Location;
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			for (int N = 0; N < 3; ++N)
			{
				const double Component = Actor.MeshSize[Axis] * Actor.Scale[Axis] * Axes[Axis][N];
				Edges.push_back(Component);
				Corner[N] -= 0.5 * Component;
			}
		}
		std::vector<double> Box(Corner.begin(), Corner.end());
		Box.insert(Box.end(), Edges.begin(), Edges.end());
		return Box;
	}

	std::vector<double> ToNumbers(const json& Value)
	{
		std::vector<double> Numbers;
		for (const json& Item : Value)
		{
			if (Item.is_array())
			{
				const std::vector<double> Inner = ToNumbers(Item);
				Numbers.insert(Numbers.end(), Inner.begin(), Inner.end());
			}
			else
			{
				Numbers.push_back(Item.get<double>());
			}
		}
		return Numbers;
	}

	// Single-precision numbers passed through sines and the record's shortest form.
	constexpr double Tolerance = 0.01;

	void ExpectNear(const std::vector<double>& Actual, const std::vector<double>& Expected, const std::string& What)
	{
		ASSERT_EQ(Actual.size(), Expected.size()) << What;
		for (size_t Index = 0; Index < Actual.size(); ++Index)
		{
			EXPECT_NEAR(Actual[Index], Expected[Index], Tolerance) << What << " [" << Index << "]";
		}
	}

	// Angles compared as turns, so that 270 and -90 are the same yaw.
	void ExpectSameRotation(const json& Actual, const FVector3& Expected, const std::string& What)
	{
		const std::vector<double> Angles = ToNumbers(Actual);
		ASSERT_EQ(Angles.size(), 3u) << What;
		for (size_t Index = 0; Index < 3; ++Index)
		{
			const double Difference = std::remainder(Angles[Index] - Expected[Index], 360.0);
			EXPECT_NEAR(Difference, 0.0, Tolerance) << What << " [" << Index << "]";
		}
	}

	std::vector<json> ReadRecord(const fs::path& Path)
	{
		std::vector<json> Messages;
		for (const std::string& Line : ReadLines(Path))
		{
			Messages.push_back(json::parse(Line));
		}
		return Messages;
	}

	class PresentationStageTest : public ::testing::Test
	{
	protected:
		FTempDir Folder;
		PluginTest::FScopedControllerEntry Entry;
		const PluginTest::FTestProject Project;

		std::vector<std::string> HostArguments(const std::vector<std::string>& More) const
		{
			std::vector<std::string> Arguments = {"--project", Project.Path().u8string(), "-unattended"};
			Arguments.insert(Arguments.end(), More.begin(), More.end());
			return Arguments;
		}
	};
} // namespace

TEST_F(PresentationStageTest, ThePresentersScriptLeadsTheStageToWhereTheScriptSays)
{
	FStage Stage = ReadStage();
	const FStage Initial = Stage;
	ASSERT_NO_FATAL_FAILURE(PlayScript(Stage));
	ASSERT_GT(Stage.Updates, 0);
	RegisterStagedController(Folder);
	const uint16_t Port = FreeLoopbackPort();
	const fs::path Record = Folder / "record.jsonl";
	FProcess Controller;
	ASSERT_NO_FATAL_FAILURE(
		StartController(Controller, Folder, Port,
						{"--script", ScriptFile().u8string(), "--record", Record.u8string(), "--timeout", "60"}));

	const fs::path Report = Folder / "report.json";
	// The cap only bounds a run whose controller never leaves.
	const FHostRun Run = RunHost(Folder,
								 HostArguments({"--scene", SceneFile().u8string(), "--until-disconnected", "--seconds",
												"90", "--report", Report.u8string()}),
								 Port);

	ASSERT_EQ(Run.Code, 0) << Run.Output << Run.Errors;
	ASSERT_TRUE(Controller.WaitForExit(std::chrono::seconds(30)));
	EXPECT_EQ(Controller.ExitCode(), 0) << ReadFile(Folder / "controller-err.txt");
	// The host ended because the controller left, not at its cap.
	EXPECT_NE(Run.Output.find("LogKestovan: Kestovan event: OnDisconnect"), std::string::npos) << Run.Output;

	// The controller heard of every component, each under its ID and its actor's name, with the box
	// of where the actor stood before the show, and nothing was withdrawn.
	const std::vector<json> Messages = ReadRecord(Record);
	ASSERT_FALSE(Messages.empty());
	EXPECT_EQ(Messages.front().at("type"), "hello");
	std::map<std::string, json> Subscriptions;
	for (size_t Index = 1; Index < Messages.size(); ++Index)
	{
		const json& Message = Messages[Index];
		const std::string Key = Message.at("type").get<std::string>() + " " + Message.at("id").get<std::string>();
		EXPECT_TRUE(Subscriptions.emplace(Key, Message).second) << "twice: " << Message.dump();
	}
	ASSERT_EQ(Subscriptions.size(), Initial.Actors.size() + 1) << ReadFile(Record);
	ASSERT_EQ(Subscriptions.count("subscribe-box 0"), 1u) << ReadFile(Record);
	EXPECT_EQ(Subscriptions.at("subscribe-box 0").at("label"), "Entire bounding box");
	for (const FStageActor& Actor : Initial.Actors)
	{
		SCOPED_TRACE(Actor.Name);
		const std::string Key = "subscribe-" + Actor.Kind + " " + Actor.Id;
		ASSERT_EQ(Subscriptions.count(Key), 1u) << ReadFile(Record);
		const json& Subscription = Subscriptions.at(Key);
		EXPECT_EQ(Subscription.at("label"), Actor.Name);
		if (Actor.Kind != "camera")
		{
			ExpectNear(ToNumbers(Subscription.at("box")), ActorBox(Actor), "the subscription's box");
		}
	}

	// The report holds the stage as the script left it.
	const json Document = json::parse(ReadFile(Report));
	EXPECT_EQ(Document.at("viewTarget"), Stage.ViewTarget);
	// Every update changed something; two may fall into one frame.
	EXPECT_GE(Document.at("changesSeen").get<int>(), 1);
	EXPECT_LE(Document.at("changesSeen").get<int>(), Stage.Updates);
	std::map<std::string, json> Reported;
	for (const json& Actor : Document.at("actors"))
	{
		Reported.emplace(Actor.at("name").get<std::string>(), Actor);
	}
	EXPECT_EQ(Reported.size(), Stage.Actors.size()) << Document.dump(2);
	for (const FStageActor& Actor : Stage.Actors)
	{
		SCOPED_TRACE(Actor.Name);
		ASSERT_EQ(Reported.count(Actor.Name), 1u) << Document.dump(2);
		const json& Listed = Reported.at(Actor.Name);
		EXPECT_EQ(Listed.at("class"), Actor.ClassPath);
		ExpectNear(ToNumbers(Listed.at("location")), {Actor.Location.begin(), Actor.Location.end()}, "location");
		ExpectSameRotation(Listed.at("rotation"), Actor.Rotation, "rotation");
		EXPECT_EQ(Listed.at("hidden"), Actor.bHidden);
		if (Actor.Kind != "camera")
		{
			const json& Box = Listed.at("box");
			std::vector<double> Numbers = ToNumbers(Box.at("corner"));
			const std::vector<double> Edges = ToNumbers(Box.at("edges"));
			Numbers.insert(Numbers.end(), Edges.begin(), Edges.end());
			ExpectNear(Numbers, ActorBox(Actor), "the report's box");
		}
		if (Actor.FieldOfView)
		{
			EXPECT_NEAR(Listed.at("fieldOfView").get<double>(), *Actor.FieldOfView, Tolerance);
		}
		else
		{
			EXPECT_FALSE(Listed.contains("fieldOfView"));
		}
	}
}

// What went wrong is in the host's status and its last words: a stage whose content is refused
// never starts the plug-in; a stage whose controller library is missing runs without it, its
// report written all the same; a report that cannot be written outranks both.
TEST_F(PresentationStageTest, TheStatusTellsBadContentAMissingLibraryAndALostReportApart)
{
	json BadId = json::parse(ReadFile(SceneFile()));
	BadId["actors"][2]["components"][0]["properties"]["ID"] = 7;
	WriteFile(Folder / "BadId.json", BadId.dump(1, '\t'));
	json Misspelt = json::parse(ReadFile(SceneFile()));
	Misspelt["actors"][0]["components"][0]["class"] = "/Script/KestovanPlugin.KestovanActorBoxComponent";
	WriteFile(Folder / "Misspelt.json", Misspelt.dump(1, '\t'));
	// An installation as a broken one leaves it: the controller without its library.
	const fs::path Broken = Folder / "Broken";
	fs::create_directories(Broken);
	WriteFile(Broken / (std::string("KestovanEditor") + ExecutableSuffix()), "");
	fs::create_directories(Folder / "report-folder");

	enum class ERegistry
	{
		None,
		Broken
	};
	struct FCase
	{
		const char* Name;
		fs::path Scene;
		ERegistry Registry;
		fs::path Report;
		int Code;
		std::vector<std::string> Errors;
		bool bPluginStarted;
	};
	const std::string MissingLibrary = "the plug-in found no controller socket library to load";
	const FCase Cases[] = {
		{"an ID that is not a text",
		 Folder / "BadId.json",
		 ERegistry::None,
		 Folder / "report.json",
		 1,
		 {"BadId.json.actors[2].components[0].properties.ID: expected a text for the StrProperty ID, not a number"},
		 false},
		{"a component class misspelt",
		 Folder / "Misspelt.json",
		 ERegistry::None,
		 Folder / "report.json",
		 1,
		 {"Misspelt.json.actors[0].components[0].class: expected the path of a registered component class; "
		  "\"/Script/KestovanPlugin.KestovanActorBoxComponent\" is not registered"},
		 false},
		{"no controller registered", SceneFile(), ERegistry::None, Folder / "report.json", 3, {MissingLibrary}, true},
		{"an installation without its library",
		 SceneFile(),
		 ERegistry::Broken,
		 Folder / "report.json",
		 3,
		 {MissingLibrary},
		 true},
		{"a report that cannot be written",
		 SceneFile(),
		 ERegistry::None,
		 Folder / "report-folder",
		 4,
		 {MissingLibrary, "the report " + (Folder / "report-folder").u8string() + " cannot be written"},
		 true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		std::error_code Ignored;
		fs::remove(Folder / "report.json", Ignored);
		if (Case.Registry == ERegistry::None)
		{
			Entry.RemoveKey();
		}
		else
		{
			Entry.SetLocation((Broken / (std::string("KestovanEditor") + ExecutableSuffix())).u8string());
		}

		// No cap: without a library to connect with, the run has nothing to wait for.
		const FHostRun Run = RunHost(Folder,
									 HostArguments({"--scene", Case.Scene.u8string(), "--until-disconnected",
													"--report", Case.Report.u8string()}),
									 1);

		EXPECT_EQ(Run.Code, Case.Code) << Run.Output << Run.Errors;
		for (const std::string& Error : Case.Errors)
		{
			EXPECT_NE(Run.Errors.find(Error), std::string::npos) << Run.Errors;
		}
		// The module's start-up begins with the library's path; the class default objects come
		// and go whether or not it starts.
		EXPECT_EQ(Run.Output.find("LogKestovan: Library path: ") != std::string::npos, Case.bPluginStarted)
			<< Run.Output;
		if (Case.Code == 3)
		{
			EXPECT_NE(Run.Output.find("Kestovan Socket DLL is missing!"), std::string::npos) << Run.Output;
			const json Document = json::parse(ReadFile(Folder / "report.json"));
			EXPECT_EQ(Document.at("actors").size(), ReadStage().Actors.size());
		}
		else
		{
			EXPECT_FALSE(fs::exists(Folder / "report.json"));
		}
	}
}
