/*
 * Gives access to files under one root folder, using device paths with "/" between the parts. Each
 * operation first turns its device path into a host path with map, directly or through readText,
 * and stops if map refuses it. Failures go to the log, if there is one, and come back as false or
 * nullopt. Appending syncs the file before reporting success, and replacing goes through a
 * temporary file and a rename.
 */
#include "io/DeviceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/Log.h"

namespace shadeon {

namespace fs = std::filesystem;

namespace {

// Larger files are refused by the readers: the device's text files are a few lines long.
constexpr std::size_t kMaxReadBytes = 16u << 20;

// Reads errno, so call it before another system call can overwrite it; the failure paths below do
// so ahead of their unlink.
std::string reason() { return std::strerror(errno); }

// True when `p` is `base` or lies below it (both absolute and normal).
bool within(const fs::path& p, const fs::path& base) {
    // Compares whole path parts, not characters, so /data2 is not taken to lie below /data.
    auto pi = p.begin();
    for (auto bi = base.begin(); bi != base.end(); ++bi, ++pi) {
        if (bi->empty()) continue;  // a trailing separator of the base
        if (pi == p.end() || *pi != *bi) return false;
    }
    return true;
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        // A failed open leaves a negative descriptor, which needs no closing.
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Closes now, reporting the result (a deferred write error shows here).
    bool close() {
        // Forget the descriptor first, so the destructor does not close it a second time even when
        // this close fails.
        const int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

// write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the other 6.
// A signal interruption is retried; on any other error errno is left for the caller's message.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A rename changes the folder, not the file, so the folder needs its own fsync to make the new
// entry durable.
bool syncFolder(const fs::path& folder) {
    Fd d(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd < 0) return false;
    return ::fsync(d.fd) == 0;
}

}  // namespace

// The root is made absolute with its links resolved, because map compares it with canonical link
// targets; an unresolved root would not match them. It need not exist yet. If a step fails, the
// path from the step before is used.
DeviceFiles::DeviceFiles(fs::path root, Log* log) : log_(log) {
    std::error_code ec;
    fs::path abs = fs::absolute(root, ec);
    if (ec) abs = root;
    fs::path canon = fs::weakly_canonical(abs, ec);
    root_ = (ec ? abs : canon).lexically_normal();
}

void DeviceFiles::fail(std::string_view devicePath, std::string_view what, std::string_view why) const {
    if (!log_) return;
    std::string text = "Device file ";
    text.append(devicePath).append(": ").append(what).append(": ").append(why);
    log_->error(text);
}

std::optional<fs::path> DeviceFiles::map(std::string_view devicePath) const {
    if (devicePath.empty()) {
        fail(devicePath, "refused", "empty path");
        return std::nullopt;
    }
    if (devicePath.find('\0') != std::string_view::npos) {
        fail(devicePath, "refused", "path holds a NUL character");
        return std::nullopt;
    }
    // Lexical pass: "." and empty parts drop out; ".." may not climb above the device root.
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The `<=` lets a trailing "/" yield one last empty part, which is skipped. A leading "/" does
    // the same, so "/a/b" and "a/b" name the same file, and "/a/../x//y" leaves the parts x and y.
    while (at <= devicePath.size()) {
        std::size_t end = devicePath.find('/', at);
        if (end == std::string_view::npos) end = devicePath.size();
        const std::string_view part = devicePath.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // "a/../b" is fine, but "a/../../b" is refused at its second "..", when no part is
            // left to drop.
            if (parts.empty()) {
                fail(devicePath, "refused", "the path leaves the data folder");
                return std::nullopt;
            }
            parts.pop_back();
            continue;
        }
        parts.emplace_back(part);
    }
    // Walk the parts that exist on disk, following links, so a link cannot lead outside.
    fs::path cur = root_;
    std::size_t i = 0;
    for (; i < parts.size(); ++i) {
        const fs::path next = cur / parts[i];
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(next, ec);
        // Stop at the first part that does not exist; it and the rest are appended after the loop,
        // so files and folders yet to be created can be mapped too.
        if (ec || !fs::exists(st)) break;
        if (fs::is_symlink(st)) {
            // canonical follows a whole chain of links and fails if the end is missing, so a
            // dangling link is refused rather than treated as a new file.
            fs::path target = fs::canonical(next, ec);
            if (ec) {
                fail(devicePath, "refused", "a link in the path leads nowhere");
                return std::nullopt;
            }
            if (!within(target, root_)) {
                fail(devicePath, "refused", "a link in the path leads out of the data folder");
                return std::nullopt;
            }
            // Go on from the target, so the following parts are looked up where the link leads.
            cur = target;
        } else {
            cur = next;
        }
    }
    for (; i < parts.size(); ++i) cur /= parts[i];
    return cur;
}

bool DeviceFiles::exists(std::string_view devicePath) const {
    const auto host = map(devicePath);
    if (!host) return false;
    std::error_code ec;
    // Folders and failed lookups count as not existing.
    return fs::is_regular_file(*host, ec);
}

std::optional<std::string> DeviceFiles::readText(std::string_view devicePath) const {
    const auto host = map(devicePath);
    if (!host) return std::nullopt;
    Fd f(::open(host->c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) {
        fail(devicePath, "cannot open for reading", reason());
        return std::nullopt;
    }
    struct stat st {};
    // Checks the opened descriptor, so the answer is about the very file being read. A folder can
    // be opened read-only and is turned away here.
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(devicePath, "cannot read", "not a file");
        return std::nullopt;
    }
    std::string text;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(devicePath, "cannot read", reason());
            return std::nullopt;
        }
        if (n == 0) break;
        // The limit applies to the bytes actually read: exactly 16 MiB passes, one byte more is
        // refused. An empty file gives an empty string, not nullopt.
        if (text.size() + static_cast<std::size_t>(n) > kMaxReadBytes) {
            fail(devicePath, "cannot read", "file too large");
            return std::nullopt;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

// Splits at "\n", drops a UTF-8 byte order mark and one "\r" per line end. "a\r\n\nb\n" gives "a",
// "" and "b": blank lines are kept, but a final newline adds none.
std::optional<std::vector<std::string>> DeviceFiles::readLines(std::string_view devicePath) const {
    auto text = readText(devicePath);
    if (!text) return std::nullopt;
    std::string_view rest = *text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    std::vector<std::string> lines;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

bool DeviceFiles::appendLine(std::string_view devicePath, std::string_view line) {
    const auto host = map(devicePath);
    if (!host) return false;
    // O_APPEND puts each write at the file's current end. A missing file is created, but a missing
    // folder makes the open fail.
    Fd f(::open(host->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (f.fd < 0) {
        fail(devicePath, "cannot open for writing", reason());
        return false;
    }
    std::string data(line);
    data.push_back('\n');
    // fsync and close are checked too, since a write error may only show there.
    if (!writeAll(f.fd, data) || ::fsync(f.fd) != 0 || !f.close()) {
        fail(devicePath, "cannot write", reason());
        return false;
    }
    return true;
}

bool DeviceFiles::replaceText(std::string_view devicePath, std::string_view text) {
    const auto host = map(devicePath);
    if (!host) return false;
    if (!host->has_filename()) {
        fail(devicePath, "cannot write", "not a file name");
        return false;
    }
    const fs::path folder = host->parent_path();
    // The temporary file sits beside the target because rename can only replace a file atomically
    // within one file system.
    fs::path temp = *host;
    temp += ".tmp";
    // O_TRUNC discards leftovers of an interrupted replace. The ".tmp" name did not go through
    // map, so O_NOFOLLOW makes the open fail if it is a link.
    Fd f(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (f.fd < 0) {
        fail(devicePath, "cannot create", reason());
        return false;
    }
    // The data must be on disk before the rename, or a power cut could leave the final name with
    // incomplete content.
    if (!writeAll(f.fd, text) || ::fsync(f.fd) != 0 || !f.close()) {
        fail(devicePath, "cannot write", reason());
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), host->c_str()) != 0) {
        fail(devicePath, "cannot replace", reason());
        ::unlink(temp.c_str());
        return false;
    }
    if (!syncFolder(folder)) {
        // The new content is in place; only its survival of a power cut is in doubt.
        fail(devicePath, "cannot sync its folder", reason());
        return false;
    }
    return true;
}

bool DeviceFiles::remove(std::string_view devicePath) {
    const auto host = map(devicePath);
    if (!host) return false;
    // A file that is already gone counts as deleted, so repeating the call succeeds.
    if (::unlink(host->c_str()) != 0 && errno != ENOENT) {
        fail(devicePath, "cannot delete", reason());
        return false;
    }
    return true;
}

bool DeviceFiles::makeFolders(std::string_view devicePath) {
    const auto host = map(devicePath);
    if (!host) return false;
    std::error_code ec;
    // Creates missing parent folders as well; a folder that already exists is not an error.
    fs::create_directories(*host, ec);
    if (ec) {
        fail(devicePath, "cannot create folder", ec.message());
        return false;
    }
    return true;
}

}  // namespace shadeon
