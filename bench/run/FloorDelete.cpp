// The floor of a sweep that deletes: each folder read once through
// getdents64 on its descriptor, types from d_type, fstatat only for the
// names that match, unlinkat relative to the folder; a buffer per level on
// the stack and nothing allocated at all. Linked to nothing that starts up.
//
//   bench_floor_delete DIR [CUTOFF]
//
// deletes below DIR every *.h, not in a hidden folder; with CUTOFF (seconds
// since the epoch) only those under 1000 bytes last written before it.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool EndsWithH(const char* name, std::size_t length)
{
    return length >= 2 && name[length - 2] == '.' && name[length - 1] == 'h';
}

long FloorDelete(int folder, std::time_t cutoff)
{
    long deleted = 0;
    alignas(8) char buffer[32 * 1024];
    for (;;) {
        const long got = getdents64(folder, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (long pos = 0; pos < got;) {
            auto* entry = reinterpret_cast<dirent64*>(buffer + pos);
            pos += entry->d_reclen;
            const char* name = entry->d_name;
            if (entry->d_type == DT_DIR) {
                if (name[0] == '.')
                    continue; // ".", ".." and hidden folders
                const int sub = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub >= 0) {
                    deleted += FloorDelete(sub, cutoff);
                    close(sub);
                }
                continue;
            }
            if (entry->d_type != DT_REG || !EndsWithH(name, std::strlen(name)))
                continue;
            struct stat st {};
            if (cutoff != 0
                && (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_size >= 1000
                    || st.st_mtim.tv_sec >= cutoff))
                continue;
            if (unlinkat(folder, name, 0) == 0)
                ++deleted;
        }
    }
    return deleted;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 1;
    const int root = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return 1;
    FloorDelete(root, argc == 3 ? static_cast<std::time_t>(std::strtoll(argv[2], nullptr, 10)) : 0);
    return 0;
}
