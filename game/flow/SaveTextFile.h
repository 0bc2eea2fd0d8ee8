#pragma once
#include <string>
#include <vector>

#include "core/Behaviour.h"

namespace shadeon {
class DeviceFiles;
}

namespace shadeon::game {

// The device path of the one save file: a checkpoint rewrites it, the menu's resume button
// counts its lines.
inline constexpr const char* kSaveFilePath = "/Android/data/com.Brimlow.Shadeon/files/Save.txt";

// What the checkpoint writer and the save reader share: the path, the lines of the last read,
// and reading, logging and appending lines. Files go through the device file system, so a
// failure reaches the log and never the script as an exception.
class SaveTextFile : public shadeon::Behaviour {
public:
    // Reads the file's lines into Allmytxt (cleared first). A missing file reads no lines.
    void ReadOutTxt();
    std::vector<std::string> GetmytxtList();
    // Reads the file, then logs at error level the line count and the line, once per line.
    void GetdataFromText();
    // Adds `message` as a line at the end of the file, creating it when missing.
    bool WriteIntoTxt(const std::string& message);

    const std::string& txtPath() const { return _txtPath; }
    const std::vector<std::string>& lines() const { return Allmytxt; }

    static void describe(shadeon::ClassBuilder<SaveTextFile>& c);

protected:
    // The world's device file system; null (with a log error) when the world has none.
    shadeon::DeviceFiles* files();

    std::string _txtPath;
    std::vector<std::string> Allmytxt;
};

}  // namespace shadeon::game
