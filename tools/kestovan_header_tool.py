#!/usr/bin/env python3
"""Writes the reflection code of an engine module's headers, as the engine's header tool would.

For each reflected header <Name>.h it writes <Name>.generated.h and <Name>.gen.cpp; for the module
it writes <Module>.init.gen.cpp (the package's construct function). The macros of a class are keyed
to the file id and the line of its GENERATED_BODY(), so a header edited above that line gets code
for its new line at once, never stale code.

It reads only what our reflected headers use: UCLASS(...) with the specifiers in CLASS_SPECIFIERS,
GENERATED_BODY(), UPROPERTY(...) with the specifiers in PROPERTY_SPECIFIERS on FString members,
and the access section a property stands in. Anything else it meets is an error naming the file,
the line and what it could not read: a build must never go on with reflection code that quietly
differs from what the engine would make.

    kestovan_header_tool.py --module M --root DIR --output DIR [--api M_API] HEADER...
"""

import argparse
import os
import re
import sys
import zlib

# Class flags (EClassFlags).
CLASS_ABSTRACT = 0x00000001
CLASS_DEFAULT_CONFIG = 0x00000002
CLASS_CONFIG = 0x00000004
CLASS_TRANSIENT = 0x00000008
CLASS_NATIVE = 0x00000080
CLASS_NOT_PLACEABLE = 0x00000200
CLASS_PER_OBJECT_CONFIG = 0x00000400
CLASS_EDIT_INLINE_NEW = 0x00001000
CLASS_COLLAPSE_CATEGORIES = 0x00002000
CLASS_CONST = 0x00010000
CLASS_MINIMAL_API = 0x00080000
CLASS_REQUIRED_API = 0x00100000
CLASS_DEFAULT_TO_INSTANCED = 0x00200000
CLASS_HAS_INSTANCED_REFERENCE = 0x00800000
CLASS_HIDDEN = 0x01000000
CLASS_DEPRECATED = 0x02000000
CLASS_HIDE_DROP_DOWN = 0x04000000
CLASS_GLOBAL_USER_CONFIG = 0x08000000
CLASS_CONSTRUCTED = 0x20000000
CLASS_CONFIG_DO_NOT_CHECK_DEFAULTS = 0x40000000

# What a class takes from its base: the engine's CLASS_Inherit.
CLASS_INHERIT = (CLASS_TRANSIENT | CLASS_DEFAULT_CONFIG | CLASS_CONFIG | CLASS_PER_OBJECT_CONFIG
                 | CLASS_CONFIG_DO_NOT_CHECK_DEFAULTS | CLASS_NOT_PLACEABLE | CLASS_CONST
                 | CLASS_HAS_INSTANCED_REFERENCE | CLASS_DEPRECATED | CLASS_DEFAULT_TO_INSTANCED
                 | CLASS_GLOBAL_USER_CONFIG)

# Property flags (EPropertyFlags).
CPF_EDIT = 0x0000000000000001
CPF_BLUEPRINT_VISIBLE = 0x0000000000000004
CPF_BLUEPRINT_READ_ONLY = 0x0000000000000010
CPF_EDIT_FIXED_SIZE = 0x0000000000000040
CPF_DISABLE_EDIT_ON_TEMPLATE = 0x0000000000000800
CPF_TRANSIENT = 0x0000000000002000
CPF_CONFIG = 0x0000000000004000
CPF_DISABLE_EDIT_ON_INSTANCE = 0x0000000000010000
CPF_EDIT_CONST = 0x0000000000020000
CPF_GLOBAL_CONFIG = 0x0000000000040000
CPF_DUPLICATE_TRANSIENT = 0x0000000000200000
CPF_SAVE_GAME = 0x0000000001000000
CPF_NO_CLEAR = 0x0000000002000000
CPF_PROTECTED = 0x0000080000000000
CPF_NATIVE_ACCESS_PUBLIC = 0x0010000000000000
CPF_NATIVE_ACCESS_PROTECTED = 0x0020000000000000
CPF_NATIVE_ACCESS_PRIVATE = 0x0040000000000000

# The class flags each UCLASS specifier gives (lower-case keys: specifiers ignore case). Those that
# give none (ClassGroup, meta, the blueprint ones, the editor's categories) carry only editor
# metadata, which the stand-in does not keep.
CLASS_SPECIFIERS = {
    "abstract": CLASS_ABSTRACT,
    "transient": CLASS_TRANSIENT,
    "notplaceable": CLASS_NOT_PLACEABLE,
    "editinlinenew": CLASS_EDIT_INLINE_NEW,
    "defaulttoinstanced": CLASS_DEFAULT_TO_INSTANCED,
    "collapsecategories": CLASS_COLLAPSE_CATEGORIES,
    "const": CLASS_CONST,
    "minimalapi": CLASS_MINIMAL_API,
    "deprecated": CLASS_DEPRECATED | CLASS_NOT_PLACEABLE,
    "hidedropdown": CLASS_HIDE_DROP_DOWN,
    "classgroup": 0,
    "meta": 0,
    "blueprinttype": 0,
    "notblueprinttype": 0,
    "blueprintable": 0,
    "notblueprintable": 0,
    "hidecategories": 0,
    "showcategories": 0,
    "autoexpandcategories": 0,
    "autocollapsecategories": 0,
}

# The property flags each UPROPERTY specifier gives.
PROPERTY_SPECIFIERS = {
    "editanywhere": CPF_EDIT,
    "editinstanceonly": CPF_EDIT | CPF_DISABLE_EDIT_ON_TEMPLATE,
    "editdefaultsonly": CPF_EDIT | CPF_DISABLE_EDIT_ON_INSTANCE,
    "visibleanywhere": CPF_EDIT | CPF_EDIT_CONST,
    "visibleinstanceonly": CPF_EDIT | CPF_EDIT_CONST | CPF_DISABLE_EDIT_ON_TEMPLATE,
    "visibledefaultsonly": CPF_EDIT | CPF_EDIT_CONST | CPF_DISABLE_EDIT_ON_INSTANCE,
    "blueprintreadwrite": CPF_BLUEPRINT_VISIBLE,
    "blueprintreadonly": CPF_BLUEPRINT_VISIBLE | CPF_BLUEPRINT_READ_ONLY,
    "transient": CPF_TRANSIENT,
    "duplicatetransient": CPF_DUPLICATE_TRANSIENT,
    "savegame": CPF_SAVE_GAME,
    "config": CPF_CONFIG,
    "globalconfig": CPF_GLOBAL_CONFIG | CPF_CONFIG,
    "noclear": CPF_NO_CLEAR,
    "editfixedsize": CPF_EDIT_FIXED_SIZE,
    "category": 0,
    "meta": 0,
}

# The property flags of the section a property is declared in.
ACCESS_FLAGS = {
    "public": CPF_NATIVE_ACCESS_PUBLIC,
    "protected": CPF_PROTECTED | CPF_NATIVE_ACCESS_PROTECTED,
    "private": CPF_NATIVE_ACCESS_PRIVATE,
}

# The engine's classes a reflected class may derive from: their flags (as the stand-in registers
# them, which are the engine's) and the module whose construct functions they come from.
BASE_CLASSES = {
    "UObject": (0x20000081, "COREUOBJECT_API"),
    "UActorComponent": (0x20B00081, "ENGINE_API"),
    "USceneComponent": (0x20B00080, "ENGINE_API"),
    "UPrimitiveComponent": (0x20B00081, "ENGINE_API"),
    "UStaticMeshComponent": (0x20B00080, "ENGINE_API"),
    "UCameraComponent": (0x20B00080, "ENGINE_API"),
    "AActor": (0x20900080, "ENGINE_API"),
    "AStaticMeshActor": (0x20900080, "ENGINE_API"),
    "ACameraActor": (0x20900080, "ENGINE_API"),
}


class HeaderError(Exception):
    def __init__(self, path, line, what):
        super().__init__("%s:%d: error: %s" % (path, line, what))


def class_flags(specifiers, base_flags, has_api):
    """The flags the construct function adds to a class: the base's inherited ones, the
    specifiers', native, required API when the class is exported, and constructed."""
    flags = (base_flags & CLASS_INHERIT) | CLASS_NATIVE | CLASS_CONSTRUCTED
    if has_api:
        flags |= CLASS_REQUIRED_API
    for name in specifiers:
        flags |= CLASS_SPECIFIERS[name]
    return flags


def property_flags(specifiers, access):
    flags = ACCESS_FLAGS[access]
    for name in specifiers:
        flags |= PROPERTY_SPECIFIERS[name]
    return flags


def strip_comments(text, strings=True):
    """Blanks comments (and, with strings, the insides of string and character literals), keeping
    every line break so that line numbers hold."""

    def blank(match):
        found = match.group(0)
        if found[0] in "\"'":
            return found[0] + re.sub(r"[^\n]", " ", found[1:-1]) + found[-1] if strings else found
        return re.sub(r"[^\n]", " ", found)

    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, text, flags=re.S)


def split_specifiers(text, path, line):
    """Splits "A, B=C, meta=(X, Y=Z)" into lower-case specifier names, checking the brackets."""
    names = []
    depth = 0
    current = ""
    for char in text + ",":
        if char == "(":
            depth += 1
        elif char == ")":
            depth -= 1
            if depth < 0:
                raise HeaderError(path, line, "unbalanced ')' in specifiers '%s'" % text)
        if char == "," and depth == 0:
            item = current.strip()
            if item:
                name = item.split("=", 1)[0].strip()
                if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
                    raise HeaderError(path, line, "cannot read the specifier '%s'" % item)
                names.append(name.lower())
            elif current or names:
                raise HeaderError(path, line, "empty specifier in '%s'" % text)
            current = ""
        else:
            current += char
    if depth != 0:
        raise HeaderError(path, line, "unbalanced '(' in specifiers '%s'" % text)
    return names


class ReflectedProperty:
    def __init__(self, name, line, flags):
        self.name = name
        self.line = line
        self.flags = flags


class ReflectedClass:
    def __init__(self, name, base, api, specifiers, line):
        self.name = name
        self.base = base
        self.api = api
        self.specifiers = specifiers
        self.uclass_line = line
        self.body_line = None
        self.properties = []
        self.object_initializer_constructor = False

    @property
    def flags(self):
        return class_flags(self.specifiers, BASE_CLASSES[self.base][0], self.api is not None)


MACRO_RE = re.compile(r"\b(U[A-Z]+|GENERATED_[A-Z_]*BODY[A-Z_]*)\s*\(")
KNOWN_UNREAD = {"UFUNCTION", "USTRUCT", "UENUM", "UINTERFACE", "UDELEGATE", "UMETA", "UPARAM"}


def read_parenthesised(text, start, path, line_of):
    """Returns (inside, end) for the bracket that opens at text[start]."""
    depth = 0
    for index in range(start, len(text)):
        if text[index] == "(":
            depth += 1
        elif text[index] == ")":
            depth -= 1
            if depth == 0:
                return text[start + 1:index], index + 1
    raise HeaderError(path, line_of(start), "unclosed '(' after the macro")


def parse_header(path, text):
    """The reflected classes of one header, in order."""
    code = strip_comments(text)
    line_starts = [0] + [m.end() for m in re.finditer(r"\n", code)]

    def line_of(offset):
        low, high = 0, len(line_starts) - 1
        while low < high:
            mid = (low + high + 1) // 2
            if line_starts[mid] <= offset:
                low = mid
            else:
                high = mid - 1
        return low + 1

    classes = []
    # The innermost reflected class being read, its brace depth and its current access section.
    current = None
    class_depth = None
    access = None
    depth = 0
    position = 0
    pending_class = None
    while position < len(code):
        match = MACRO_RE.search(code, position)
        # Follow the braces up to the next macro (or the end), ending classes and noting sections.
        stop = match.start() if match else len(code)
        segment_start = position
        index = position
        while index < stop:
            char = code[index]
            if char == "{":
                depth += 1
                if pending_class is not None:
                    current, class_depth, access = pending_class, depth, "private"
                    classes.append(current)
                    pending_class = None
            elif char == "}":
                if current is not None and depth == class_depth:
                    if current.body_line is None:
                        raise HeaderError(path, line_of(index), "class %s has no GENERATED_BODY()" % current.name)
                    current, class_depth = None, None
                depth -= 1
            elif current is not None and depth == class_depth:
                section = re.match(r"(public|protected|private)\s*:(?!:)", code[index:stop])
                if section and (index == 0 or not re.match(r"[A-Za-z0-9_]", code[index - 1])):
                    access = section.group(1)
                    index += section.end()
                    continue
            index += 1
        if current is not None and re.search(r"\b%s\s*\(\s*const\s+FObjectInitializer\s*&" % current.name,
                                             code[segment_start:stop]):
            current.object_initializer_constructor = True
        if not match:
            break
        macro = match.group(1)
        line = line_of(match.start())
        inside, end = read_parenthesised(code, match.end() - 1, path, line_of)
        if macro == "UCLASS":
            if current is not None:
                raise HeaderError(path, line, "UCLASS inside the class %s" % current.name)
            specifiers = split_specifiers(inside, path, line)
            for name in specifiers:
                if name not in CLASS_SPECIFIERS:
                    raise HeaderError(path, line, "cannot read the class specifier '%s'" % name)
            declaration = re.match(
                r"\s*class\s+(?:([A-Z0-9_]+_API)\s+)?([UA][A-Za-z0-9_]*)\s*(?:final\s*)?:\s*public\s+"
                r"([A-Za-z_][A-Za-z0-9_]*)\s*\{", code[end:])
            if not declaration:
                raise HeaderError(path, line, "cannot read the class declaration after UCLASS "
                                  "(expected 'class [API] Name : public Base {')")
            api, name, base = declaration.groups()
            if base not in BASE_CLASSES:
                raise HeaderError(path, line, "cannot read the base class '%s' of %s (known bases: %s)"
                                  % (base, name, ", ".join(sorted(BASE_CLASSES))))
            pending_class = ReflectedClass(name, base, api, specifiers, line)
            position = end + declaration.end() - 1  # at the class's opening brace
            continue
        if macro == "GENERATED_BODY":
            if current is None or depth != class_depth:
                raise HeaderError(path, line, "GENERATED_BODY() outside a UCLASS class")
            if inside.strip():
                raise HeaderError(path, line, "cannot read GENERATED_BODY(%s): it takes nothing" % inside.strip())
            if current.body_line is not None:
                raise HeaderError(path, line, "a second GENERATED_BODY() in %s" % current.name)
            current.body_line = line
            # The generated body leaves the class in a private section.
            access = "private"
            position = end
            continue
        if macro == "UPROPERTY":
            if current is None or depth != class_depth:
                raise HeaderError(path, line, "UPROPERTY outside a UCLASS class")
            specifiers = split_specifiers(inside, path, line)
            for name in specifiers:
                if name not in PROPERTY_SPECIFIERS:
                    raise HeaderError(path, line, "cannot read the property specifier '%s'" % name)
            declaration = re.match(r"\s*FString\s+([A-Za-z_][A-Za-z0-9_]*)\s*;", code[end:])
            if not declaration:
                raise HeaderError(path, line, "cannot read the property after UPROPERTY "
                                  "(only 'FString Name;' is read)")
            if current.body_line is None:
                raise HeaderError(path, line, "UPROPERTY before GENERATED_BODY() in %s" % current.name)
            current.properties.append(ReflectedProperty(declaration.group(1), line,
                                                        property_flags(specifiers, access)))
            position = end + declaration.end()
            continue
        if macro in KNOWN_UNREAD or macro.startswith("GENERATED_"):
            raise HeaderError(path, line,
                              "cannot read %s(...): only UCLASS, GENERATED_BODY and UPROPERTY are read" % macro)
        # Any other call that merely looks like a macro (UE_LOG, a U-prefixed function) is code.
        position = match.end()
    if pending_class is not None:
        raise HeaderError(path, pending_class.uclass_line, "the class after UCLASS has no body")
    if current is not None:
        raise HeaderError(path, current.uclass_line, "the class %s is not closed" % current.name)
    if not classes:
        raise HeaderError(path, 1, "no UCLASS in a reflected header")
    include = '#include "%s.generated.h"' % os.path.splitext(os.path.basename(path))[0]
    includes = list(re.finditer(r'^\s*#\s*include\s+[<"][^>"]+[>"]', strip_comments(text, strings=False), re.M))
    if not includes or includes[-1].group(0).strip() != include:
        raise HeaderError(path, 1, "the last include must be %s" % include)
    return classes


def file_id(root, path):
    relative = os.path.relpath(os.path.abspath(path), os.path.abspath(root))
    return re.sub(r"[^A-Za-z0-9]", "_", relative)


def package_function(module):
    return "Z_Construct_UPackage__Script_%s" % module


def generated_header(module, header, fid, classes):
    base = os.path.splitext(os.path.basename(header))[0]
    guard = "%s_%s_generated_h" % (module.upper(), base)
    out = []
    out.append("// Generated by tools/kestovan_header_tool.py from %s: do not edit." % os.path.basename(header))
    out.append('#include "UObject/ObjectMacros.h"')
    out.append('#include "UObject/ScriptMacros.h"')
    out.append("")
    out.append("PRAGMA_DISABLE_DEPRECATION_WARNINGS")
    out.append("#ifdef %s" % guard)
    out.append('#error "%s.generated.h already included, missing \'#pragma once\' in %s.h"' % (base, base))
    out.append("#endif")
    out.append("#define %s" % guard)
    out.append("")
    for cls in classes:
        key = "%s_%d" % (fid, cls.body_line)
        api = cls.api or "NO_API"
        constructor_call = ("DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL" if cls.object_initializer_constructor
                            else "DEFINE_DEFAULT_CONSTRUCTOR_CALL")
        lines = [
            "#define %s_RPC_WRAPPERS" % key,
            "#define %s_RPC_WRAPPERS_NO_PURE_DECLS" % key,
            "#define %s_INCLASS_NO_PURE_DECLS \\" % key,
            "private: \\",
            "\tstatic void StaticRegisterNatives%s(); \\" % cls.name,
            "\tfriend %s UClass* Z_Construct_UClass_%s(); \\" % (api, cls.name),
            "\\",
            "public: \\",
            '\tDECLARE_CLASS(%s, %s, COMPILED_IN_FLAGS(0), 0, TEXT("/Script/%s"), %s) \\'
            % (cls.name, cls.base, module, api),
            "\tDECLARE_SERIALIZER(%s) \\" % cls.name,
            "\tenum \\",
            "\t{ \\",
            "\t\tIsIntrinsic = COMPILED_IN_INTRINSIC \\",
            "\t};",
            "#define %s_INCLASS %s_INCLASS_NO_PURE_DECLS" % (key, key),
            "#define %s_ENHANCED_CONSTRUCTORS \\" % key,
            "private: \\",
            "\t%s %s(%s&&); \\" % (api, cls.name, cls.name),
            "\t%s %s(const %s&); \\" % (api, cls.name, cls.name),
            "\\",
            "public: \\",
            "\tDECLARE_VTABLE_PTR_HELPER_CTOR(%s, %s); \\" % (api, cls.name),
            "\tDEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(%s); \\" % cls.name,
            "\t%s(%s)" % (constructor_call, cls.name),
            "#define %s_PRIVATE_PROPERTY_OFFSET" % key,
            "#define %s_%d_PROLOG" % (fid, cls.uclass_line),
            "#define %s_GENERATED_BODY \\" % key,
            "\tPRAGMA_DISABLE_DEPRECATION_WARNINGS \\",
            "public: \\",
            "\t%s_PRIVATE_PROPERTY_OFFSET \\" % key,
            "\t%s_RPC_WRAPPERS_NO_PURE_DECLS \\" % key,
            "\t%s_INCLASS_NO_PURE_DECLS \\" % key,
            "\t%s_ENHANCED_CONSTRUCTORS \\" % key,
            "private: \\",
            "\tPRAGMA_ENABLE_DEPRECATION_WARNINGS",
            "",
        ]
        out.extend(lines)
    out.append("#undef CURRENT_FILE_ID")
    out.append("#define CURRENT_FILE_ID %s" % fid)
    out.append("")
    out.append("PRAGMA_ENABLE_DEPRECATION_WARNINGS")
    return "\n".join(out) + "\n"


def generated_source(module, header, classes, checksum):
    base = os.path.splitext(os.path.basename(header))[0]
    out = []
    out.append("// Generated by tools/kestovan_header_tool.py from %s: do not edit." % os.path.basename(header))
    out.append('#include "GeneratedCppIncludes.h"')
    out.append('#include "%s.h"' % base)
    out.append("PRAGMA_DISABLE_DEPRECATION_WARNINGS")
    out.append("void EmptyLinkFunctionForGeneratedCode%s() {}" % base)
    out.append("// Cross Module References")
    for cls in classes:
        api = cls.api or "NO_API"
        out.append("%s UClass* Z_Construct_UClass_%s_NoRegister();" % (api, cls.name))
        out.append("%s UClass* Z_Construct_UClass_%s();" % (api, cls.name))
    for base_name in sorted({cls.base for cls in classes}):
        out.append("%s UClass* Z_Construct_UClass_%s();" % (BASE_CLASSES[base_name][1], base_name))
    out.append("UPackage* %s();" % package_function(module))
    out.append("// End Cross Module References")
    for cls in classes:
        out.append("void %s::StaticRegisterNatives%s() {}" % (cls.name, cls.name))
        out.append("UClass* Z_Construct_UClass_%s_NoRegister()" % cls.name)
        out.append("{")
        out.append("\treturn %s::StaticClass();" % cls.name)
        out.append("}")
        out.append("UClass* Z_Construct_UClass_%s()" % cls.name)
        out.append("{")
        out.append("\tstatic UClass* OuterClass = nullptr;")
        out.append("\tif (!OuterClass)")
        out.append("\t{")
        out.append("\t\tZ_Construct_UClass_%s();" % cls.base)
        out.append("\t\t%s();" % package_function(module))
        out.append("\t\tOuterClass = %s::StaticClass();" % cls.name)
        out.append("\t\tif (!(OuterClass->ClassFlags & CLASS_Constructed))")
        out.append("\t\t{")
        out.append("\t\t\tUObjectForceRegistration(OuterClass);")
        out.append("\t\t\tOuterClass->ClassFlags |= (EClassFlags)0x%08Xu;" % cls.flags)
        out.append("")
        for prop in cls.properties:
            out.append("\t\t\tUProperty* NewProp_%s = new (EC_InternalUseOnlyConstructor, OuterClass, TEXT(\"%s\"), "
                       "RF_Public | RF_Transient | RF_MarkAsNative) UStrProperty(CPP_PROPERTY_BASE(%s, %s), "
                       "0x%016Xull);" % (prop.name, prop.name, prop.name, cls.name, prop.flags))
            out.append("\t\t\t(void)NewProp_%s;" % prop.name)
        out.append("\t\t\tstatic TCppClassTypeInfo<TCppClassTypeTraits<%s>> StaticCppClassTypeInfo;" % cls.name)
        out.append("\t\t\tOuterClass->SetCppTypeInfo(&StaticCppClassTypeInfo);")
        out.append("\t\t\tOuterClass->StaticLink();")
        out.append("\t\t}")
        out.append("\t}")
        out.append("\tcheck(OuterClass->GetClass());")
        out.append("\treturn OuterClass;")
        out.append("}")
        out.append("IMPLEMENT_CLASS(%s, %du);" % (cls.name, checksum))
        out.append("static FCompiledInDefer Z_CompiledInDefer_UClass_%s(Z_Construct_UClass_%s, &%s::StaticClass, "
                   "TEXT(\"/Script/%s\"), TEXT(\"%s\"), false, nullptr, nullptr, nullptr);"
                   % (cls.name, cls.name, cls.name, module, cls.name))
        out.append("DEFINE_VTABLE_PTR_HELPER_CTOR(%s);" % cls.name)
    out.append("PRAGMA_ENABLE_DEPRECATION_WARNINGS")
    return "\n".join(out) + "\n"


def module_source(module):
    # The package's identifier is derived from its name, so it stays the same from build to build.
    crc = zlib.crc32(("/Script/" + module).encode("utf-8"))
    guid = [crc, zlib.crc32(b"A" + module.encode()), zlib.crc32(b"B" + module.encode()),
            zlib.crc32(b"C" + module.encode())]
    out = []
    out.append("// Generated by tools/kestovan_header_tool.py for the module %s: do not edit." % module)
    out.append('#include "GeneratedCppIncludes.h"')
    out.append("PRAGMA_DISABLE_DEPRECATION_WARNINGS")
    out.append("void EmptyLinkFunctionForGeneratedCode%s_init() {}" % module)
    out.append("UPackage* %s()" % package_function(module))
    out.append("{")
    out.append("\tstatic UPackage* ReturnPackage = nullptr;")
    out.append("\tif (!ReturnPackage)")
    out.append("\t{")
    out.append("\t\tReturnPackage = CastChecked<UPackage>(StaticFindObjectFast(UPackage::StaticClass(), nullptr, "
               "FName(TEXT(\"/Script/%s\")), false, false));" % module)
    out.append("\t\tReturnPackage->SetPackageFlags(PKG_CompiledIn);")
    out.append("\t\tFGuid Guid;")
    out.append("\t\tGuid = FGuid(0x%08X, 0x%08X, 0x%08X, 0x%08X);" % tuple(guid))
    out.append("\t\tReturnPackage->SetGuid(Guid);")
    out.append("\t}")
    out.append("\treturn ReturnPackage;")
    out.append("}")
    out.append("PRAGMA_ENABLE_DEPRECATION_WARNINGS")
    return "\n".join(out) + "\n"


def write_if_changed(path, text):
    # An unchanged output keeps its time stamp, so nothing that includes it is rebuilt.
    try:
        with open(path, encoding="utf-8") as existing:
            if existing.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the reflection code of an engine module's headers.")
    parser.add_argument("--module", required=True)
    parser.add_argument("--root", required=True, help="the folder that file ids are relative to")
    parser.add_argument("--output", required=True)
    parser.add_argument("headers", nargs="+")
    args = parser.parse_args(argv)
    os.makedirs(args.output, exist_ok=True)
    try:
        for header in args.headers:
            with open(header, encoding="utf-8") as source:
                text = source.read()
            classes = parse_header(header, text)
            fid = file_id(args.root, header)
            generated_h = generated_header(args.module, header, fid, classes)
            checksum = zlib.crc32(generated_h.encode("utf-8"))
            base = os.path.splitext(os.path.basename(header))[0]
            write_if_changed(os.path.join(args.output, base + ".generated.h"), generated_h)
            write_if_changed(os.path.join(args.output, base + ".gen.cpp"),
                             generated_source(args.module, header, classes, checksum))
        write_if_changed(os.path.join(args.output, args.module + ".init.gen.cpp"), module_source(args.module))
    except HeaderError as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
