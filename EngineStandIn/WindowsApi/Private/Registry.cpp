// The registry stand-in: Win32 registry calls over a text file in the ".reg" export format.
// See windows.h beside it for the contract.

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
	// Save writes this line first, and Parse accepts it or "REGEDIT4" as the first line that is
	// neither blank nor a comment.
	constexpr const char* RegistryHeader = "Windows Registry Editor Version 5.00";
	// ReadText checks this limit after each block it appends, so an oversized file is given up at
	// most one 4096-byte block past 16 MiB rather than read to its end.
	constexpr size_t MaxRegistryFileBytes = 16u * 1024u * 1024u;

	struct FRegValue
	{
		// An empty name is the key's default value, written as "@" in the file.
		std::u16string Name;
		DWORD Type = REG_NONE;
		// The bytes are as the caller stored them: strings are UTF-16LE including any terminating
		// null, and a dword is four bytes, lowest first.
		std::vector<BYTE> Data;
	};

	struct FRegKey
	{
		// The root is spelled in its full canonical form and the parts are joined by single
		// backslashes, as NormalisePath gives them. Letter case is kept as first written, and
		// lookups ignore it.
		std::u16string Path; // "HKEY_LOCAL_MACHINE\Software\kestovan"
		std::vector<FRegValue> Values;
	};

	struct FRegistry
	{
		// A flat list with no tree: a parent exists because its own path is listed or because a
		// longer path below it is. The order is that of the file and is kept when saving.
		std::vector<FRegKey> Keys;
	};

	// An open key holds only its path and none of the registry's contents. Each call that needs
	// contents loads the file anew, so it sees what other processes wrote, and a key deleted after
	// it was opened is noticed.
	struct FKeyHandle
	{
		std::u16string Path;
	};

	// Guards LiveHandles and the reading of a handle's path, so that no thread can free a handle
	// while another copies from it.
	std::mutex HandleMutex;
	// The handles given out and not yet closed. A value from a caller is looked up here before it
	// is dereferenced, which turns a closed or made-up handle into an error instead of a bad
	// memory access.
	std::set<FKeyHandle*> LiveHandles;

	// Folds ASCII letters only; other letters, such as an accented one in its two cases, stay
	// different.
	char16_t FoldCase(char16_t C)
	{
		return (C >= u'a' && C <= u'z') ? char16_t(C - u'a' + u'A') : C;
	}

	bool EqualsNoCase(const std::u16string& A, const std::u16string& B)
	{
		if (A.size() != B.size())
		{
			return false;
		}
		for (size_t I = 0; I < A.size(); ++I)
		{
			if (FoldCase(A[I]) != FoldCase(B[I]))
			{
				return false;
			}
		}
		return true;
	}

	// True only for a path strictly below Prefix. The backslash must sit exactly where Prefix
	// ends, so "HKEY_USERS\ab" is not taken to be below "HKEY_USERS\a", and a path is not below
	// itself.
	bool StartsWithKeyNoCase(const std::u16string& Path, const std::u16string& Prefix)
	{
		return Path.size() > Prefix.size() && Path[Prefix.size()] == u'\\' &&
			   EqualsNoCase(Path.substr(0, Prefix.size()), Prefix);
	}

	std::u16string FromUtf8(const std::string& In)
	{
		std::u16string Out;
		for (size_t I = 0; I < In.size();)
		{
			const unsigned char C = (unsigned char)In[I];
			// The result for a byte that starts no sequence or whose sequence is cut off by the
			// end of the input: one replacement character for that byte, then decoding goes on at
			// the next.
			uint32_t Code = 0xFFFD;
			size_t Len = 1;
			if (C < 0x80)
			{
				Code = C;
			}
			else if ((C >> 5) == 0x6 && I + 1 < In.size())
			{
				// Five bits come from the first byte and six from the second: C3 A9 gives (3 << 6)
				// | 0x29 = 0xE9.
				Code = ((C & 0x1Fu) << 6) | (In[I + 1] & 0x3Fu);
				Len = 2;
			}
			else if ((C >> 4) == 0xE && I + 2 < In.size())
			{
				Code = ((C & 0x0Fu) << 12) | ((In[I + 1] & 0x3Fu) << 6) | (In[I + 2] & 0x3Fu);
				Len = 3;
			}
			else if ((C >> 3) == 0x1E && I + 3 < In.size())
			{
				Code = ((C & 0x07u) << 18) | ((In[I + 1] & 0x3Fu) << 12) | ((In[I + 2] & 0x3Fu) << 6) |
					   (In[I + 3] & 0x3Fu);
				Len = 4;
			}
			I += Len;
			if (Code >= 0x10000 && Code <= 0x10FFFF)
			{
				// Code points above 0xFFFF need two UTF-16 units: 0x1F600 less 0x10000 is 0xF600,
				// whose upper ten bits (0x3D) give D83D and lower ten (0x200) give DE00.
				Code -= 0x10000;
				Out.push_back(char16_t(0xD800 + (Code >> 10)));
				Out.push_back(char16_t(0xDC00 + (Code & 0x3FF)));
			}
			else
			{
				Out.push_back(char16_t(Code <= 0xFFFF ? Code : 0xFFFD));
			}
		}
		return Out;
	}

	std::string ToUtf8(const std::u16string& In)
	{
		std::string Out;
		for (size_t I = 0; I < In.size(); ++I)
		{
			uint32_t Code = In[I];
			if (Code >= 0xD800 && Code <= 0xDBFF && I + 1 < In.size() && In[I + 1] >= 0xDC00 && In[I + 1] <= 0xDFFF)
			{
				// The reverse of the split in FromUtf8: D83D DE00 gives 0x10000 + (0x3D << 10) +
				// 0x200 = 0x1F600. The low half is consumed here, so the loop must step over it.
				Code = 0x10000 + ((Code - 0xD800) << 10) + (In[I + 1] - 0xDC00);
				++I;
			}
			else if (Code >= 0xD800 && Code <= 0xDFFF)
			{
				// Half a surrogate pair has no UTF-8 form, so the original unit is lost here.
				// FormatValue detects this by converting back and comparing.
				Code = 0xFFFD;
			}
			if (Code < 0x80)
			{
				Out.push_back(char(Code));
			}
			else if (Code < 0x800)
			{
				Out.push_back(char(0xC0 | (Code >> 6)));
				Out.push_back(char(0x80 | (Code & 0x3F)));
			}
			else if (Code < 0x10000)
			{
				Out.push_back(char(0xE0 | (Code >> 12)));
				Out.push_back(char(0x80 | ((Code >> 6) & 0x3F)));
				Out.push_back(char(0x80 | (Code & 0x3F)));
			}
			else
			{
				Out.push_back(char(0xF0 | (Code >> 18)));
				Out.push_back(char(0x80 | ((Code >> 12) & 0x3F)));
				Out.push_back(char(0x80 | ((Code >> 6) & 0x3F)));
				Out.push_back(char(0x80 | (Code & 0x3F)));
			}
		}
		return Out;
	}

	std::u16string FromWide(LPCWSTR Text)
	{
		return Text ? std::u16string(Text) : std::u16string();
	}

	// Read from the environment at every call, so a changed variable takes effect with the next
	// registry call. An empty variable counts as unset, and without a home folder the file goes
	// below "/tmp".
	std::string RegistryFilePath()
	{
		if (const char* File = std::getenv("STANDIN_REGISTRY_FILE"); File && *File)
		{
			return File;
		}
		const char* Home = std::getenv("HOME");
		return std::string(Home && *Home ? Home : "/tmp") + "/.kestovan-standin/registry.reg";
	}

	void Complain(const std::string& File, size_t Line, const char* What)
	{
		std::fprintf(stderr, "registry stand-in: %s:%zu: %s\n", File.c_str(), Line, What);
	}

	// Reads the whole file as text; UTF-16LE with a byte-order mark (as the Windows registry
	// editor writes it) or UTF-8. A missing file is an empty registry.
	LSTATUS ReadText(const std::string& File, std::u16string& OutText)
	{
		OutText.clear();
		FILE* Stream = std::fopen(File.c_str(), "rb");
		if (!Stream)
		{
			// Only a file that does not exist counts as empty; one that exists but cannot be
			// opened must fail, or the next write would replace its contents with a nearly empty
			// registry.
			return errno == ENOENT ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
		}
		std::string Bytes;
		char Buffer[4096];
		size_t Read = 0;
		while ((Read = std::fread(Buffer, 1, sizeof(Buffer), Stream)) > 0)
		{
			Bytes.append(Buffer, Read);
			if (Bytes.size() > MaxRegistryFileBytes)
			{
				std::fclose(Stream);
				Complain(File, 0, "file is larger than 16 MiB");
				return ERROR_BADDB;
			}
		}
		std::fclose(Stream);
		if (Bytes.size() >= 2 && (unsigned char)Bytes[0] == 0xFF && (unsigned char)Bytes[1] == 0xFE)
		{
			// Starts after the two bytes of the byte-order mark and joins the low byte with the
			// high one that follows; an odd byte at the end is ignored.
			for (size_t I = 2; I + 1 < Bytes.size(); I += 2)
			{
				OutText.push_back(char16_t((unsigned char)Bytes[I] | ((unsigned char)Bytes[I + 1] << 8)));
			}
			return ERROR_SUCCESS;
		}
		if (Bytes.size() >= 3 && Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
		{
			Bytes.erase(0, 3);
		}
		OutText = FromUtf8(Bytes);
		return ERROR_SUCCESS;
	}

	int HexDigit(char16_t C)
	{
		if (C >= u'0' && C <= u'9')
			return C - u'0';
		if (C >= u'a' && C <= u'f')
			return C - u'a' + 10;
		if (C >= u'A' && C <= u'F')
			return C - u'A' + 10;
		return -1;
	}

	// Reads bytes of exactly two digits separated by commas, with blanks allowed around them: "0a,
	// ff" gives 0A FF, while "a" fails. Empty text is valid and gives no bytes, which a value with
	// empty data needs. After a failure Out may hold the bytes read so far.
	bool ParseHexBytes(const std::u16string& Text, std::vector<BYTE>& Out)
	{
		size_t I = 0;
		while (I < Text.size())
		{
			while (I < Text.size() && (Text[I] == u' ' || Text[I] == u'\t'))
				++I;
			if (I == Text.size())
				break;
			if (I + 1 >= Text.size() || HexDigit(Text[I]) < 0 || HexDigit(Text[I + 1]) < 0)
				return false;
			Out.push_back(BYTE(HexDigit(Text[I]) * 16 + HexDigit(Text[I + 1])));
			I += 2;
			while (I < Text.size() && (Text[I] == u' ' || Text[I] == u'\t'))
				++I;
			if (I < Text.size())
			{
				if (Text[I] != u',')
					return false;
				++I;
			}
		}
		return true;
	}

	// Parses a quoted text at Text[Pos] (Pos on the opening quote); on success Pos is past the
	// closing quote.
	bool ParseQuoted(const std::u16string& Text, size_t& Pos, std::u16string& Out)
	{
		if (Pos >= Text.size() || Text[Pos] != u'"')
			return false;
		for (++Pos; Pos < Text.size(); ++Pos)
		{
			if (Text[Pos] == u'\\' && Pos + 1 < Text.size())
			{
				Out.push_back(Text[++Pos]);
			}
			else if (Text[Pos] == u'"')
			{
				++Pos;
				return true;
			}
			else
			{
				Out.push_back(Text[Pos]);
			}
		}
		return false;
	}

	// Maps the long and short root names, in any ASCII letter case, to the long one; an unknown
	// root gives an empty string, which NormalisePath passes on.
	std::u16string CanonicalRoot(const std::u16string& Root)
	{
		static const std::pair<const char16_t*, const char16_t*> Roots[] = {
			{u"HKEY_LOCAL_MACHINE", u"HKEY_LOCAL_MACHINE"},
			{u"HKLM", u"HKEY_LOCAL_MACHINE"},
			{u"HKEY_CURRENT_USER", u"HKEY_CURRENT_USER"},
			{u"HKCU", u"HKEY_CURRENT_USER"},
			{u"HKEY_CLASSES_ROOT", u"HKEY_CLASSES_ROOT"},
			{u"HKCR", u"HKEY_CLASSES_ROOT"},
			{u"HKEY_USERS", u"HKEY_USERS"},
			{u"HKU", u"HKEY_USERS"},
		};
		for (const auto& [Name, Canonical] : Roots)
		{
			if (EqualsNoCase(Root, Name))
				return Canonical;
		}
		return std::u16string();
	}

	// Normalises "root\a\\b\" to "ROOT\a\b"; empty when the root is unknown.
	std::u16string NormalisePath(const std::u16string& Path)
	{
		std::vector<std::u16string> Parts;
		std::u16string Part;
		// The added backslash ends the last part, so it is stored like the others. Empty parts are
		// dropped: "hklm\a\\b\" becomes "HKEY_LOCAL_MACHINE\a\b".
		for (char16_t C : Path + u'\\')
		{
			if (C == u'\\' || C == u'/')
			{
				if (!Part.empty())
					Parts.push_back(Part);
				Part.clear();
			}
			else
			{
				Part.push_back(C);
			}
		}
		if (Parts.empty())
			return std::u16string();
		std::u16string Out = CanonicalRoot(Parts[0]);
		if (Out.empty())
			return Out;
		for (size_t I = 1; I < Parts.size(); ++I)
			Out += u'\\' + Parts[I];
		return Out;
	}

	// Works in two passes: physical lines are first joined into logical ones, then each of these
	// is read as the header, a key or a value of the latest key. The first malformed line ends the
	// parse with ERROR_BADDB. Out may then be partly filled, and the callers drop it, so a damaged
	// file is not written back.
	LSTATUS Parse(const std::string& File, const std::u16string& Text, FRegistry& Out)
	{
		// Join continued lines first; the line numbers of complaints are those of the first line.
		std::vector<std::pair<size_t, std::u16string>> Lines;
		size_t LineNumber = 0;
		std::u16string Current;
		size_t CurrentStart = 0;
		size_t Start = 0;
		// Equality is allowed so that text ending in a line break yields one last empty line;
		// Start then moves past the end and the loop stops.
		while (Start <= Text.size())
		{
			size_t End = Text.find(u'\n', Start);
			if (End == std::u16string::npos)
				End = Text.size();
			std::u16string Line = Text.substr(Start, End - Start);
			++LineNumber;
			if (!Line.empty() && Line.back() == u'\r')
				Line.pop_back();
			if (Current.empty())
				CurrentStart = LineNumber;
			else
				Line.erase(0, std::min(Line.size(), Line.find_first_not_of(u" \t")));
			// A line ending in a backslash goes on in the next one (long hex values).
			if (!Line.empty() && Line.back() == u'\\')
			{
				Current += Line.substr(0, Line.size() - 1);
			}
			else
			{
				Current += Line;
				Lines.emplace_back(CurrentStart, Current);
				Current.clear();
			}
			Start = End + 1;
		}

		// Points into Out.Keys, whose elements may move when a key is added. Keys are added only
		// where this pointer is set again straight afterwards, so it stays valid for the value
		// lines that follow.
		FRegKey* Key = nullptr;
		bool bSawHeader = false;
		for (auto& [Number, Line] : Lines)
		{
			const size_t First = Line.find_first_not_of(u" \t");
			if (First == std::u16string::npos || Line[First] == u';')
				continue;
			Line.erase(0, First);
			while (!Line.empty() && (Line.back() == u' ' || Line.back() == u'\t'))
				Line.pop_back();
			if (!bSawHeader)
			{
				// The header is checked only on a line with content, so a file of blanks and
				// comments alone passes as an empty registry.
				if (ToUtf8(Line) != RegistryHeader && ToUtf8(Line) != "REGEDIT4")
				{
					Complain(File, Number, "missing the header \"Windows Registry Editor Version 5.00\"");
					return ERROR_BADDB;
				}
				bSawHeader = true;
				continue;
			}
			if (Line[0] == u'[')
			{
				// The deletion form "[-key]" is refused along with unclosed and empty brackets,
				// because this file describes a state and not a list of changes.
				if (Line.back() != u']' || Line.size() < 3 || Line[1] == u'-')
				{
					Complain(File, Number, "malformed key line");
					return ERROR_BADDB;
				}
				const std::u16string Path = NormalisePath(Line.substr(1, Line.size() - 2));
				if (Path.empty())
				{
					Complain(File, Number, "unknown root key");
					return ERROR_BADDB;
				}
				// A key that appears in several sections, even in different letter case, is one
				// key: the later values are added to the first section.
				auto Found = std::find_if(Out.Keys.begin(), Out.Keys.end(),
										  [&](const FRegKey& K) { return EqualsNoCase(K.Path, Path); });
				if (Found == Out.Keys.end())
				{
					Out.Keys.push_back(FRegKey{Path, {}});
					Key = &Out.Keys.back();
				}
				else
				{
					Key = &*Found;
				}
				continue;
			}
			if (!Key)
			{
				Complain(File, Number, "value outside of any key");
				return ERROR_BADDB;
			}
			FRegValue Value;
			size_t Pos = 0;
			// "@" leaves the name empty, which is how the default value is looked up.
			if (Line[0] == u'@')
			{
				Pos = 1;
			}
			else if (!ParseQuoted(Line, Pos, Value.Name))
			{
				Complain(File, Number, "malformed value name");
				return ERROR_BADDB;
			}
			if (Pos >= Line.size() || Line[Pos] != u'=')
			{
				Complain(File, Number, "expected '=' after the value name");
				return ERROR_BADDB;
			}
			++Pos;
			const std::u16string Rest = Line.substr(Pos);
			if (!Rest.empty() && Rest[0] == u'"')
			{
				std::u16string Text;
				size_t QuotePos = 0;
				// Nothing may follow the closing quote; trailing blanks were already removed from
				// the line.
				if (!ParseQuoted(Rest, QuotePos, Text) || QuotePos != Rest.size())
				{
					Complain(File, Number, "malformed string value");
					return ERROR_BADDB;
				}
				Value.Type = REG_SZ;
				// The file does not show the terminating null, so it is added here: "ab" is stored
				// as 61 00 62 00 00 00.
				for (char16_t C : Text + u'\0')
				{
					Value.Data.push_back(BYTE(C & 0xFF));
					Value.Data.push_back(BYTE(C >> 8));
				}
			}
			else if (Rest.compare(0, 6, u"dword:") == 0)
			{
				const std::u16string Digits = Rest.substr(6);
				// At most eight digits, so the 32-bit sum below cannot overflow. The prefix
				// "dword:" must be in lower case, but the digits may be in either.
				if (Digits.empty() || Digits.size() > 8 ||
					!std::all_of(Digits.begin(), Digits.end(), [](char16_t C) { return HexDigit(C) >= 0; }))
				{
					Complain(File, Number, "malformed dword value");
					return ERROR_BADDB;
				}
				DWORD V = 0;
				for (char16_t C : Digits)
					V = V * 16 + DWORD(HexDigit(C));
				Value.Type = REG_DWORD;
				// Stored lowest byte first: "dword:1f" gives 1F 00 00 00.
				for (int Shift = 0; Shift < 32; Shift += 8)
					Value.Data.push_back(BYTE(V >> Shift));
			}
			else if (Rest.compare(0, 4, u"hex:") == 0 || Rest.compare(0, 4, u"hex(") == 0)
			{
				size_t DataStart = 4;
				Value.Type = REG_BINARY;
				if (Rest[3] == u'(')
				{
					const size_t Close = Rest.find(u"):");
					// The type's digits start at index 4, so a bracket closing at 4 means there
					// are none, and one closing by 12 allows eight, which fit a DWORD. For
					// "hex(2):" Close is 5, the type is 2 and the data starts at 7.
					if (Close == std::u16string::npos || Close == 4 || Close > 12)
					{
						Complain(File, Number, "malformed hex(type) value");
						return ERROR_BADDB;
					}
					DWORD T = 0;
					for (size_t I = 4; I < Close; ++I)
					{
						if (HexDigit(Rest[I]) < 0)
						{
							Complain(File, Number, "malformed hex(type) value");
							return ERROR_BADDB;
						}
						T = T * 16 + DWORD(HexDigit(Rest[I]));
					}
					Value.Type = T;
					DataStart = Close + 2;
				}
				if (!ParseHexBytes(Rest.substr(DataStart), Value.Data))
				{
					Complain(File, Number, "malformed hex bytes");
					return ERROR_BADDB;
				}
			}
			else
			{
				Complain(File, Number, "unknown kind of value");
				return ERROR_BADDB;
			}
			auto Existing = std::find_if(Key->Values.begin(), Key->Values.end(),
										 [&](const FRegValue& V) { return EqualsNoCase(V.Name, Value.Name); });
			// A repeated name replaces the earlier value in place, so the last one in the file
			// wins.
			if (Existing != Key->Values.end())
				*Existing = std::move(Value);
			else
				Key->Values.push_back(std::move(Value));
		}
		return ERROR_SUCCESS;
	}

	LSTATUS Load(FRegistry& Out)
	{
		const std::string File = RegistryFilePath();
		std::u16string Text;
		if (const LSTATUS Status = ReadText(File, Text); Status != ERROR_SUCCESS)
			return Status;
		// An absent or empty file needs no header; it leaves Out without keys.
		if (Text.empty())
			return ERROR_SUCCESS;
		return Parse(File, Text, Out);
	}

	std::string Quote(const std::u16string& Text)
	{
		std::string Out = "\"";
		// Escaping byte by byte is sound in UTF-8, because bytes of longer sequences are all 0x80
		// or above and cannot look like a quote or a backslash.
		for (char C : ToUtf8(Text))
		{
			if (C == '"' || C == '\\')
				Out.push_back('\\');
			Out.push_back(C);
		}
		return Out + "\"";
	}

	// A REG_SZ whose data is text with exactly one terminating null is written in the quoted form;
	// everything else as hex bytes, so that data is kept exactly as stored.
	std::string FormatValue(const FRegValue& Value)
	{
		std::string Line = Value.Name.empty() ? "@=" : Quote(Value.Name) + "=";
		if (Value.Type == REG_SZ && Value.Data.size() >= 2 && Value.Data.size() % 2 == 0)
		{
			std::u16string Text;
			for (size_t I = 0; I < Value.Data.size(); I += 2)
				Text.push_back(char16_t(Value.Data[I] | (Value.Data[I + 1] << 8)));
			// The quoted form must read back to the same bytes: the only null is the last unit, no
			// line break would split the line, and no lone surrogate would be replaced. An empty
			// string, stored as 00 00, passes and is written as "".
			const bool bPlain = Text.back() == u'\0' && Text.find(u'\0') == Text.size() - 1 &&
								Text.find_first_of(u"\r\n") == std::u16string::npos && FromUtf8(ToUtf8(Text)) == Text;
			if (bPlain)
			{
				Text.pop_back();
				return Line + Quote(Text);
			}
		}
		// A dword whose data is not four bytes long falls through to the hex form, which keeps its
		// type and its actual length.
		if (Value.Type == REG_DWORD && Value.Data.size() == 4)
		{
			char Digits[16];
			std::snprintf(
				Digits, sizeof(Digits), "dword:%08x",
				unsigned(Value.Data[0] | (Value.Data[1] << 8) | (Value.Data[2] << 16) | (Value.Data[3] << 24)));
			return Line + Digits;
		}
		if (Value.Type == REG_BINARY)
		{
			Line += "hex:";
		}
		else
		{
			char Kind[24];
			std::snprintf(Kind, sizeof(Kind), "hex(%x):", unsigned(Value.Type));
			Line += Kind;
		}
		for (size_t I = 0; I < Value.Data.size(); ++I)
		{
			char Byte[4];
			std::snprintf(Byte, sizeof(Byte), "%02x", Value.Data[I]);
			if (I > 0)
				Line += ",";
			// Breaks the line before every 24th byte after the first. The comma is already
			// written, and the backslash at the line's end is what makes Parse join the next line.
			if (I > 0 && I % 24 == 0)
				Line += "\\\n  ";
			Line += Byte;
		}
		return Line;
	}

	// Rewrites the whole file as UTF-8 from the parsed state, so comments and a UTF-16 encoding do
	// not survive the first change. Callers hold FWriteLock from before their Load, or a change
	// made in between would be overwritten.
	LSTATUS Save(const FRegistry& Registry)
	{
		const std::string File = RegistryFilePath();
		std::string Text = std::string(RegistryHeader) + "\n";
		for (const FRegKey& Key : Registry.Keys)
		{
			Text += "\n[" + ToUtf8(Key.Path) + "]\n";
			for (const FRegValue& Value : Key.Values)
				Text += FormatValue(Value) + "\n";
		}
		// The text goes to a file beside the real one and is then renamed over it. Readers take no
		// lock, and this way they see either the old contents or the new, not a half-written file.
		const std::string Temp = File + ".tmp." + std::to_string(getpid());
		FILE* Stream = std::fopen(Temp.c_str(), "wb");
		if (!Stream)
			return ERROR_CANTWRITE;
		const bool bWritten = std::fwrite(Text.data(), 1, Text.size(), Stream) == Text.size();
		// Closing comes first so that it happens whether or not the write succeeded, and because
		// buffered data may fail only then. The real file is replaced only when both went well.
		if (std::fclose(Stream) != 0 || !bWritten || std::rename(Temp.c_str(), File.c_str()) != 0)
		{
			std::remove(Temp.c_str());
			return ERROR_CANTWRITE;
		}
		return ERROR_SUCCESS;
	}

	// Serialises read-modify-write cycles of all processes on one registry file.
	class FWriteLock
	{
	public:
		FWriteLock()
		{
			const std::string File = RegistryFilePath();
			const size_t Slash = File.find_last_of('/');
			if (Slash != std::string::npos && Slash > 0)
			{
				std::string Dir = File.substr(0, Slash);
				// Creates each folder on the way: for "/a/b" first "/a", then "/a/b". Results are
				// ignored, since existing folders fail too; a folder that is really absent makes
				// the open below fail.
				for (size_t I = 1; I <= Dir.size(); ++I)
				{
					if (I == Dir.size() || Dir[I] == '/')
						mkdir(Dir.substr(0, I).c_str(), 0755);
				}
			}
			// The lock is on a file of its own because Save replaces the registry file, and a lock
			// on that would stay with the replaced one. Each instance opens its own descriptor, so
			// threads of one process exclude each other as well. A program started meanwhile does
			// not inherit the descriptor and so cannot prolong the lock.
			Descriptor = open((File + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
			if (Descriptor >= 0)
				flock(Descriptor, LOCK_EX);
		}
		~FWriteLock()
		{
			if (Descriptor >= 0)
			{
				flock(Descriptor, LOCK_UN);
				close(Descriptor);
			}
		}
		bool IsHeld() const { return Descriptor >= 0; }

	private:
		int Descriptor = -1;
	};

	bool IsPredefined(HKEY Key)
	{
		return Key == HKEY_CLASSES_ROOT || Key == HKEY_CURRENT_USER || Key == HKEY_LOCAL_MACHINE || Key == HKEY_USERS;
	}

	// The full path of an open key, or false for a handle that is neither predefined nor live.
	bool PathOfHandle(HKEY Key, std::u16string& OutPath)
	{
		if (Key == HKEY_CLASSES_ROOT)
			OutPath = u"HKEY_CLASSES_ROOT";
		else if (Key == HKEY_CURRENT_USER)
			OutPath = u"HKEY_CURRENT_USER";
		else if (Key == HKEY_LOCAL_MACHINE)
			OutPath = u"HKEY_LOCAL_MACHINE";
		else if (Key == HKEY_USERS)
			OutPath = u"HKEY_USERS";
		else
		{
			std::lock_guard<std::mutex> Lock(HandleMutex);
			FKeyHandle* Handle = reinterpret_cast<FKeyHandle*>(Key);
			if (LiveHandles.count(Handle) == 0)
				return false;
			// Copied while the mutex is held, so a RegCloseKey on another thread cannot free the
			// handle during the copy.
			OutPath = Handle->Path;
		}
		return true;
	}

	// Also true for a key that has no section but has keys below it: with only "HKEY_USERS\a\b"
	// listed, "HKEY_USERS\a" exists. FindKey returns null for such a key, so code that needs its
	// values must handle both answers.
	bool KeyExists(const FRegistry& Registry, const std::u16string& Path)
	{
		if (Path.find(u'\\') == std::u16string::npos)
			return true; // a root
		return std::any_of(Registry.Keys.begin(), Registry.Keys.end(),
						   [&](const FRegKey& K)
						   { return EqualsNoCase(K.Path, Path) || StartsWithKeyNoCase(K.Path, Path); });
	}

	// The pointer is into Registry.Keys and holds only until keys are added or removed.
	FRegKey* FindKey(FRegistry& Registry, const std::u16string& Path)
	{
		auto Found = std::find_if(Registry.Keys.begin(), Registry.Keys.end(),
								  [&](const FRegKey& K) { return EqualsNoCase(K.Path, Path); });
		return Found == Registry.Keys.end() ? nullptr : &*Found;
	}

	// The caller owns the handle and releases it with RegCloseKey.
	HKEY NewHandle(const std::u16string& Path)
	{
		FKeyHandle* Handle = new FKeyHandle{Path};
		std::lock_guard<std::mutex> Lock(HandleMutex);
		LiveHandles.insert(Handle);
		return reinterpret_cast<HKEY>(Handle);
	}

	LSTATUS ResolveSubKey(HKEY Key, LPCWSTR SubKey, std::u16string& OutPath)
	{
		std::u16string Base;
		if (!PathOfHandle(Key, Base))
			return ERROR_INVALID_HANDLE;
		const std::u16string Sub = FromWide(SubKey);
		// The base already starts with a canonical root, so normalising only tidies the subkey
		// part: doubled, leading or trailing separators in it do no harm.
		OutPath = NormalisePath(Sub.empty() ? Base : Base + u'\\' + Sub);
		return OutPath.empty() ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
	}

	LSTATUS OpenKey(HKEY Key, LPCWSTR SubKey, PHKEY Result)
	{
		if (!Result)
			return ERROR_INVALID_PARAMETER;
		*Result = nullptr;
		// A root without a subkey is handed back as it is, without reading the file. An ordinary
		// handle without a subkey goes on below and yields a second, independent handle, to be
		// closed separately.
		if (IsPredefined(Key) && (!SubKey || !*SubKey))
		{
			*Result = Key;
			return ERROR_SUCCESS;
		}
		std::u16string Path;
		if (const LSTATUS Status = ResolveSubKey(Key, SubKey, Path); Status != ERROR_SUCCESS)
			return Status;
		FRegistry Registry;
		if (const LSTATUS Status = Load(Registry); Status != ERROR_SUCCESS)
			return Status;
		if (!KeyExists(Registry, Path))
			return ERROR_FILE_NOT_FOUND;
		*Result = NewHandle(Path);
		return ERROR_SUCCESS;
	}
} // namespace

// The entry points share one pattern: the handle and subkey become a full path, the file is loaded
// into a local FRegistry, and the answer is taken from that. Those that change something take
// FWriteLock before loading and keep it until Save is done, so load, change and save form one step
// for all processes. Failures come back as the returned status.
extern "C"
{
	LSTATUS WINAPI RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult)
	{
		// Without a subkey this old form gives back the very handle it was given, open or predefined.
		std::u16string Path;
		// As both callers then hold the same handle, closing it once closes it for both; OpenKey
		// would have made a new one for an ordinary handle.
		if (phkResult && (!lpSubKey || !*lpSubKey) && PathOfHandle(hKey, Path))
		{
			*phkResult = hKey;
			return ERROR_SUCCESS;
		}
		return OpenKey(hKey, lpSubKey, phkResult);
	}

	// The options and the access mask are ignored, so a key opened for reading can also be written
	// through.
	LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
	{
		return OpenKey(hKey, lpSubKey, phkResult);
	}

	LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR, DWORD, REGSAM,
								   LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition)
	{
		if (!phkResult || Reserved != 0)
			return ERROR_INVALID_PARAMETER;
		*phkResult = nullptr;
		std::u16string Path;
		if (const LSTATUS Status = ResolveSubKey(hKey, lpSubKey, Path); Status != ERROR_SUCCESS)
			return Status;
		FWriteLock Lock;
		if (!Lock.IsHeld())
			return ERROR_CANTWRITE;
		FRegistry Registry;
		if (const LSTATUS Status = Load(Registry); Status != ERROR_SUCCESS)
			return Status;
		const bool bExists = FindKey(Registry, Path) != nullptr;
		// Only the key itself is added; its parents need no sections, since KeyExists infers them.
		// A root is not stored either. The handle is made only after a successful Save, so a
		// failure leaves the caller's result null.
		if (!bExists && Path.find(u'\\') != std::u16string::npos)
		{
			Registry.Keys.push_back(FRegKey{Path, {}});
			if (const LSTATUS Status = Save(Registry); Status != ERROR_SUCCESS)
				return Status;
		}
		if (lpdwDisposition)
			*lpdwDisposition = bExists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
		*phkResult = NewHandle(Path);
		return ERROR_SUCCESS;
	}

	LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
									LPDWORD lpcbData)
	{
		if (lpReserved || (lpData && !lpcbData))
			return ERROR_INVALID_PARAMETER;
		std::u16string Path;
		if (!PathOfHandle(hKey, Path))
			return ERROR_INVALID_HANDLE;
		FRegistry Registry;
		if (const LSTATUS Status = Load(Registry); Status != ERROR_SUCCESS)
			return Status;
		const FRegKey* Key = FindKey(Registry, Path);
		if (!Key)
			return ERROR_FILE_NOT_FOUND;
		const std::u16string Name = FromWide(lpValueName);
		// A null name and an empty one both ask for the default value.
		auto Found = std::find_if(Key->Values.begin(), Key->Values.end(),
								  [&](const FRegValue& V) { return EqualsNoCase(V.Name, Name); });
		if (Found == Key->Values.end())
			return ERROR_FILE_NOT_FOUND;
		if (lpType)
			*lpType = Found->Type;
		const DWORD Size = DWORD(Found->Data.size());
		// With neither a buffer nor a size the call only tells whether the value exists and, if
		// asked, its type. With a size but no buffer it goes on to report the number of bytes
		// needed.
		if (!lpcbData)
			return ERROR_SUCCESS;
		// Nothing is copied in part: the caller gets the needed size and can call again with a
		// larger buffer.
		if (lpData && *lpcbData < Size)
		{
			*lpcbData = Size;
			return ERROR_MORE_DATA;
		}
		if (lpData && Size > 0)
		{
			std::memcpy(lpData, Found->Data.data(), Size);
			// As Windows does: string data stored without its null gets one after it when the
			// buffer has room. The size still reports the stored data alone.
			const bool bString = Found->Type == REG_SZ || Found->Type == REG_EXPAND_SZ || Found->Type == REG_MULTI_SZ;
			// With the stored bytes 61 00 and a buffer of 4, the caller finds 61 00 00 00 and a
			// size of 2; with a buffer of 2 or 3 nothing is added.
			if (bString && Size >= 2 && Size + 2 <= *lpcbData && (lpData[Size - 2] != 0 || lpData[Size - 1] != 0))
			{
				lpData[Size] = 0;
				lpData[Size + 1] = 0;
			}
		}
		*lpcbData = Size;
		return ERROR_SUCCESS;
	}

	LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
								  DWORD cbData)
	{
		if (Reserved != 0 || (!lpData && cbData > 0))
			return ERROR_INVALID_PARAMETER;
		std::u16string Path;
		if (!PathOfHandle(hKey, Path))
			return ERROR_INVALID_HANDLE;
		if (Path.find(u'\\') == std::u16string::npos)
			return ERROR_ACCESS_DENIED; // values directly under a root are not kept
		FWriteLock Lock;
		if (!Lock.IsHeld())
			return ERROR_CANTWRITE;
		FRegistry Registry;
		if (const LSTATUS Status = Load(Registry); Status != ERROR_SUCCESS)
			return Status;
		FRegKey* Key = FindKey(Registry, Path);
		if (!Key)
		{
			if (!KeyExists(Registry, Path))
				return ERROR_FILE_NOT_FOUND; // deleted since it was opened
			// The key exists only through its subkeys, so it needs a section of its own before it
			// can hold a value.
			Registry.Keys.push_back(FRegKey{Path, {}});
			Key = &Registry.Keys.back();
		}
		FRegValue Value{FromWide(lpValueName), dwType, std::vector<BYTE>(lpData, lpData + cbData)};
		// An existing value is replaced whole, its type and the spelling of its name included; a
		// new one goes to the end of the key.
		auto Found = std::find_if(Key->Values.begin(), Key->Values.end(),
								  [&](const FRegValue& V) { return EqualsNoCase(V.Name, Value.Name); });
		if (Found != Key->Values.end())
			*Found = std::move(Value);
		else
			Key->Values.push_back(std::move(Value));
		return Save(Registry);
	}

	LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
	{
		std::u16string Path;
		if (!PathOfHandle(hKey, Path))
			return ERROR_INVALID_HANDLE;
		FWriteLock Lock;
		FRegistry Registry;
		if (const LSTATUS Status = Load(Registry); Status != ERROR_SUCCESS)
			return Status;
		FRegKey* Key = FindKey(Registry, Path);
		if (!Key)
			return ERROR_FILE_NOT_FOUND;
		const std::u16string Name = FromWide(lpValueName);
		auto Found = std::find_if(Key->Values.begin(), Key->Values.end(),
								  [&](const FRegValue& V) { return EqualsNoCase(V.Name, Name); });
		if (Found == Key->Values.end())
			return ERROR_FILE_NOT_FOUND;
		// The key stays, even when this was its last value.
		Key->Values.erase(Found);
		return Save(Registry);
	}

	LSTATUS WINAPI RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey)
	{
		std::u16string Path;
		if (const LSTATUS Status = ResolveSubKey(hKey, lpSubKey, Path); Status != ERROR_SUCCESS)
			return Status;
		FWriteLock Lock;
		FRegistry Registry;
		if (const LSTATUS Status = Load(Registry); Status != ERROR_SUCCESS)
			return Status;
		if (!KeyExists(Registry, Path))
			return ERROR_FILE_NOT_FOUND;
		// With a subkey the key itself goes too; without one only its values and subkeys do.
		const bool bKeepKey = !lpSubKey || !*lpSubKey;
		// Takes out the key and all below it in one go; the list is flat, so leaving a subkey
		// would keep its parent in existence.
		Registry.Keys.erase(std::remove_if(Registry.Keys.begin(), Registry.Keys.end(),
										   [&](const FRegKey& K)
										   { return StartsWithKeyNoCase(K.Path, Path) || EqualsNoCase(K.Path, Path); }),
							Registry.Keys.end());
		// The key's own section was removed above together with its values, so it is put back
		// empty, now at the end of the list. A root needs no section to exist.
		if (bKeepKey && Path.find(u'\\') != std::u16string::npos)
			Registry.Keys.push_back(FRegKey{Path, {}});
		return Save(Registry);
	}

	LSTATUS WINAPI RegCloseKey(HKEY hKey)
	{
		// The predefined roots were not allocated by NewHandle, so they are not freed and stay
		// usable.
		if (IsPredefined(hKey))
			return ERROR_SUCCESS;
		FKeyHandle* Handle = reinterpret_cast<FKeyHandle*>(hKey);
		{
			std::lock_guard<std::mutex> Lock(HandleMutex);
			// Removal from the set decides who may free the handle: if two threads close the same
			// one, the second finds nothing and gets an error. After that no other call can look
			// it up, so it can be deleted outside the mutex.
			if (LiveHandles.erase(Handle) == 0)
				return ERROR_INVALID_HANDLE;
		}
		delete Handle;
		return ERROR_SUCCESS;
	}
}
