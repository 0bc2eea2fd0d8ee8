#pragma once
#include "core/ClassBuilder.h"
#include "flow/SaveTextFile.h"

namespace shadeon::game {

// The save reader: reads the save file when its scene starts; its LOADSAVE handler (a resume
// button) loads the scene "save" followed by the number of lines read then.
class load : public SaveTextFile {
public:
    void onStart() override;
    void LOADSAVE();

    static void describe(shadeon::ClassBuilder<load>& c);
};

}  // namespace shadeon::game
