/*
 * Builds an enciphered package in memory and writes it in one go. WritePackage drives the steps:
 * ZipFolder lets libzip write a temporary file and reads it back, PadPackage fills it to whole
 * blocks, and EncipherBlocks chains those blocks through Blowfish. The padding has to come before
 * the enciphering, which handles whole blocks only. Failures come back as false with a text in
 * error, and the package file is opened only once the enciphered bytes are ready.
 */
#include "package_writer.h"

#include "platform/text/blowfish.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool ReadAll(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A file that cannot be examined gets time 0, the start of 1970, and does not stop the archive.
time_t ModificationTime(const fs::path& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// Adds every folder and file below root, in name order so that packages of the same files are the same.
bool AddTree(zip_t* z, const fs::path& root, std::string& error)
{
    std::vector<fs::path> paths;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        paths.push_back(it->path());
    // The listing loop also ends on an error, so a listing cut short has to be told from a
    // complete one here.
    if (ec) {
        error = "cannot list " + root.string() + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting also puts a folder before its contents.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        const std::string name = path.lexically_relative(root).generic_string();
        zip_int64_t index = -1;
        if (fs::is_directory(path)) {
            index = zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8);
        } else if (fs::is_regular_file(path)) {
            // Start 0 and length -1 mean the whole file. libzip reads it only at zip_close, so the
            // file must stay in place until then.
            zip_source_t* source = zip_source_file(z, path.c_str(), 0, -1);
            index = source ? zip_file_add(z, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
            // zip_file_add takes over the source only when it succeeds; after a failure it still
            // belongs to this code.
            if (index < 0 && source) zip_source_free(source);
        } else {
            // Sockets, pipes and devices are left out without an error.
            continue;
        }
        if (index < 0 || zip_file_set_mtime(z, index, ModificationTime(path), 0) != 0) {
            error = "cannot add " + name + ": " + zip_strerror(z);
            return false;
        }
    }
    return true;
}

}  // namespace

bool ZipFolder(const std::string& folder, std::string& archive, std::string& error)
{
    if (!fs::is_directory(folder)) {
        error = "no folder " + folder;
        return false;
    }
    std::string temp = (fs::temp_directory_path() / "mkpackage-XXXXXX").string();
    // mkstemp fills in the X characters in place and creates the file, which reserves the name.
    // The descriptor is not needed, as libzip opens the file by name.
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot make a temporary file";
        return false;
    }
    close(fd);
    int code = 0;
    zip_t* z = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    bool ok = z != nullptr;
    if (!ok) error = "cannot create the archive";
    ok = ok && AddTree(z, folder, error);
    // Drops the archive without writing it.
    if (z && !ok) zip_discard(z);
    // zip_close does the actual writing. When it fails the handle stays open, so the message is
    // taken first and the handle then discarded.
    if (ok && zip_close(z) != 0) {
        error = std::string("cannot write the archive: ") + zip_strerror(z);
        zip_discard(z);
        ok = false;
    }
    ok = ok && ReadAll(temp, archive);
    std::remove(temp.c_str());
    return ok;
}

std::string PadPackage(const std::string& plain)
{
    // Whole blocks still get a full block of padding, so the last byte can always be read as the
    // count: 13 bytes get three bytes of value 3, 16 bytes get eight of value 8.
    const std::size_t pad = 8 - plain.size() % 8;
    return plain + std::string(pad, static_cast<char>(pad));
}

std::string EncipherBlocks(const std::string& blocks, const std::string& key, const std::string& iv)
{
    pf::TBlowfish cipher(pf::TCipherMode::CBC);
    cipher.InitKey(key);
    cipher.SetIVText(iv);
    // The IV register as SetIVText folds it, then the chain: C := E(P xor C-previous).
    uint8_t chain[8];
    std::memcpy(chain, cipher.IVRegister(), 8);
    std::string out = blocks;
    // The first block is combined with the IV register, each later one with the enciphered block
    // before it. A tail under 8 bytes would be copied unchanged, hence the need for padded input.
    for (std::size_t offset = 0; offset + 8 <= out.size(); offset += 8) {
        uint8_t* b = cipher.WorkingBlock();
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<uint8_t>(out[offset + i]) ^ chain[i];
        cipher.EncipherBlock();
        std::memcpy(chain, b, 8);
        std::memcpy(out.data() + offset, b, 8);
    }
    cipher.Burn();
    return out;
}

bool WritePackage(const std::string& folder, const std::string& package, const std::string& key,
                  const std::string& iv, std::string& error)
{
    std::string archive;
    if (!ZipFolder(folder, archive, error)) return false;
    std::string enciphered;
    // The key error becomes a message here, before the package is opened, so a bad key leaves an
    // existing package untouched.
    try {
        enciphered = EncipherBlocks(PadPackage(archive), key, iv);
    } catch (const pf::EKeyError& e) {
        error = e.what();
        return false;
    }
    std::ofstream out(package, std::ios::binary | std::ios::trunc);
    out.write(enciphered.data(), static_cast<std::streamsize>(enciphered.size()));
    // Closing flushes the buffered bytes, so the test below also sees a write that fails only at
    // the end.
    out.close();
    if (!out) {
        error = "cannot write " + package;
        return false;
    }
    return true;
}

std::string KeyFileText(const std::string& key, const std::string& iv)
{
    return key + "\n" + iv + "\n";
}
