#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "explain/svg/picture_book.h"

// The tool's files, written all or nothing: each is made under a temporary
// name beside its place and renamed into it only when all of it is written,
// so that a failure leaves what was there before and nothing half-written.

// The folder of --svg. Replaces an older folder of the tool's pictures (or
// an empty one), never a folder that holds anything else.
class StagedFolder {
public:
    StagedFolder() = default;
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Before the build: checks that `dir` can be replaced and makes the
    // temporary folder beside it; false, with `error` set, when not.
    bool prepare(const std::filesystem::path& given, std::string& error);
    // Writes the files into the temporary folder and puts it in the place
    // of `dir`; false, with `error` set, at the first failure.
    bool commit(const std::vector<PictureBook::File>& files, std::string& error);

private:
    std::filesystem::path dir_;
    std::filesystem::path staging_;  // empty once committed
};

// The page of --html.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool prepare(const std::filesystem::path& file, std::string& error);
    bool commit(const std::string& content, std::string& error);

private:
    std::filesystem::path file_;
    std::filesystem::path staging_;
    int descriptor_ = -1;
};
