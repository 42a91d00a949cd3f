/*
 * Builds the names of a save's temporaries, recognises them again and compares a file's contents
 * with the bytes wanted. TempOwner parses the layout that TempPrefix and TempName write, so the
 * two sides must change together or leftovers go unrecognised.
 */
#include "SafeSaveParts.h"

#include <cerrno>
#include <cstdio>
#include <random>

namespace SaveParts {
namespace {
bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

bool HoldsExactlyOrUnreadable(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return errno == EACCES;
    std::string got(bytes.size() + 1, '\0'); // one byte more: a longer file differs too
    const std::size_t n = std::fread(got.data(), 1, got.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed && n == bytes.size() && got.compare(0, n, bytes) == 0;
}

PathParts SplitPath(const std::string& path, std::string_view separators) {
    std::size_t cut = path.size();
    // Stops just after the last separator, so names can be appended to Folder directly: "a/b.txt"
    // splits into "a/" and "b.txt", and a bare name leaves Folder empty.
    while (cut > 0 && separators.find(path[cut - 1]) == std::string_view::npos)
        --cut;
    return {path.substr(0, cut), path.substr(cut)};
}

std::string FolderOrDot(const PathParts& where) {
    return where.Folder.empty() ? std::string(".") : where.Folder;
}

std::string TempPrefix(const PathParts& where) {
    return "." + where.Base + ".quib-";
}

std::string TempName(const PathParts& where, unsigned long pid) {
    // Drawn afresh each time: processes forked from one parent share any generator's state.
    std::random_device device;
    const std::uint64_t random = std::uint64_t{device()} << 32 | device();
    // Sixteen hex digits and the terminator; lowercase, as TempOwner rejects capitals.
    char part[17];
    std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(random));
    return where.Folder + TempPrefix(where) + std::to_string(pid) + '-' + part;
}

// With the prefix ".Birth.txt.quib-", the name ".Birth.txt.quib-412-00ff" gives 412. The tail may
// have any length above zero, and a decimal counter passes as hex too.
unsigned long TempOwner(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    unsigned long pid = 0;
    std::size_t i = prefix.size();
    for (; i < name.size() && IsDecimalDigit(name[i]) && pid < 0x7fffffffUL; ++i)
        pid = pid * 10 + static_cast<unsigned long>(name[i] - '0');
    if (i == prefix.size() || i + 1 >= name.size() || name[i] != '-')
        return 0;
    for (++i; i < name.size(); ++i) {
        if (!IsDecimalDigit(name[i]) && (name[i] < 'a' || name[i] > 'f'))
            return 0;
    }
    return pid;
}
} // namespace SaveParts
