/*
 * Puts a folder of pictures or a single page in place in two phases: prepare reserves a temporary
 * name in the target's own directory, and commit fills it and renames it over the target. Prepare
 * must succeed before commit, which relies on the paths and, for the single file, the open
 * descriptor it stored. Failures come back as false with a message built from errno or an
 * error_code, so errno is saved wherever a later call could overwrite it. The staging_ member says
 * what the destructor still has to remove.
 */
#include "explain/tool/output_files.h"

#include "language/format.h"
#include "language/language.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string because(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// A name beside `path` that no one else uses, for mkdtemp and mkstemp.
std::string stagingTemplate(const fs::path& path) {
    // A bare name has an empty parent, so "." stands in: "page.html" gives "./.page.html.XXXXXX".
    // Staying in the target's directory lets the later rename work, as rename cannot cross file
    // systems.
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    return (parent / ("." + path.filename().string() + ".XXXXXX")).string();
}

bool writeAll(int descriptor, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        // A write may take only part of the content: of 10 bytes with 4 taken, the next call
        // starts at offset 4 and asks for 6. Empty content makes no call and succeeds.
        const ssize_t written = ::write(descriptor, content.data() + done, content.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool writeFile(const fs::path& path, const std::string& content) {
    // O_EXCL makes a name that already exists fail, so two files of the same name in one batch
    // stop the commit.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return false;
    const bool written = writeAll(descriptor, content);
    // close may change errno, so the write's error is kept and put back; if only close failed, its
    // own error stands.
    const int why = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!written) errno = why;
    return written && closed;
}

// The mode that open or mkdir would give under the process's umask:
// mkstemp and mkdtemp give the owner's alone.
mode_t underUmask(mode_t mode) {
    // The mask can be read only by setting it, hence the second call to restore it. With a mask of
    // 022, 0777 becomes 0755 and 0666 becomes 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

// The first entry of `dir` that is not a file the tool writes; empty when none.
std::string foreignEntry(const fs::path& dir, std::error_code& failure) {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, failure)) {
        const std::string name = entry.path().filename().string();
        // is_regular_file follows links, so a link to a regular file passes it; the is_symlink
        // test makes such a link foreign as well.
        if (!PictureBook::isOwnFileName(name) || !entry.is_regular_file(failure) || entry.is_symlink(failure))
            return name;
    }
    return {};
}

}  // namespace

StagedFolder::~StagedFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!staging_.empty()) fs::remove_all(staging_, ignored);
}

bool StagedFolder::prepare(const fs::path& given, std::string& error) {
    // "pictures/" is the folder "pictures", and its temporary twin goes beside it, not in it
    fs::path dir = given;
    while (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();
    dir_ = dir;
    std::error_code failure;
    // The status is that of the path itself, so a symbolic link to a folder is refused as not
    // being a directory.
    const fs::file_status status = fs::symlink_status(dir, failure);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) {
            error = because(language::format(TR("cannot replace {0}"), dir.string()), ENOTDIR);
            return false;
        }
        const std::string foreign = foreignEntry(dir, failure);
        // Checked before the name: a folder that cannot be opened yields no entries, and its empty
        // result would otherwise pass for a replaceable folder.
        if (failure) {
            error = language::format(TR("cannot replace {0}"), dir.string()) + ": " + failure.message();
            return false;
        }
        if (!foreign.empty()) {
            error = language::format(TR("cannot replace {0}: it holds {1}, which hullview-explain did not write"), dir.string(), foreign);
            return false;
        }
    } else if (!dir.parent_path().empty()) {
        fs::create_directories(dir.parent_path(), failure);
        if (failure) {
            error = language::format(TR("cannot create {0}"), dir.string()) + ": " + failure.message();
            return false;
        }
    }
    std::string name = stagingTemplate(dir);
    if (::mkdtemp(name.data()) == nullptr) {
        error = because(language::format(TR("cannot create {0}"), dir.string()), errno);
        return false;
    }
    // Set only once mkdtemp has filled in the name and made the folder, so the destructor never
    // removes a path that was not created.
    staging_ = name;
    return true;
}

bool StagedFolder::commit(const std::vector<PictureBook::File>& files, std::string& error) {
    for (const PictureBook::File& file : files) {
        if (!writeFile(staging_ / file.name, file.content)) {
            error = because(language::format(TR("cannot write {0}"), (dir_ / file.name).string()), errno);
            return false;
        }
    }
    if (::chmod(staging_.c_str(), underUmask(0777)) != 0) {
        error = because(language::format(TR("cannot write {0}"), dir_.string()), errno);
        return false;
    }
    // An older folder is swapped out in one step, the place never holding a
    // half of either; the old one is then where the new one was made, and
    // goes with it.
    if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, dir_.c_str(), RENAME_EXCHANGE) == 0) return true;
    // ENOENT is the expected answer when there is no older folder to exchange with, and leads to
    // the plain rename below.
    if (errno != ENOENT) {
        error = because(language::format(TR("cannot replace {0}"), dir_.string()), errno);
        return false;
    }
    if (::rename(staging_.c_str(), dir_.c_str()) != 0) {
        error = because(language::format(TR("cannot create {0}"), dir_.string()), errno);
        return false;
    }
    // The temporary name has moved into place, so nothing is left for the destructor to remove.
    staging_.clear();
    return true;
}

StagedFile::~StagedFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!staging_.empty()) ::unlink(staging_.c_str());
}

bool StagedFile::prepare(const fs::path& file, std::string& error) {
    file_ = file;
    std::string name = stagingTemplate(file);
    descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        error = because(language::format(TR("cannot write {0}"), file.string()), errno);
        return false;
    }
    staging_ = name;
    return true;
}

bool StagedFile::commit(const std::string& content, std::string& error) {
    // The mode is set through the descriptor before the rename, so the page never appears under
    // its final name with the owner-only mode.
    const bool written = writeAll(descriptor_, content) && ::fchmod(descriptor_, underUmask(0666)) == 0;
    const int why = errno;
    const bool closed = ::close(descriptor_) == 0;
    // Marks the descriptor as closed even when close failed, so the destructor does not close a
    // number that may since have been reused.
    descriptor_ = -1;
    if (!written || !closed) {
        error = because(language::format(TR("cannot write {0}"), file_.string()), written ? errno : why);
        return false;
    }
    // rename replaces an existing file in one step; if it fails, staging_ is still set and the
    // destructor unlinks the temporary file.
    if (::rename(staging_.c_str(), file_.c_str()) != 0) {
        error = because(language::format(TR("cannot write {0}"), file_.string()), errno);
        return false;
    }
    staging_.clear();
    return true;
}
