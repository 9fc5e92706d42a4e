/*
 * Works out the boxes of one actor and of the whole scene, and sends boxes to the controller
 * through the socket library. A box travels as one corner, PO, and three edge vectors, VX, VY and
 * VZ, so it can be turned in space. ComputeActorBox gives an actor's box along the actor's own
 * axes. SendEntireBoundingBox turns the axis-aligned result of ComputeSceneBounds into the same
 * form and passes it to SendBoundingBox, where the library is checked.
 */
#include "KestovanBoundingBox.h"

#include "KestovanPluginLog.h"
#include "KestovanSocketLibrary.h"
#include "KestovanText.h"
#include "KestovanWorld.h"

#include "Components/SceneComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"

// One line with a vector's three numbers; Format is a narrow literal.
#define KESTOVAN_LOG_VECTOR(Format, Vector) UE_LOG(LogKestovan, Log, TEXT(Format), (Vector).X, (Vector).Y, (Vector).Z)

namespace KestovanPlugin
{
	// Actor must not be null. Without a root component the box sits at the origin along the
	// world's axes.
	void ComputeActorBox(AActor* Actor, FVector& PO, FVector& VX, FVector& VY, FVector& VZ)
	{
		const USceneComponent* Root = Actor->GetRootComponent();
		const FVector Location = Root ? Root->GetComponentLocation() : FVector(0.f, 0.f, 0.f);
		const FVector Forward = Root ? Root->GetForwardVector() : FVector(1.f, 0.f, 0.f);
		const FVector Right = Root ? Root->GetRightVector() : FVector(0.f, 1.f, 0.f);
		const FVector Up = Root ? Root->GetUpVector() : FVector(0.f, 0.f, 1.f);
		const FVector Scale = Actor->GetActorScale3D();

		// Non-colliding components count too. Only the size is used: the box is centred on the actor's
		// location even where its components are not centred on its pivot.
		const FBox Local = Actor->CalculateComponentsBoundingBoxInLocalSpace(true);
		const FVector Size(Local.Max.X - Local.Min.X, Local.Max.Y - Local.Min.Y, Local.Max.Z - Local.Min.Z);

		VX = Forward * (Size.X * Scale.X);
		VY = Right * (Size.Y * Scale.Y);
		VZ = Up * (Size.Z * Scale.Z);
		// Half of each edge is taken off the centre to reach the corner. With location (100, 0,
		// 0), no rotation, size (50, 20, 10) and scale (2, 1, 1), the edges are 100, 20 and 10
		// long and PO is (50, -10, -5).
		PO = Location - ((VX + VY) + VZ) * 0.5f;

		KESTOVAN_LOG_VECTOR("BBox Origin(%f %f %f)", Location);
		KESTOVAN_LOG_VECTOR("BBox Scale3d(%f %f %f)", Scale);
		KESTOVAN_LOG_VECTOR("BBox Forward(%f %f %f)", Forward);
		KESTOVAN_LOG_VECTOR("BBox Right(%f %f %f)", Right);
		KESTOVAN_LOG_VECTOR("BBox Up(%f %f %f)", Up);
		KESTOVAN_LOG_VECTOR("BBox Local Min(%f %f %f)", Local.Min);
		KESTOVAN_LOG_VECTOR("BBox Local Max(%f %f %f)", Local.Max);
		KESTOVAN_LOG_VECTOR("BBox PO(%f %f %f)", PO);
		KESTOVAN_LOG_VECTOR("BBox VX(%f %f %f)", VX);
		KESTOVAN_LOG_VECTOR("BBox VY(%f %f %f)", VY);
		KESTOVAN_LOG_VECTOR("BBox VZ(%f %f %f)", VZ);
	}

	FBox ComputeSceneBounds()
	{
		// With nothing to join, the zero box at the origin is what is logged and sent.
		FBox Result(ForceInit);
		bool bJoinedAny = false;
		if (UWorld* World = GetCurrentWorld())
		{
			for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
			{
				AStaticMeshActor* Actor = CastChecked<AStaticMeshActor>(*It);
				FVector Origin;
				FVector BoxExtent;
				Actor->GetActorBounds(false, Origin, BoxExtent);
				const FBox ActorBox(Origin - BoxExtent, Origin + BoxExtent);
				const FVector Centre = (ActorBox.Min + ActorBox.Max) * 0.5f;
				const FVector HalfExtent = (ActorBox.Max - ActorBox.Min) * 0.5f;
				UE_LOG(LogKestovan, Log, TEXT("Actor %s BBox: (%f %f %f) (%f %f %f)"), *Actor->GetName(), Centre.X,
					   Centre.Y, Centre.Z, HalfExtent.X, HalfExtent.Y, HalfExtent.Z);
				// The first box replaces the zero box instead of being joined with it, which would
				// pull the origin in: a lone actor from 100 to 200 would give 0 to 200.
				if (!bJoinedAny)
				{
					Result = ActorBox;
					bJoinedAny = true;
				}
				else
				{
					Result.Min = Result.Min.ComponentMin(ActorBox.Min);
					Result.Max = Result.Max.ComponentMax(ActorBox.Max);
				}
			}
		}
		const FVector Centre = (Result.Min + Result.Max) * 0.5f;
		const FVector HalfExtent = (Result.Max - Result.Min) * 0.5f;
		UE_LOG(LogKestovan, Log, TEXT("Global BBox: (%f %f %f) (%f %f %f)"), Centre.X, Centre.Y, Centre.Z, HalfExtent.X,
			   HalfExtent.Y, HalfExtent.Z);
		return Result;
	}

	void SendEntireBoundingBox()
	{
		const FBox Box = ComputeSceneBounds();
		const FVector C = (Box.Min + Box.Max) * 0.5f;
		const FVector E = (Box.Max - Box.Min) * 0.5f;
		// The corner equals Box.Min, and the edges run along the world's axes. For X from -100 to
		// 300, C.X is 100, E.X is 200, PO.X is -100 and VX.X is 400.
		const FVector PO = C - E;
		const FVector VX(E.X * 2.f, 0.f, 0.f);
		const FVector VY(0.f, E.Y * 2.f, 0.f);
		const FVector VZ(0.f, 0.f, E.Z * 2.f);

		const FString Label(TEXT("Entire bounding box"));
		const FString Id(TEXT("0"));
		SendBoundingBox(KestovanText::ToUtf8(Id), KestovanText::ToUtf8(Label), PO.X, PO.Y, PO.Z, VX.X, VX.Y, VX.Z, VY.X,
						VY.Y, VY.Z, VZ.X, VZ.Y, VZ.Z);

		// These lines are logged whether or not the box went out, since SendBoundingBox reports no
		// result.
		UE_LOG(LogKestovan, Log, TEXT("BBox Label: %s"), *Label);
		UE_LOG(LogKestovan, Log, TEXT("BBox ID: %s"), *Id);
		KESTOVAN_LOG_VECTOR("BBox PO(%f %f %f)", PO);
		KESTOVAN_LOG_VECTOR("BBox VX(%f %f %f)", VX);
		KESTOVAN_LOG_VECTOR("BBox VY(%f %f %f)", VY);
		KESTOVAN_LOG_VECTOR("BBox VZ(%f %f %f)", VZ);
	}

	void SendBoundingBox(std::string Id, std::string Label, float POX, float POY, float POZ, float VXX, float VXY,
						 float VXZ, float VYX, float VYY, float VYZ, float VZX, float VZY, float VZZ)
	{
		// Only a loaded library matters here, not whether the controller is connected.
		if (!IsSocketLibraryLoaded())
		{
			LogLibraryNotLoaded();
			return;
		}
		// A loaded library may still lack this export; the box is then dropped without a log line.
		if (KestovanSocket::subscribeBoundingBox)
		{
			KestovanSocket::subscribeBoundingBox(Id.c_str(), Label.c_str(), POX, POY, POZ, VXX, VXY, VXZ, VYX, VYY, VYZ,
												 VZX, VZY, VZZ);
		}
	}

	// Returns the vector it was given, not a copy, so the call can stand inside a larger
	// expression.
	FVector& SetVectorComponents(FVector& Vector, float X, float Y, float Z)
	{
		Vector.X = X;
		Vector.Y = Y;
		Vector.Z = Z;
		return Vector;
	}

	// Hands back the caller's own reference; given a temporary, the result must be used within the
	// same full expression.
	const FVector& PassVector(const FVector& Vector)
	{
		return Vector;
	}

} // namespace KestovanPlugin

#undef KESTOVAN_LOG_VECTOR
