/*
 * Reads, replaces, appends to and sets aside single files through POSIX calls. KindOf looks at an
 * entry without following it, and that answer picks the path: Read refuses whatever is not a
 * regular file, while OpenForAppend first hands it to MoveAside. Both check the kind again on the
 * open descriptor, since the entry can change in between. WriteReplacing leaves the old entry
 * alone until a finished temp file is renamed over it. Failures are worded from errno, so it has
 * to be saved or used before another call can overwrite it.
 */
#include "engine/files/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// The file types exclude one another, so the order of the tests does not matter. Link can only
// come from an lstat mode; fstat describes what was opened.
FileKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISLNK(mode)) return FileKind::Link;
    if (S_ISDIR(mode)) return FileKind::Directory;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
}

// The stamp has whole seconds only, so two calls within one second give the same text; AsideName
// tells such names apart by number.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Counts 1024 × 1024 bytes to the megabyte: 1572864 bytes read "1.5 MB".
std::string Megabytes(unsigned long long bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// A write may take fewer bytes than offered: if 6 of 10 are taken, the next call starts at offset
// 6 with 4 left. Empty data succeeds without a call. On false, errno still holds the reason, which
// WriteReplacing puts in its message.
bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal came before any byte was written, so the same range is offered again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's entry is on disk.
void SyncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already happened, so a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames without replacing what is at `to`: false with errno EEXIST when the name is taken.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, so nothing can take the name in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;  // else a file system without it: check, then rename
#endif
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        // Set by hand because lstat succeeded, and MoveAside tries another name on EEXIST alone.
        // With lstat a dangling link counts as taken too.
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

// ENOTDIR means that a parent in the path is not a folder, so nothing can stand there. Other
// errors, such as a folder that may not be searched, give Other, so that an entry which cannot be
// examined is not taken for a missing one.
FileKind DataFile::KindOf(const fs::path& file) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other;
    return KindOfMode(st.st_mode);
}

const char* DataFile::Describe(FileKind kind) {
    switch (kind) {
        case FileKind::Missing:
            return "missing";
        case FileKind::Regular:
            return "a file";
        case FileKind::Link:
            return "a symbolic link";
        case FileKind::Directory:
            return "a folder";
        case FileKind::Fifo:
            return "a FIFO";
        case FileKind::Device:
            return "a device";
        case FileKind::Socket:
            return "a socket";
        case FileKind::Other:
            return "not a file";
    }
    return "not a file";
}

// The status starts as Missing, so a missing file returns at once with no problem text. Text is
// handed back only with Ok; a failure partway clears what was gathered.
FileRead DataFile::Read(const fs::path& file, size_t maxBytes) {
    FileRead r;
    r.kind = KindOf(file);
    if (r.kind == FileKind::Missing) return r;
    if (r.kind != FileKind::Regular) {
        r.status = FileRead::Status::NotRegular;
        r.problem = std::string("is ") + Describe(r.kind) + ", not a file";
        return r;
    }
    // No link followed and no wait: the entry may have changed since it was looked at.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because the lstat inside KindOf may overwrite errno. With O_NOFOLLOW, ELOOP
        // is how a link at the end of the path shows itself.
        const int error = errno;
        r.kind = KindOf(file);
        r.status = error == ENOENT  ? FileRead::Status::Missing
                   : error == ELOOP ? FileRead::Status::NotRegular
                                    : FileRead::Status::Failed;
        r.problem =
            error == ELOOP ? "is a symbolic link, not a file" : "cannot be opened: " + ErrnoText(error);
        return r;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Asked again because the first fstat may be what failed, leaving st unfilled.
        r.kind = ::fstat(fd, &st) == 0 ? KindOfMode(st.st_mode) : FileKind::Other;
        ::close(fd);
        r.status = FileRead::Status::NotRegular;
        r.problem = std::string("is ") + Describe(r.kind) + ", not a file";
        return r;
    }
    auto tooLarge = [&](unsigned long long bytes) {
        ::close(fd);
        r.status = FileRead::Status::TooLarge;
        r.text.clear();
        r.problem = "holds " + Megabytes(bytes) + ", more than the " + Megabytes(maxBytes) + " it may";
        return r;
    };
    // Refuses before reading anything, and so also keeps the reserve below within maxBytes.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return tooLarge(static_cast<unsigned long long>(st.st_size));
    r.text.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    // Runs to the end of the file rather than to st_size, which may be out of date. With a cap of
    // 100 and 90 bytes held, a read of 20 is refused at 110, while a read of 10 just fits.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            r.status = FileRead::Status::Failed;
            r.text.clear();
            r.problem = "cannot be read: " + ErrnoText(error);
            return r;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the cap all the same.
        if (r.text.size() + static_cast<size_t>(n) > maxBytes)
            return tooLarge(r.text.size() + static_cast<size_t>(n));
        r.text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    r.status = FileRead::Status::Ok;
    return r;
}

// Tries the plain stamped name, then the same with -2, -3 and so on. The name is free only at the
// moment of the look, which is why MoveAside renames without replacing.
fs::path DataFile::AsideName(const fs::path& file, std::string_view what) {
    const std::string base = file.string() + "." + std::string(what) + "-" + UtcStamp();
    fs::path aside = base;
    for (int n = 2; KindOf(aside) != FileKind::Missing; ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

// Each attempt asks for a new name, up to 100 times. An error other than a taken name ends the
// loop at once. `error` may be null.
std::optional<fs::path> DataFile::MoveAside(const fs::path& file, std::string_view what, std::string* error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path aside = AsideName(file, what);
        if (RenameNoReplace(file, aside)) return aside;
        if (errno != EEXIST) break;  // taken between the look and the rename: look again
    }
    if (error) *error = ErrnoText(errno);
    return std::nullopt;
}

std::string DataFile::TempPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

// The order matters: write, fsync, close, hook, rename, folder sync. If the rename came before the
// fsync, a crash could leave the real name on incomplete data. Once the temp file exists, every
// failure runs on to the single unlink near the end.
bool DataFile::WriteReplacing(const fs::path& file, std::string_view data, std::string* error,
                              const BeforeReplace& beforeReplace) {
    // Shared by all calls and atomic, so two threads never draw the same number. In process 71 the
    // first temp file for save.json is save.json.tmp-71-0.
    static std::atomic<unsigned> counter{0};
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The temp file's name carries the process id and a count, and it is created exclusively: a link or a
    // file already there under that name is never opened, the next name is tried instead.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Kept in the target's folder because rename cannot cross file systems.
        temp = file.parent_path() /
               (TempPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return fail("cannot create " + temp.string() + ": " + ErrnoText(errno));
    }
    if (fd < 0) return fail("cannot create a temp file beside " + file.string() + ": every name is taken");
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Worded before close, which may change errno.
    std::string why = ok ? "" : "cannot write " + temp.string() + ": " + ErrnoText(errno);
    // Some file systems report a failed write only at close. An earlier reason is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = "cannot close " + temp.string() + ": " + ErrnoText(errno);
    }
    // An empty hook is skipped; a set one sees the temp file complete and closed.
    if (ok && beforeReplace && !beforeReplace(temp)) {
        ok = false;
        why = "the write of " + file.string() + " was interrupted";
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        why = "cannot replace " + file.string() + ": " + ErrnoText(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(why);
    }
    SyncDirectory(file.parent_path());
    return true;
}

// The caller owns the returned descriptor and has to close it. `movedAside` is written only when
// something was moved, even if the open then fails.
int DataFile::OpenForAppend(const fs::path& file, std::string* error, fs::path* movedAside) {
    const FileKind kind = KindOf(file);
    if (kind != FileKind::Missing && kind != FileKind::Regular) {
        std::string moveError;
        auto aside = MoveAside(file, "aside", &moveError);
        if (!aside) {
            if (error)
                *error = file.string() + " is " + Describe(kind) + " and cannot be moved aside: " + moveError;
            return -1;
        }
        if (movedAside) *movedAside = *aside;
    }
    // O_APPEND puts each write at the current end of the file. With O_NONBLOCK, a FIFO that has no
    // reader makes the open fail instead of waiting.
    int fd = ::open(file.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + file.string() + ": " + ErrnoText(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = "cannot open " + file.string() + ": it is not a file";
        return -1;
    }
    // Back to blocking writes: the flag was only there to keep the open from waiting.
    ::fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

}  // namespace engine
