// What the parser fuzz targets share: the check that stops a run on a broken rule, a reader that takes a
// target's option bytes off the front of an input, and the entry points libFuzzer calls.
//
// Each target is a pair of functions, Fuzz<Name>Init (once per process) and Fuzz<Name>One (one input,
// starting from the program's reset state). Compiled with SELVANE_FUZZ_MAIN, SELVANE_FUZZ_ENTRY makes
// them the libFuzzer entry points; without it the same functions replay the saved corpus under
// GoogleTest (tests/fuzz), where a broken rule throws instead of aborting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace selvane::fuzz {

// A broken rule: the replay test catches it, the fuzzer stops on it (libFuzzer saves the input).
class EFuzzCheck : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

#ifdef SELVANE_FUZZ_MAIN
[[noreturn]] inline void Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}
#else
[[noreturn]] inline void Fail(const std::string& what)
{
    throw EFuzzCheck(what);
}
#endif

}  // namespace selvane::fuzz

// Stops the run when the rule does not hold; the message is only made then, as checks run at every byte.
#define FUZZ_CHECK(holds, what)                                                                            \
    do {                                                                                                   \
        if (!(holds)) ::selvane::fuzz::Fail(what);                                                         \
    } while (false)

namespace selvane::fuzz {

// Option bytes from the front of an input; an input that runs out gives zeros, so every input is valid.
class TInput
{
public:
    TInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte()
    {
        if (pos_ >= size_) return 0;
        return data_[pos_++];
    }
    bool Bit(std::uint8_t byte, int bit) const { return (byte >> bit) & 1; }
    // The next `count` bytes (fewer at the end).
    std::string Bytes(std::size_t count)
    {
        const std::size_t n = count < size_ - pos_ ? count : size_ - pos_;
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    // The bytes up to the next `separator` (not included, and skipped), or all that is left.
    std::string Until(char separator)
    {
        std::size_t end = pos_;
        while (end < size_ && data_[end] != static_cast<std::uint8_t>(separator))
            ++end;
        std::string s(reinterpret_cast<const char*>(data_ + pos_), end - pos_);
        pos_ = end < size_ ? end + 1 : end;
        return s;
    }
    std::string Rest() { return Bytes(size_ - pos_); }
    bool Empty() const { return pos_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A scratch folder of this process, the only place a target writes files to; removed at exit. In memory
// where the system has /dev/shm: the writers sync every file they replace, which on a disk would make a
// run of the ini target crawl.
inline const std::string& TempFolder()
{
    struct TFolder
    {
        std::string Path;
        TFolder()
        {
            std::error_code ec;
            const std::filesystem::path shm = "/dev/shm";
            const std::filesystem::path parent =
                std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                    ? shm
                    : std::filesystem::temp_directory_path();
            std::string pattern = (parent / "selvane-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) Fail("no scratch folder");
            Path = pattern;
        }
        ~TFolder()
        {
            std::error_code ec;
            std::filesystem::remove_all(Path, ec);
        }
    };
    static const TFolder folder;
    return folder.Path;
}

// Empties a folder below the scratch folder (made when missing) and gives its path.
inline std::string FreshFolder(const std::string& name)
{
    const std::filesystem::path path = std::filesystem::path(TempFolder()) / name;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path);
    return path.string();
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good(), "cannot write " + path);
}

}  // namespace selvane::fuzz

#ifdef SELVANE_FUZZ_MAIN
#define SELVANE_FUZZ_ENTRY(init, one)                                                                      \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                     \
    {                                                                                                      \
        init();                                                                                            \
        return 0;                                                                                          \
    }                                                                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                      \
    {                                                                                                      \
        one(data, size);                                                                                   \
        return 0;                                                                                          \
    }
#else
#define SELVANE_FUZZ_ENTRY(init, one)
#endif
