#include "input/file.h"

#include <sys/stat.h>

#include <cerrno>

OwnedFile openForReading(const char* path) {
    OwnedFile file(std::fopen(path, "r"));
    if (!file) return nullptr;
    struct stat info {};
    const int error = fstat(fileno(file.get()), &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (error == 0) return file;
    // closing may set errno of its own: the reason is the one found above
    file.reset();
    errno = error;
    return nullptr;
}
