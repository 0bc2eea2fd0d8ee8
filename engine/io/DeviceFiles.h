#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shadeon {

class Log;

// The device's file system as scripts see it. Scripts name files by the device's absolute paths
// ("/Android/data/.../Save.txt"); every such path is mapped below one root folder (the data dir)
// so that a run never touches the real file system outside it. A path that would leave the root
// (through "..", or through a symbolic link pointing out) is refused.
//
// No operation throws: every failure (a refused path, a missing folder, no permission, a full
// disk) goes to the log as an error naming the device path and the reason, and the operation
// reports false or an empty result.
class DeviceFiles {
public:
    // `log` may be null (failures are then only reported by the results).
    DeviceFiles(std::filesystem::path root, Log* log);

    const std::filesystem::path& root() const { return root_; }

    // The host path of a device path, or nothing (with a log error) when it is refused: empty,
    // with a NUL, or reaching outside the root. Relative device paths count from the device's
    // root folder. Folders that exist are resolved through their links to check where they lead.
    std::optional<std::filesystem::path> map(std::string_view devicePath) const;

    bool exists(std::string_view devicePath) const;

    // The lines of a UTF-8 text file, without their line ends ("\n" or "\r\n"); a last line
    // without a final line feed counts once, an empty file has no lines, a byte-order mark at
    // the start is skipped. Nothing (and a log error) when the file cannot be read.
    std::optional<std::vector<std::string>> readLines(std::string_view devicePath) const;
    std::optional<std::string> readText(std::string_view devicePath) const;

    // Adds `line` and a line feed at the end of the file, creating the file when it is missing
    // (its folder must exist); flushed and synced before it returns.
    bool appendLine(std::string_view devicePath, std::string_view line);

    // Replaces the whole file so that at every moment it holds either its old content or the
    // new one: the text goes to a temporary file beside it, which is flushed and synced,
    // renamed over the target, and the folder is synced.
    bool replaceText(std::string_view devicePath, std::string_view text);

    // Deletes the file; a file that does not exist is not an error.
    bool remove(std::string_view devicePath);

    // Creates the folder and its parents.
    bool makeFolders(std::string_view devicePath);

private:
    void fail(std::string_view devicePath, std::string_view what, std::string_view reason) const;

    std::filesystem::path root_;
    Log* log_;
};

}  // namespace shadeon
