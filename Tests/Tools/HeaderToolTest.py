"""Tests of tools/kestovan_header_tool.py: the flags it gives, the names it keys, what it refuses."""

import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import kestovan_header_tool as tool  # noqa: E402

COMPONENT = """// A component.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Thing.generated.h"

UCLASS(%s)
class %sUThing : public %s
{
	GENERATED_BODY()

public:
	UThing();

%s:
	UPROPERTY(%s)
	FString ID;
};
"""


def component(specifiers="", api="MYMOD_API ", base="UActorComponent", access="protected",
              property_specifiers="VisibleAnywhere"):
    return COMPONENT % (specifiers, api, base, access, property_specifiers)


class ClassFlagsTest(unittest.TestCase):
    def flags(self, text):
        (cls,) = tool.parse_header("Thing.h", text)
        return cls.flags

    def test_the_plugins_shapes_get_the_engines_flags(self):
        # The flags the engine gives these declarations: native, required API, constructed and what
        # the base hands down (has instanced reference; default to instanced from UActorComponent).
        cases = [
            ("ClassGroup=(Custom), meta=(BlueprintSpawnableComponent)", "UActorComponent", 0x20B00080),
            ("ClassGroup = (Kestovan), meta = (BlueprintSpawnableComponent)", "UActorComponent", 0x20B00080),
            ("", "AActor", 0x20900080),
            ("", "UObject", 0x20100080),
        ]
        for specifiers, base, expected in cases:
            with self.subTest(specifiers=specifiers, base=base):
                self.assertEqual(self.flags(component(specifiers, base=base)), expected)

    def test_each_specifier_adds_its_flags_and_no_other(self):
        cases = {
            "Abstract": 0x00000001,
            "Transient": 0x00000008,
            "NotPlaceable": 0x00000200,
            "EditInlineNew": 0x00001000,
            "DefaultToInstanced": 0x00200000,
            "CollapseCategories": 0x00002000,
            "Const": 0x00010000,
            "MinimalAPI": 0x00080000,
            "Deprecated": 0x02000200,
            "HideDropdown": 0x04000000,
            "Blueprintable": 0,
            "BlueprintType": 0,
            "NotBlueprintable": 0,
            "HideCategories=(Rendering, Physics)": 0,
            "meta=(DisplayName=\"A (b)\")": 0,
        }
        plain = self.flags(component("", base="UObject"))
        for specifier, added in cases.items():
            with self.subTest(specifier=specifier):
                self.assertEqual(self.flags(component(specifier, base="UObject")), plain | added)

    def test_abstract_is_not_inherited_and_the_api_gives_required_api(self):
        self.assertFalse(self.flags(component(base="UPrimitiveComponent")) & 0x1)
        self.assertEqual(self.flags(component(api="")), 0x20B00080 & ~0x00100000)

    def test_the_base_hands_down_only_inheritable_flags(self):
        # AController is not placeable; its flags are not in the table, so a known base that carries
        # NotPlaceable is made up here through the inherit mask itself.
        self.assertEqual(tool.class_flags([], 0x20900281, True), 0x20900280)
        self.assertEqual(tool.class_flags(["abstract"], 0x20B00081, False), 0x20A00081)


class PropertyFlagsTest(unittest.TestCase):
    def flags(self, access, specifiers):
        (cls,) = tool.parse_header("Thing.h", component(access=access, property_specifiers=specifiers))
        (prop,) = cls.properties
        return prop.flags

    def test_the_plugins_id_property(self):
        self.assertEqual(self.flags("protected", "VisibleAnywhere"), 0x0020080000020001)
        self.assertEqual(self.flags("protected", 'VisibleAnywhere, Category = "Kestovan"'), 0x0020080000020001)

    def test_each_specifier_and_section(self):
        cases = [
            ("public", "EditAnywhere", 0x0010000000000001),
            ("public", "EditInstanceOnly", 0x0010000000000801),
            ("public", "EditDefaultsOnly", 0x0010000000010001),
            ("public", "VisibleInstanceOnly", 0x0010000000020801),
            ("public", "VisibleDefaultsOnly", 0x0010000000030001),
            ("public", "BlueprintReadWrite", 0x0010000000000004),
            ("public", "EditAnywhere, BlueprintReadOnly", 0x0010000000000015),
            ("public", "Transient", 0x0010000000002000),
            ("public", "DuplicateTransient", 0x0010000000200000),
            ("public", "SaveGame", 0x0010000001000000),
            ("public", "Config", 0x0010000000004000),
            ("public", "GlobalConfig", 0x0010000000044000),
            ("public", "NoClear", 0x0010000002000000),
            ("public", "EditFixedSize", 0x0010000000000040),
            ("private", "VisibleAnywhere", 0x0040000000020001),
            ("protected", "", 0x0020080000000000),
        ]
        for access, specifiers, expected in cases:
            with self.subTest(access=access, specifiers=specifiers):
                self.assertEqual(self.flags(access, specifiers), expected)

    def test_the_section_after_generated_body_is_private(self):
        text = component().replace("protected:\n", "")
        (cls,) = tool.parse_header("Thing.h", text.replace("public:\n\tUThing();\n", "\tUThing();\n"))
        self.assertEqual(cls.properties[0].flags, 0x0040000000020001)


class GeneratedCodeTest(unittest.TestCase):
    def generate(self, text, name="Thing.h"):
        with tempfile.TemporaryDirectory() as root:
            header = os.path.join(root, "Public", name)
            os.makedirs(os.path.dirname(header))
            with open(header, "w") as out:
                out.write(text)
            output = os.path.join(root, "out")
            self.assertEqual(tool.main(["--module", "MyMod", "--root", root, "--output", output, header]), 0)
            base = os.path.splitext(name)[0]
            with open(os.path.join(output, base + ".generated.h")) as h, \
                    open(os.path.join(output, base + ".gen.cpp")) as cpp, \
                    open(os.path.join(output, "MyMod.init.gen.cpp")) as init:
                return h.read(), cpp.read(), init.read()

    def test_macros_are_keyed_to_the_line_of_generated_body(self):
        generated_h, _, _ = self.generate(component())
        self.assertIn("#define Public_Thing_h_11_GENERATED_BODY", generated_h)
        self.assertIn("#define Public_Thing_h_8_PROLOG", generated_h)
        self.assertIn("#define CURRENT_FILE_ID Public_Thing_h", generated_h)
        # Lines added above move the key with them: no macro of the old line is left.
        edited = component().replace("// A component.\n", "// A component.\n// Two more\n// lines.\n")
        generated_h, _, _ = self.generate(edited)
        self.assertIn("#define Public_Thing_h_13_GENERATED_BODY", generated_h)
        self.assertNotIn("_h_11_", generated_h)

    def test_the_registration_carries_the_flags_and_the_package(self):
        _, gen_cpp, init = self.generate(component("ClassGroup=(Custom), meta=(BlueprintSpawnableComponent)"))
        self.assertIn("OuterClass->ClassFlags |= (EClassFlags)0x20B00080u;", gen_cpp)
        self.assertIn("UStrProperty(CPP_PROPERTY_BASE(ID, UThing), 0x0020080000020001ull)", gen_cpp)
        self.assertIn('TEXT("/Script/MyMod"), TEXT("UThing"), false', gen_cpp)
        self.assertIn("MYMOD_API UClass* Z_Construct_UClass_UThing();", gen_cpp)
        self.assertIn("ENGINE_API UClass* Z_Construct_UClass_UActorComponent();", gen_cpp)
        self.assertIn("UPackage* Z_Construct_UPackage__Script_MyMod()", init)
        self.assertIn("SetPackageFlags(PKG_CompiledIn)", init)

    def test_the_constructor_call_follows_the_declared_constructor(self):
        generated_h, _, _ = self.generate(component())
        self.assertIn("DEFINE_DEFAULT_CONSTRUCTOR_CALL(UThing)", generated_h)
        with_initializer = component().replace("UThing();", "UThing(const FObjectInitializer& ObjectInitializer);")
        generated_h, _, _ = self.generate(with_initializer)
        self.assertIn("DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(UThing)", generated_h)

    def test_an_unchanged_output_keeps_its_time_stamp(self):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "a.h")
            tool.write_if_changed(path, "x")
            os.utime(path, (1, 1))
            tool.write_if_changed(path, "x")
            self.assertEqual(os.stat(path).st_mtime, 1)
            tool.write_if_changed(path, "y")
            self.assertNotEqual(os.stat(path).st_mtime, 1)


class RefusalTest(unittest.TestCase):
    def assert_refused(self, text, line, what):
        with self.assertRaises(tool.HeaderError) as caught:
            tool.parse_header("Thing.h", text)
        message = str(caught.exception)
        self.assertTrue(message.startswith("Thing.h:%d: error: " % line), message)
        self.assertRegex(message, what)

    def test_what_it_cannot_read_is_named_with_its_line(self):
        cases = [
            ("an unknown class specifier", component("Config=Game"), 8, "class specifier 'config'"),
            ("an unknown property specifier", component(property_specifiers="Replicated"), 17,
             "property specifier 'replicated'"),
            ("a property that is no FString", component().replace("FString ID;", "int32 ID;"), 17,
             "only 'FString Name;'"),
            ("a reflected function", component().replace("\tUThing();\n", "\tUFUNCTION()\n\tvoid Go();\n"), 14,
             r"UFUNCTION\(\.\.\.\)"),
            ("a reflected struct", component() + "USTRUCT()\nstruct FThing\n{\n};\n", 20, r"USTRUCT"),
            ("a legacy body", component().replace("GENERATED_BODY()", "GENERATED_UCLASS_BODY()"), 11,
             "GENERATED_UCLASS_BODY"),
            ("an unknown base", component(base="UMyBase"), 8, "base class 'UMyBase'"),
            ("a class without a body macro",
             component().replace("\tGENERATED_BODY()\n", "").replace("\tUPROPERTY(VisibleAnywhere)\n", ""), 17,
             "no GENERATED_BODY"),
            ("arguments to the body macro", component().replace("GENERATED_BODY()", "GENERATED_BODY(X)"), 11,
             "takes nothing"),
            ("an unbalanced specifier", component("meta=(A"), 8, "unclosed|unbalanced"),
            ("the generated include not last",
             component().replace('#include "Thing.generated.h"\n', '#include "Thing.generated.h"\n#include "X.h"\n'),
             1, "last include"),
            ("a class declaration it cannot read", component().replace("class MYMOD_API UThing : public",
                                                                        "class MYMOD_API UThing : private"), 8,
             "class declaration"),
        ]
        for name, text, line, what in cases:
            with self.subTest(name):
                self.assert_refused(text, line, what)

    def test_comments_and_strings_are_not_read(self):
        text = component().replace("public:\n\tUThing();", "public:\n\t// UFUNCTION() in a comment\n\tUThing();\n"
                                   "\tconst TCHAR* Text = TEXT(\"UPROPERTY()\");")
        (cls,) = tool.parse_header("Thing.h", text)
        self.assertEqual([p.name for p in cls.properties], ["ID"])

    def test_the_command_fails_with_the_message(self):
        with tempfile.TemporaryDirectory() as root:
            header = os.path.join(root, "Thing.h")
            with open(header, "w") as out:
                out.write(component("Within=Thing"))
            self.assertEqual(tool.main(["--module", "M", "--root", root, "--output", root, header]), 1)
            self.assertFalse(os.path.exists(os.path.join(root, "Thing.generated.h")))


if __name__ == "__main__":
    unittest.main()
