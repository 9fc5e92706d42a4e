#include "RegistryStorage.h"

#include "RegistryFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WindowsStandIn
{
	namespace
	{
		constexpr size_t MaxRegistryFileBytes = 16u * 1024u * 1024u;

		LSTATUS ReadBytes(const std::string& File, std::string& OutBytes)
		{
			OutBytes.clear();
			FILE* Stream = std::fopen(File.c_str(), "rb");
			if (!Stream)
			{
				return errno == ENOENT ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
			}
			char Buffer[4096];
			size_t Read = 0;
			while ((Read = std::fread(Buffer, 1, sizeof(Buffer), Stream)) > 0)
			{
				OutBytes.append(Buffer, Read);
				if (OutBytes.size() > MaxRegistryFileBytes)
				{
					std::fclose(Stream);
					std::fprintf(stderr, "registry stand-in: %s:0: file is larger than 16 MiB\n", File.c_str());
					return ERROR_BADDB;
				}
			}
			std::fclose(Stream);
			return ERROR_SUCCESS;
		}
	} // namespace

	std::string RegistryFilePath()
	{
		if (const char* File = std::getenv("STANDIN_REGISTRY_FILE"); File && *File)
		{
			return File;
		}
		const char* Home = std::getenv("HOME");
		return std::string(Home && *Home ? Home : "/tmp") + "/.kestovan-standin/registry.reg";
	}

	LSTATUS LoadRegistry(FRegistry& Out)
	{
		const std::string File = RegistryFilePath();
		std::string Bytes;
		if (const LSTATUS Status = ReadBytes(File, Bytes); Status != ERROR_SUCCESS)
		{
			return Status;
		}
		const std::u16string Text = DecodeRegistryText(Bytes);
		if (Text.empty())
		{
			return ERROR_SUCCESS;
		}
		return ParseRegistry(File, Text, Out);
	}

	LSTATUS SaveRegistry(const FRegistry& Registry)
	{
		const std::string File = RegistryFilePath();
		const std::string Text = FormatRegistry(Registry);
		const std::string Temp = File + ".tmp." + std::to_string(getpid());
		FILE* Stream = std::fopen(Temp.c_str(), "wb");
		if (!Stream)
		{
			return ERROR_CANTWRITE;
		}
		const bool bWritten = std::fwrite(Text.data(), 1, Text.size(), Stream) == Text.size();
		if (std::fclose(Stream) != 0 || !bWritten || std::rename(Temp.c_str(), File.c_str()) != 0)
		{
			std::remove(Temp.c_str());
			return ERROR_CANTWRITE;
		}
		return ERROR_SUCCESS;
	}

	FWriteLock::FWriteLock()
	{
		const std::string File = RegistryFilePath();
		const size_t Slash = File.find_last_of('/');
		if (Slash != std::string::npos && Slash > 0)
		{
			const std::string Dir = File.substr(0, Slash);
			for (size_t I = 1; I <= Dir.size(); ++I)
			{
				if (I == Dir.size() || Dir[I] == '/')
				{
					mkdir(Dir.substr(0, I).c_str(), 0755);
				}
			}
		}
		Descriptor = open((File + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
		if (Descriptor >= 0)
		{
			flock(Descriptor, LOCK_EX);
		}
	}

	FWriteLock::~FWriteLock()
	{
		if (Descriptor >= 0)
		{
			flock(Descriptor, LOCK_UN);
			close(Descriptor);
		}
	}
} // namespace WindowsStandIn
