// Registration declarations for StandInReflectedComponent.h, in the header tool's form.
#include "UObject/ObjectMacros.h"
#include "UObject/ScriptMacros.h"

// GENERATED_BODY() finds its macro through CURRENT_FILE_ID, which each generated header redefines,
// so this one has to be the last generated header included before the class. Including it twice is
// an error by the check below. The friend declaration lets the construct function take the offset
// of the protected ID. DEFINE_DEFAULT_CONSTRUCTOR_CALL fits a class whose constructor takes no
// FObjectInitializer, as here. The body ends in a private section, so members written after
// GENERATED_BODY() are private until the class names another access level.
PRAGMA_DISABLE_DEPRECATION_WARNINGS
#ifdef STANDINTESTS_StandInReflectedComponent_generated_h
#error "StandInReflectedComponent.generated.h already included, missing '#pragma once' in StandInReflectedComponent.h"
#endif
#define STANDINTESTS_StandInReflectedComponent_generated_h

#define Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_RPC_WRAPPERS
#define Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_RPC_WRAPPERS_NO_PURE_DECLS
#define Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_INCLASS_NO_PURE_DECLS                                \
private:                                                                                                               \
	static void StaticRegisterNativesUStandInReflectedComponent();                                                     \
	friend UClass* Z_Construct_UClass_UStandInReflectedComponent();                                                    \
                                                                                                                       \
public:                                                                                                                \
	DECLARE_CLASS(UStandInReflectedComponent, UActorComponent, COMPILED_IN_FLAGS(0), 0, TEXT("/Script/StandInTests"),  \
				  NO_API)                                                                                              \
	DECLARE_SERIALIZER(UStandInReflectedComponent)                                                                     \
	enum                                                                                                               \
	{                                                                                                                  \
		IsIntrinsic = COMPILED_IN_INTRINSIC                                                                            \
	};
#define Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_INCLASS                                              \
	Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_INCLASS_NO_PURE_DECLS
#define Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_ENHANCED_CONSTRUCTORS                                \
private:                                                                                                               \
	/* Never defined: objects are not copied or moved. */                                                              \
	NO_API UStandInReflectedComponent(UStandInReflectedComponent&&);                                                   \
	NO_API UStandInReflectedComponent(const UStandInReflectedComponent&);                                              \
                                                                                                                       \
public:                                                                                                                \
	DECLARE_VTABLE_PTR_HELPER_CTOR(NO_API, UStandInReflectedComponent);                                                \
	DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(UStandInReflectedComponent);                                                  \
	DEFINE_DEFAULT_CONSTRUCTOR_CALL(UStandInReflectedComponent)
#define Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_PRIVATE_PROPERTY_OFFSET
#define Tests_EngineStandIn_Engine_StandInReflectedComponent_h_9_PROLOG
#define Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_GENERATED_BODY                                       \
	PRAGMA_DISABLE_DEPRECATION_WARNINGS                                                                                \
public:                                                                                                                \
	Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_PRIVATE_PROPERTY_OFFSET                                  \
		Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_RPC_WRAPPERS_NO_PURE_DECLS                           \
			Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_INCLASS_NO_PURE_DECLS                            \
				Tests_EngineStandIn_Engine_StandInReflectedComponent_h_12_ENHANCED_CONSTRUCTORS private                \
		: PRAGMA_ENABLE_DEPRECATION_WARNINGS

#undef CURRENT_FILE_ID
#define CURRENT_FILE_ID Tests_EngineStandIn_Engine_StandInReflectedComponent_h

PRAGMA_ENABLE_DEPRECATION_WARNINGS
