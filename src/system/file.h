#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

// A stream closed when its owner goes.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for reading in text mode. A directory opens so on Linux and
// then reads as empty; it is not a readable file, so it fails like a
// missing one, with errno EISDIR. Null, errno telling why, on failure.
OwnedFile openForReading(const char* path);

// A text in memory as a stream to read, which it must outlive; null when
// there is no memory for the stream.
OwnedFile openText(std::string_view text);
