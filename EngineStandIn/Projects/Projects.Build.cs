// The stand-in's module rules: only its dependencies, which the build reads.
using UnrealBuildTool;

public class Projects : ModuleRules
{
	public Projects(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
	}
}
