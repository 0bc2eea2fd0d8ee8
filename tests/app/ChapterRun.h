#pragma once
// Plays a chapter through the runner as `shadeon run` plays it (the shipped scenes and input
// scripts) and keeps what the trace showed.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace shadeon::app::test {

// What a run shows: the last value of each object's active switch, the watched poses, sounds
// and log lines.
struct Played {
    std::map<std::string, bool> active;
    std::map<std::string, std::vector<float>> position;
    std::map<std::string, bool> watchedActive;
    std::vector<std::string> sounds, logs;
    std::map<std::string, double> firstOn;
    std::set<std::string> everOn;
    // The longest move of the player in one frame, leaving out the frames in which a death view
    // came on (a catch puts the player back on the respawn point).
    float longestStep = 0;
    int longestStepFrame = -1;
    int catches = 0;
    bool ok = false;  // the runner ended with status 0
};

// Each of `beats` came on (firstOn holds it), none before the one listed ahead of it.
void expectOnInOrder(const std::map<std::string, double>& firstOn, const std::vector<std::string>& beats);

// A catch as every chapter shows it: nothing logged, no jump but the catch, the death view and
// its camera on, the player's camera, the touch controls and the player off.
void expectDeathView(const Played& r);

// `script` is a file under config/ (empty: no input); "Player" and "GhostA" are watched.
Played playChapter(const std::string& scene, const std::string& script, const std::string& seconds, int seed = 0);

}  // namespace shadeon::app::test
