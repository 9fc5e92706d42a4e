// The stand-in's module rules: only its dependencies, which the build reads.
using UnrealBuildTool;

public class Core : ModuleRules
{
	public Core(ReadOnlyTargetRules Target) : base(Target)
	{
	}
}
