#include "RegistryFormat.h"

#include "KestovanText/Utf.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace WindowsStandIn
{
	const char* const RegistryHeader = "Windows Registry Editor Version 5.00";

	namespace
	{
		using Kestovan::Text::Utf16ToUtf8;
		using Kestovan::Text::Utf8ToUtf16;

		void Complain(const std::string& File, size_t Line, const char* What)
		{
			std::fprintf(stderr, "registry stand-in: %s:%zu: %s\n", File.c_str(), Line, What);
		}

		int HexDigit(char16_t C)
		{
			if (C >= u'0' && C <= u'9')
			{
				return C - u'0';
			}
			if (C >= u'a' && C <= u'f')
			{
				return C - u'a' + 10;
			}
			if (C >= u'A' && C <= u'F')
			{
				return C - u'A' + 10;
			}
			return -1;
		}

		bool IsBlank(char16_t C)
		{
			return C == u' ' || C == u'\t';
		}

		bool ParseHexBytes(const std::u16string& Text, std::vector<BYTE>& Out)
		{
			size_t I = 0;
			while (I < Text.size())
			{
				while (I < Text.size() && IsBlank(Text[I]))
				{
					++I;
				}
				if (I == Text.size())
				{
					break;
				}
				if (I + 1 >= Text.size() || HexDigit(Text[I]) < 0 || HexDigit(Text[I + 1]) < 0)
				{
					return false;
				}
				Out.push_back(BYTE(HexDigit(Text[I]) * 16 + HexDigit(Text[I + 1])));
				I += 2;
				while (I < Text.size() && IsBlank(Text[I]))
				{
					++I;
				}
				if (I < Text.size())
				{
					if (Text[I] != u',')
					{
						return false;
					}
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
			{
				return false;
			}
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

		// Joins continued lines (a line ending in a backslash goes on in the next one, as long hex
		// values do); each joined line keeps the number of its first line, for complaints.
		std::vector<std::pair<size_t, std::u16string>> JoinLines(const std::u16string& Text)
		{
			std::vector<std::pair<size_t, std::u16string>> Lines;
			size_t LineNumber = 0;
			std::u16string Current;
			size_t CurrentStart = 0;
			size_t Start = 0;
			while (Start <= Text.size())
			{
				size_t End = Text.find(u'\n', Start);
				if (End == std::u16string::npos)
				{
					End = Text.size();
				}
				std::u16string Line = Text.substr(Start, End - Start);
				++LineNumber;
				if (!Line.empty() && Line.back() == u'\r')
				{
					Line.pop_back();
				}
				if (Current.empty())
				{
					CurrentStart = LineNumber;
				}
				else
				{
					Line.erase(0, std::min(Line.size(), Line.find_first_not_of(u" \t")));
				}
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
			return Lines;
		}

		// The data of a value line after its '=': a quoted string, dword: or hex[(type)]:.
		const char* ParseData(const std::u16string& Rest, FRegValue& Value)
		{
			if (!Rest.empty() && Rest[0] == u'"')
			{
				std::u16string Text;
				size_t QuotePos = 0;
				if (!ParseQuoted(Rest, QuotePos, Text) || QuotePos != Rest.size())
				{
					return "malformed string value";
				}
				Value.Type = REG_SZ;
				for (char16_t C : Text + u'\0')
				{
					Value.Data.push_back(BYTE(C & 0xFF));
					Value.Data.push_back(BYTE(C >> 8));
				}
				return nullptr;
			}
			if (Rest.compare(0, 6, u"dword:") == 0)
			{
				const std::u16string Digits = Rest.substr(6);
				if (Digits.empty() || Digits.size() > 8 ||
					!std::all_of(Digits.begin(), Digits.end(), [](char16_t C) { return HexDigit(C) >= 0; }))
				{
					return "malformed dword value";
				}
				DWORD V = 0;
				for (char16_t C : Digits)
				{
					V = V * 16 + DWORD(HexDigit(C));
				}
				Value.Type = REG_DWORD;
				for (int Shift = 0; Shift < 32; Shift += 8)
				{
					Value.Data.push_back(BYTE(V >> Shift));
				}
				return nullptr;
			}
			if (Rest.compare(0, 4, u"hex:") == 0 || Rest.compare(0, 4, u"hex(") == 0)
			{
				size_t DataStart = 4;
				Value.Type = REG_BINARY;
				if (Rest[3] == u'(')
				{
					const size_t Close = Rest.find(u"):");
					if (Close == std::u16string::npos || Close == 4 || Close > 12)
					{
						return "malformed hex(type) value";
					}
					DWORD T = 0;
					for (size_t I = 4; I < Close; ++I)
					{
						if (HexDigit(Rest[I]) < 0)
						{
							return "malformed hex(type) value";
						}
						T = T * 16 + DWORD(HexDigit(Rest[I]));
					}
					Value.Type = T;
					DataStart = Close + 2;
				}
				if (!ParseHexBytes(Rest.substr(DataStart), Value.Data))
				{
					return "malformed hex bytes";
				}
				return nullptr;
			}
			return "unknown kind of value";
		}

		std::string Quote(const std::u16string& Text)
		{
			std::string Out = "\"";
			for (char C : Utf16ToUtf8(Text))
			{
				if (C == '"' || C == '\\')
				{
					Out.push_back('\\');
				}
				Out.push_back(C);
			}
			return Out + "\"";
		}

		// A REG_SZ whose data is text with exactly one terminating null is written in the quoted
		// form; everything else as hex bytes, so that data is kept exactly as stored.
		std::string FormatValue(const FRegValue& Value)
		{
			std::string Line = Value.Name.empty() ? "@=" : Quote(Value.Name) + "=";
			if (Value.Type == REG_SZ && Value.Data.size() >= 2 && Value.Data.size() % 2 == 0)
			{
				std::u16string Text;
				for (size_t I = 0; I < Value.Data.size(); I += 2)
				{
					Text.push_back(char16_t(Value.Data[I] | (Value.Data[I + 1] << 8)));
				}
				const bool bPlain = Text.back() == u'\0' && Text.find(u'\0') == Text.size() - 1 &&
									Text.find_first_of(u"\r\n") == std::u16string::npos &&
									Kestovan::Text::IsValidUtf16(Text.data(), Text.size());
				if (bPlain)
				{
					Text.pop_back();
					return Line + Quote(Text);
				}
			}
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
				{
					Line += ",";
				}
				if (I > 0 && I % 24 == 0)
				{
					Line += "\\\n  ";
				}
				Line += Byte;
			}
			return Line;
		}
	} // namespace

	std::u16string DecodeRegistryText(const std::string& Bytes)
	{
		if (Bytes.size() >= 2 && (unsigned char)Bytes[0] == 0xFF && (unsigned char)Bytes[1] == 0xFE)
		{
			std::u16string Units;
			for (size_t I = 2; I + 1 < Bytes.size(); I += 2)
			{
				Units.push_back(char16_t((unsigned char)Bytes[I] | ((unsigned char)Bytes[I + 1] << 8)));
			}
			// The same rule as for UTF-8: an unpaired surrogate reads as U+FFFD.
			std::u16string Text;
			for (size_t I = 0; I < Units.size();)
			{
				const Kestovan::Text::FDecoded Decoded =
					Kestovan::Text::DecodeUtf16(Units.data() + I, Units.size() - I);
				Kestovan::Text::AppendUtf16(Text, Decoded.bValid ? Decoded.Code : Kestovan::Text::ReplacementCharacter);
				I += Decoded.Length;
			}
			return Text;
		}
		const size_t Skip = Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
		return Utf8ToUtf16(std::string_view(Bytes).substr(Skip));
	}

	LSTATUS ParseRegistry(const std::string& File, const std::u16string& Text, FRegistry& Out)
	{
		FRegKey* Key = nullptr;
		bool bSawHeader = false;
		for (auto& [Number, Line] : JoinLines(Text))
		{
			const size_t First = Line.find_first_not_of(u" \t");
			if (First == std::u16string::npos || Line[First] == u';')
			{
				continue;
			}
			Line.erase(0, First);
			while (!Line.empty() && IsBlank(Line.back()))
			{
				Line.pop_back();
			}
			if (!bSawHeader)
			{
				if (Utf16ToUtf8(Line) != RegistryHeader && Utf16ToUtf8(Line) != "REGEDIT4")
				{
					Complain(File, Number, "missing the header \"Windows Registry Editor Version 5.00\"");
					return ERROR_BADDB;
				}
				bSawHeader = true;
				continue;
			}
			if (Line[0] == u'[')
			{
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
				Key = FindKey(Out, Path);
				if (!Key)
				{
					Out.Keys.push_back(FRegKey{Path, {}});
					Key = &Out.Keys.back();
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
			if (const char* Problem = ParseData(Line.substr(Pos + 1), Value))
			{
				Complain(File, Number, Problem);
				return ERROR_BADDB;
			}
			SetValue(*Key, std::move(Value));
		}
		return ERROR_SUCCESS;
	}

	std::string FormatRegistry(const FRegistry& Registry)
	{
		std::string Text = std::string(RegistryHeader) + "\n";
		for (const FRegKey& Key : Registry.Keys)
		{
			Text += "\n[" + Utf16ToUtf8(Key.Path) + "]\n";
			for (const FRegValue& Value : Key.Values)
			{
				Text += FormatValue(Value) + "\n";
			}
		}
		return Text;
	}
} // namespace WindowsStandIn
