// The reflection macros and flags. UCLASS, UPROPERTY, UFUNCTION and friends expand to nothing: the
// header tool reads them, the compiler does not. GENERATED_BODY() expands, through CURRENT_FILE_ID
// and the line it stands on, to the macro that the class's "<Header>.generated.h" defines; that
// header and the "<Header>.gen.cpp" beside it hold the class's registration code (DECLARE_CLASS,
// IMPLEMENT_CLASS, the deferred records and the construct function). Here they are written at build
// time by tools/kestovan_header_tool.py into <build>/Intermediate/<Module>/ (CMake's
// kestovan_generate_reflection), never by hand and never into the sources; in a real engine build
// the engine's header tool writes them instead. The stand-in's own engine classes use
// StandInClassMacros.h.
#pragma once

#include "CoreTypes.h"

#include <type_traits>

// Bitwise operators for flag enumerations.
#ifndef ENUM_CLASS_FLAGS
#define ENUM_CLASS_FLAGS(Enum)                                                                                         \
	inline Enum& operator|=(Enum& Lhs, Enum Rhs)                                                                       \
	{                                                                                                                  \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs);                    \
	}                                                                                                                  \
	inline Enum& operator&=(Enum& Lhs, Enum Rhs)                                                                       \
	{                                                                                                                  \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs);                    \
	}                                                                                                                  \
	constexpr Enum operator|(Enum Lhs, Enum Rhs)                                                                       \
	{                                                                                                                  \
		return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs);                          \
	}                                                                                                                  \
	constexpr Enum operator&(Enum Lhs, Enum Rhs)                                                                       \
	{                                                                                                                  \
		return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs);                          \
	}                                                                                                                  \
	constexpr Enum operator~(Enum E)                                                                                   \
	{                                                                                                                  \
		return (Enum) ~(std::underlying_type_t<Enum>)E;                                                                \
	}                                                                                                                  \
	constexpr bool operator!(Enum E)                                                                                   \
	{                                                                                                                  \
		return !(std::underlying_type_t<Enum>)E;                                                                       \
	}
#endif

// Casting to the underlying type lets this take scoped and unscoped enumerations alike, with no
// need for ENUM_CLASS_FLAGS. One shared bit is enough: flags 0x05 tested for 0x06 share 0x04, so
// the answer is true. An empty Contains shares nothing and gives false.
template <typename Enum> constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	return ((std::underlying_type_t<Enum>)Flags & (std::underlying_type_t<Enum>)Contains) != 0;
}
// Compares the shared bits with Contains itself, so one missing bit fails the test: flags 0x05
// tested for 0x06 leave 0x04, which is not 0x06. An empty Contains gives true, the opposite of
// EnumHasAnyFlags.
template <typename Enum> constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	return ((std::underlying_type_t<Enum>)Flags & (std::underlying_type_t<Enum>)Contains) ==
		   (std::underlying_type_t<Enum>)Contains;
}

// Generated code brackets its property declarations with these. They also allow offsetof on the
// engine's classes, which are not standard-layout.
#ifndef PRAGMA_DISABLE_DEPRECATION_WARNINGS
#define PRAGMA_DISABLE_DEPRECATION_WARNINGS                                                                            \
	_Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"")                     \
		_Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define PRAGMA_ENABLE_DEPRECATION_WARNINGS _Pragma("GCC diagnostic pop")
#endif

// For engine classes this belongs between the two warning macros above, as GCC's invalid-offsetof
// warning fires for types that are not standard-layout. Normal access rules still apply: code that
// names a private member must be a member or friend of Struct.
#define STRUCT_OFFSET(Struct, Member) offsetof(Struct, Member)

// The fixed int32 type makes unlisted combinations such as 0x00000600 valid values of the
// enumeration. The numbers are written out, not counted, so a new flag needs a bit that is still
// free, and reordering the lines changes nothing.
enum EObjectFlags : int32
{
	RF_NoFlags = 0x00000000,
	RF_Public = 0x00000001,
	RF_Standalone = 0x00000002,
	RF_MarkAsNative = 0x00000004,
	RF_Transactional = 0x00000008,
	RF_ClassDefaultObject = 0x00000010,
	RF_ArchetypeObject = 0x00000020,
	RF_Transient = 0x00000040,
	RF_MarkAsRootSet = 0x00000080,
	RF_TagGarbageTemp = 0x00000100,
	RF_NeedInitialization = 0x00000200,
	RF_NeedLoad = 0x00000400,
	RF_KeepForCooker = 0x00000800,
	RF_NeedPostLoad = 0x00001000,
	RF_NeedPostLoadSubobjects = 0x00002000,
	RF_NewerVersionExists = 0x00004000,
	RF_BeginDestroyed = 0x00008000,
	RF_FinishDestroyed = 0x00010000,
	RF_BeingRegenerated = 0x00020000,
	RF_DefaultSubObject = 0x00040000,
	RF_WasLoaded = 0x00080000,
	RF_TextExportTransient = 0x00100000,
	RF_LoadCompleted = 0x00200000,
	RF_InheritableComponentTemplate = 0x00400000,
	RF_DuplicateTransient = 0x00800000,
	RF_StrongRefOnFrame = 0x01000000,
	RF_NonPIEDuplicateTransient = 0x02000000,
	RF_Dynamic = 0x04000000,
};
// With the built-in operators, two of these flags combine to a plain int, which C++ will not turn
// back into EObjectFlags without a cast. These overloads return the enumeration.
// RF_NeedInitialization | RF_NeedLoad is 0x00000600, and &= ~RF_NeedLoad on that leaves
// 0x00000200.
ENUM_CLASS_FLAGS(EObjectFlags)

enum class EInternalObjectFlags : int32
{
	None = 0,
	// These bits overlap EObjectFlags: 1 << 23 is 0x00800000, the same number as
	// RF_DuplicateTransient. The two sets therefore cannot share one word, and the scoped type
	// keeps one from being passed as the other by accident.
	ReachableInCluster = 1 << 23,
	ClusterRoot = 1 << 24,
	Native = 1 << 25,
	Async = 1 << 26,
	AsyncLoading = 1 << 27,
	Unreachable = 1 << 28,
	PendingKill = 1 << 29,
	RootSet = 1 << 30,
};
// A scoped enumeration has no built-in bitwise operators, so | and & on these flags compile only
// through this line. The result does not convert to bool either: test it against None, with
// operator!, or with EnumHasAnyFlags.
ENUM_CLASS_FLAGS(EInternalObjectFlags)

enum EClassFlags : uint32
{
	// As an argument this splits UClass's two tests: HasAnyClassFlags(CLASS_None) is always false,
	// and HasAllClassFlags(CLASS_None) is always true.
	CLASS_None = 0x00000000u,
	// Set by hand through DECLARE_CLASS, not worked out from the C++ type. UObject carries it, yet
	// its constructor caller builds one with new, so C++ does not count UObject as abstract.
	// TCppClassTypeTraits gives the C++ answer, and the two can differ.
	CLASS_Abstract = 0x00000001u,
	CLASS_DefaultConfig = 0x00000002u,
	CLASS_Config = 0x00000004u,
	CLASS_Transient = 0x00000008u,
	CLASS_Native = 0x00000080u,
	CLASS_NotPlaceable = 0x00000200u,
	CLASS_PerObjectConfig = 0x00000400u,
	CLASS_EditInlineNew = 0x00001000u,
	CLASS_CollapseCategories = 0x00002000u,
	CLASS_Interface = 0x00004000u,
	CLASS_Const = 0x00010000u,
	CLASS_CompiledFromBlueprint = 0x00040000u,
	CLASS_MinimalAPI = 0x00080000u,
	CLASS_RequiredAPI = 0x00100000u,
	CLASS_DefaultToInstanced = 0x00200000u,
	CLASS_TokenStreamAssembled = 0x00400000u,
	CLASS_HasInstancedReference = 0x00800000u,
	CLASS_Hidden = 0x01000000u,
	CLASS_Deprecated = 0x02000000u,
	CLASS_HideDropDown = 0x04000000u,
	CLASS_GlobalUserConfig = 0x08000000u,
	// COMPILED_IN_FLAGS adds this bit to what a class declares: COMPILED_IN_FLAGS(CLASS_Abstract)
	// is 0x10000001 and COMPILED_IN_FLAGS(0) is 0x10000000. StaticClassFlags holds that combined
	// value.
	CLASS_Intrinsic = 0x10000000u,
	CLASS_Constructed = 0x20000000u,
	CLASS_ConfigDoNotCheckDefaults = 0x40000000u,
};
// The constexpr in these operators is needed: DECLARE_CLASS makes the combined flags the value of
// the enumerator StaticClassFlags, which must be a constant expression. That enumerator has its
// own unnamed type, hence the cast back to EClassFlags in IMPLEMENT_CLASS.
ENUM_CLASS_FLAGS(EClassFlags)

typedef uint64 EClassCastFlags;
#define CASTCLASS_None 0ull

// The 64-bit type is needed, since CPF_Protected is bit 43 and the native access flags are bits 52
// to 54. A copy held in a uint32 would lose them while the lower flags survived.
enum EPropertyFlags : uint64
{
	CPF_None = 0,
	CPF_Edit = 0x0000000000000001ull,
	CPF_ConstParm = 0x0000000000000002ull,
	CPF_BlueprintVisible = 0x0000000000000004ull,
	CPF_ExportObject = 0x0000000000000008ull,
	CPF_BlueprintReadOnly = 0x0000000000000010ull,
	CPF_Net = 0x0000000000000020ull,
	CPF_EditFixedSize = 0x0000000000000040ull,
	CPF_Parm = 0x0000000000000080ull,
	CPF_OutParm = 0x0000000000000100ull,
	CPF_ZeroConstructor = 0x0000000000000200ull,
	CPF_ReturnParm = 0x0000000000000400ull,
	CPF_DisableEditOnTemplate = 0x0000000000000800ull,
	CPF_Transient = 0x0000000000002000ull,
	CPF_Config = 0x0000000000004000ull,
	CPF_DisableEditOnInstance = 0x0000000000010000ull,
	CPF_EditConst = 0x0000000000020000ull,
	CPF_GlobalConfig = 0x0000000000040000ull,
	CPF_InstancedReference = 0x0000000000080000ull,
	CPF_DuplicateTransient = 0x0000000000200000ull,
	CPF_SaveGame = 0x0000000001000000ull,
	CPF_NoClear = 0x0000000002000000ull,
	CPF_Protected = 0x0000080000000000ull,
	CPF_NativeAccessSpecifierPublic = 0x0010000000000000ull,
	CPF_NativeAccessSpecifierProtected = 0x0020000000000000ull,
	CPF_NativeAccessSpecifierPrivate = 0x0040000000000000ull,
};
// The operators cast through uint64 here, so the high bits survive: ~CPF_Edit is
// 0xFFFFFFFFFFFFFFFE, and masking with it clears that one flag alone.
ENUM_CLASS_FLAGS(EPropertyFlags)

enum EPackageFlags : uint32
{
	PKG_None = 0x00000000,
	PKG_CompiledIn = 0x00000010,
};
ENUM_CLASS_FLAGS(EPackageFlags)

// Tags for the constructors that only the object system calls.
enum EInternal
{
	// Picks between the two operator new overloads of DECLARE_CLASS. An EInternal value allocates
	// through StaticAllocateObject; an EInternal* is taken as the address to build at and handed
	// back unchanged. As these overloads hide the global ones, a plain new of such a class does
	// not compile, nor does placement new on a void*.
	EC_InternalUseOnlyConstructor
};
enum EStaticConstructor
{
	EC_StaticConstructor
};
enum ECppProperty
{
	// CPP_PROPERTY_BASE supplies this tag and the offset together, so one macro call fills two
	// parameters. It takes the name first and the struct second, the reverse of STRUCT_OFFSET:
	// CPP_PROPERTY_BASE(Next, UField) becomes EC_CppProperty, offsetof(UField, Next).
	EC_CppProperty
};

// A property's place in its class, as the generated code names it.
#define CPP_PROPERTY_BASE(Name, Base) EC_CppProperty, STRUCT_OFFSET(Base, Name)

// Read by the header tool only.
#define UCLASS(...)
// Variadic, so specifiers with commas between them, or none at all, are swallowed. The compiler
// never checks what stands in the parentheses as C++; it needs only to split into tokens with
// balanced parentheses.
#define UINTERFACE(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UDELEGATE(...)
#define UMETA(...)
// Stands inside a parameter list, so it must vanish without trace: the function's C++ signature is
// the same with or without it.
#define UPARAM(...)

// The ## operator pastes its operands before they are expanded. Used directly on CURRENT_FILE_ID
// and __LINE__ it would join those very words, not the file id and the line number.
#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)
// Leaves the class body in a private section.
#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
// Leaves the class body in a public section and declares X(const FObjectInitializer&).
#define GENERATED_BODY_LEGACY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY_LEGACY)
// Drops its arguments and ends in the same legacy name as a direct call, so the class still has to
// define the FObjectInitializer constructor that this form declares.
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY_LEGACY()
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()

// The static flags of a class compiled into the program. CLASS_Intrinsic only marks it as compiled
// in: it does not stay in the class's flags.
#define COMPILED_IN_FLAGS(TStaticFlags) (TStaticFlags | CLASS_Intrinsic)
#define COMPILED_IN_INTRINSIC 0

// Names alone are enough here, because macro text is not checked until it is expanded. By then
// more is needed: DECLARE_CLASS uses GetTransientPackage and StaticAllocateObject, which must be
// declared before the class, and IMPLEMENT_CLASS names types inside UClass, which must be
// complete.
class UObject;
class UClass;
class FArchive;
class FReferenceCollector;
// The constructor callers below use X.GetObj(), so this type must be complete wherever one of
// those macros is expanded.
struct FObjectInitializer;
struct FVTableHelper;

// The class's own declarations: Super and ThisClass, the static-class accessor (which makes the
// class on its first call), and the allocation operators that only the object system uses.
#define DECLARE_CLASS(TClass, TSuperClass, TStaticFlags, TStaticCastFlags, TPackage, TRequiredAPI)                     \
private:                                                                                                               \
	TClass& operator=(TClass&&);                                                                                       \
	TClass& operator=(const TClass&);                                                                                  \
	TRequiredAPI static UClass* GetPrivateStaticClass(const TCHAR* Package);                                           \
                                                                                                                       \
public:                                                                                                                \
	enum                                                                                                               \
	{                                                                                                                  \
		StaticClassFlags = TStaticFlags                                                                                \
	};                                                                                                                 \
	typedef TSuperClass Super;                                                                                         \
	typedef TClass ThisClass;                                                                                          \
	typedef UObject WithinClass;                                                                                       \
	inline static UClass* StaticClass()                                                                                \
	{                                                                                                                  \
		return GetPrivateStaticClass(TPackage);                                                                        \
	}                                                                                                                  \
	inline static const TCHAR* StaticPackage()                                                                         \
	{                                                                                                                  \
		return TPackage;                                                                                               \
	}                                                                                                                  \
	inline static EClassCastFlags StaticClassCastFlags()                                                               \
	{                                                                                                                  \
		return TStaticCastFlags;                                                                                       \
	}                                                                                                                  \
	inline static const TCHAR* StaticConfigName()                                                                      \
	{                                                                                                                  \
		return TEXT("Engine");                                                                                         \
	}                                                                                                                  \
	inline void* operator new(const size_t, EInternal, UObject* InOuter = (UObject*)GetTransientPackage(),             \
							  FName InName = NAME_None, EObjectFlags InSetFlags = RF_NoFlags)                          \
	{                                                                                                                  \
		return StaticAllocateObject(StaticClass(), InOuter, InName, InSetFlags);                                       \
	}                                                                                                                  \
	inline void* operator new(const size_t, EInternal* InMem)                                                          \
	{                                                                                                                  \
		return (void*)InMem;                                                                                           \
	}                                                                                                                  \
	inline void operator delete(void*, EInternal, UObject*, FName, EObjectFlags) {}                                    \
	inline void operator delete(void*, EInternal*) {}                                                                  \
	inline void operator delete(void* InMem)                                                                           \
	{                                                                                                                  \
		::operator delete(InMem);                                                                                      \
	}

// Never defined: serialisation is not part of the stand-in.
#define DECLARE_SERIALIZER(TClass) friend FArchive& operator<<(FArchive& Ar, TClass*& Res);

// Defines the static-class accessor and enters the class in the list of classes to register.
#define IMPLEMENT_CLASS(TClass, TClassCrc)                                                                             \
	static TClassCompiledInDefer<TClass> AutoInitialize##TClass(TEXT(#TClass), sizeof(TClass), TClassCrc);             \
	UClass* TClass::GetPrivateStaticClass(const TCHAR* Package)                                                        \
	{                                                                                                                  \
		static UClass* PrivateStaticClass = nullptr;                                                                   \
		if (!PrivateStaticClass)                                                                                       \
		{                                                                                                              \
			GetPrivateStaticClassBody(                                                                                 \
				Package, (TCHAR*)TEXT(#TClass) + 1, PrivateStaticClass, StaticRegisterNatives##TClass, sizeof(TClass), \
				(EClassFlags)TClass::StaticClassFlags, TClass::StaticClassCastFlags(), TClass::StaticConfigName(),     \
				(UClass::ClassConstructorType)InternalConstructor<TClass>,                                             \
				(UClass::ClassVTableHelperCtorCallerType)InternalVTableHelperCtorCaller<TClass>,                       \
				&TClass::AddReferencedObjects, &TClass::Super::StaticClass, &TClass::WithinClass::StaticClass);        \
		}                                                                                                              \
		return PrivateStaticClass;                                                                                     \
	}

// The constructor that the hot-reload machinery would use; declared for every class, never called.
#define DECLARE_VTABLE_PTR_HELPER_CTOR(API, TClass) API TClass(FVTableHelper& Helper);
// Super is the typedef from DECLARE_CLASS, so the base must have this constructor too, all the way
// up to UObject. UObject needs a definition of another form: its DECLARE_CLASS makes Super UObject
// itself, and this macro would then have the constructor delegate to itself, which C++ forbids.
#define DEFINE_VTABLE_PTR_HELPER_CTOR(TClass)                                                                          \
	TClass::TClass(FVTableHelper& Helper) : Super(Helper) {}
// Hot reload is not in use: the caller makes no object.
#define DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(TClass)                                                                   \
	static UObject* __VTableCtorCaller(FVTableHelper&)                                                                 \
	{                                                                                                                  \
		return nullptr;                                                                                                \
	}

// How the class's constructor caller runs the class's own constructor in place.
#define DEFINE_DEFAULT_CONSTRUCTOR_CALL(TClass)                                                                        \
	static void __DefaultConstructor(const FObjectInitializer& X)                                                      \
	{                                                                                                                  \
		new ((EInternal*)X.GetObj()) TClass;                                                                           \
	}
// For a class whose constructor takes the initializer, passed on as X; the macro above runs the
// default constructor instead. A class can use only one of the two, as both define the same static
// function. The cast to EInternal* selects the operator new that returns GetObj() as it is, so the
// object is built in storage that already exists. If the constructor throws, the matching operator
// delete does nothing, so that storage is not released here.
#define DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(TClass)                                                     \
	static void __DefaultConstructor(const FObjectInitializer& X)                                                      \
	{                                                                                                                  \
		new ((EInternal*)X.GetObj()) TClass(X);                                                                        \
	}
