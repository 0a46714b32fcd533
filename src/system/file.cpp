#include "system/file.h"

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

OwnedFile openText(std::string_view text) {
    // fmemopen takes no empty buffer; one blank reads as nothing does
    static const char blank[] = " ";
    return OwnedFile(text.empty() ? fmemopen(const_cast<char*>(blank), 1, "r")
                                  : fmemopen(const_cast<char*>(text.data()), text.size(), "r"));
}
