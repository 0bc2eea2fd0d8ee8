#pragma once
#include "core/ClassBuilder.h"
#include "flow/SaveTextFile.h"

namespace shadeon::game {

// The checkpoint: when its scene starts (or its object is first switched on) it rewrites the
// save file to the one line "1" and reads it back into the log.
class saveone : public SaveTextFile {
public:
    void onStart() override;
    // Rewrites the file to the single line "1". The file is replaced in one step, so it holds
    // the old checkpoint or the new one at every moment, never nothing. False when it could not
    // be written (the log says why).
    bool SaveText();

    static void describe(shadeon::ClassBuilder<saveone>& c);
};

}  // namespace shadeon::game
