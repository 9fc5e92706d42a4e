"""Tests of tools/check_engine_boundary.py: what it finds under Plugins/ and what it lets pass."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_engine_boundary as check  # noqa: E402


class EngineBoundaryCheckTest(unittest.TestCase):
    def find(self, text, name="Source/M/Private/M.cpp"):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "Plugins", "P", name)
            os.makedirs(os.path.dirname(path))
            with open(path, "w") as out:
                out.write(text)
            return [(number, what) for _, number, what in check.findings(root)]

    def test_finds_what_only_the_stand_in_has(self):
        cases = [
            ('#include "StandIn/Log.h"\n', "includes the stand-in's header StandIn/Log.h"),
            ('#include "CoreStandInHooks.h"\n', "includes the stand-in's header CoreStandInHooks.h"),
            ('#include "UObject/StandInClassMacros.h"\n', "StandInClassMacros"),
            ("FLogCapture Capture;\n", "stand-in-only symbol FLogCapture"),
            ("auto S = Name.GetStdString();\n", "stand-in-only symbol GetStdString"),
            ("FStandInScene::SetMeshBox(Mesh, Box);\n", "stand-in-only symbol FStandInScene"),
            ("const std::string T = StandInToUtf8(Text);\n", "stand-in-only symbol StandInToUtf8"),
            ("STANDIN_CLASS_BODY(A, B, \"/Script/P\", P_API)\n", "stand-in-only symbol STANDIN_CLASS_BODY"),
        ]
        for text, what in cases:
            with self.subTest(text=text):
                found = self.find("// First line.\n" + text)
                self.assertEqual(len(found), 1, found)
                self.assertEqual(found[0][0], 2)
                self.assertIn(what, found[0][1])

    def test_the_engines_own_api_and_comments_pass(self):
        text = ('#include "CoreMinimal.h"\n#include "GameFramework/Actor.h"\n'
                "// Tested against the stand-in (StandIn/Log.h captures the log).\n"
                "const TArray<TCHAR>& Chars = Text.GetCharArray();\n")
        self.assertEqual(self.find(text), [])
        self.assertEqual(self.find("PublicDependencyModuleNames.Add(\"Core\");\n", "Source/M/M.Build.cs"), [])


if __name__ == "__main__":
    unittest.main()
