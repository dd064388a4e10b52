// What the engine asks of the operating system beyond SDL: files read and written by descriptor,
// the executable's own path, the command line in UTF-8, modules loaded at run time, the heap's
// tuning and code page 932. One implementation per system, chosen by the build: linux/Os.cpp
// (POSIX, glibc, iconv) and windows/Os.cpp (Win32 wide-character calls, the system's code page
// conversion). Paths and texts are UTF-8 everywhere else in the engine.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::os {

// ---- files ------------------------------------------------------------------------------------
// Opens a regular file for reading and gives its size; -1 for anything else (missing, a folder,
// a device, no permission).
int OpenForReading(const std::filesystem::path& path, int64_t& size);
enum class WriteMode { Truncate, Keep, Append };  // Append: every write goes to the end
// Opens (making it if missing) a file for writing; -1 on failure.
int OpenForWriting(const std::filesystem::path& path, WriteMode mode);
void Close(int fd);
// Reads at `pos` without moving the descriptor's position (threads may share it) until `count`
// bytes arrived, the file ended or an error occurred; returns the bytes read.
int64_t ReadAt(int fd, void* buffer, int64_t pos, int64_t count);
// Writes everything at the current position, or until an error; returns the bytes written.
int64_t WriteAll(int fd, const void* data, int64_t count);
// -1 on error.
int64_t SizeOf(int fd);
// SEEK_SET / SEEK_CUR / SEEK_END; the new position or -1.
int64_t Seek(int fd, int64_t offset, int whence);

// ---- the process -------------------------------------------------------------------------------
// The running executable's full path (UTF-8), empty when the system does not tell.
std::string ExecutableFile();
// The program's arguments in UTF-8 (on Windows from the wide command line, whatever the code page).
std::vector<std::string> Arguments(int argc, char** argv);
// Sets an environment variable unless `overwrite` is false and it is set already.
void SetEnvironment(const char* name, const char* value, bool overwrite);
// The local calendar time of `t` (thread-safe).
std::tm LocalTime(std::time_t t);
// Tunes the C heap for the engine's pattern of large short-lived blocks.
void TuneAllocator();

// ---- modules -----------------------------------------------------------------------------------
// The file name of a module called `stem` on this system ("libSTEM.so", "STEM.dll").
std::string ModuleFileName(std::string_view stem);
// Loads a module; nullptr with the system's reason in `error` when it cannot.
void* LoadModule(const std::filesystem::path& path, std::string& error);
void* ModuleSymbol(void* module, const char* name);

// ---- code page 932 ---------------------------------------------------------------------------
// Decodes one block of code page 932 into UTF-16 (see AnsiDecoder); `state` belongs to the
// caller's decoder (made by OpenCp932Decoder, freed by CloseCp932Decoder).
void* OpenCp932Decoder();
void CloseCp932Decoder(void* state);
std::size_t DecodeCp932(void* state, const uint8_t* bytes, std::size_t size, bool final, std::u16string& out);
// UTF-16 to code page 932; characters it has no code for become '?', one per character.
std::string EncodeCp932(std::u16string_view text);

// ---- durable files -------------------------------------------------------------------------------
// After a file was written and renamed into place: makes it survive the program (the browser
// build copies its save folder to IndexedDB; nothing to do on a disk).
void Persist();
// A file made for the player (a screenshot): handed to them where a folder of the program's is out
// of their reach (the browser downloads it); nothing to do on a disk.
void Offer(const std::filesystem::path& path);

}  // namespace varnel::os
