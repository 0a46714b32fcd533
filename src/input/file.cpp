#include "input/file.h"

#include <sys/stat.h>

#include <cerrno>

OwnedFile openForReading(const char* path) {
    OwnedFile file(std::fopen(path, "r"));
    if (!file) return nullptr;
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0) return nullptr;
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return nullptr;
    }
    return file;
}
