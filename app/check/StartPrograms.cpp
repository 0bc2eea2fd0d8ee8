/*
 * Holds a short text program for each script class that looks up or switches objects when it
 * starts, and turns it into StartStep lists on demand. startProgram finds the text for a class or
 * its nearest base class that has one, has parse split it, and keeps the result for later calls.
 * The steps keep the order of the text, because a switch changes what a later look-up can find.
 */
#include "check/StartPrograms.h"

#include <sstream>
#include <unordered_map>

#include "core/ClassInfo.h"

namespace shadeon::app::check {

namespace {

// What each script's start step does, written as "look FIELD TAG" (the tag is the rest of the
// step), "find FIELD TEXTFIELD", "on FIELD..." and "off FIELD...", separated by ";". Keep this
// in step with the scripts' start steps under game/.
const std::unordered_map<std::string, const char*>& programTexts() {
    // Order within a text matters. DOORLOCK first looks up the tag "doorlock" and then switches
    // the found object off; the other way round, the switch would have no looked-up object to act
    // on. The keys are class names and must match ClassInfo's spelling exactly, including case.
    static const std::unordered_map<std::string, const char*> texts = {
        {"ChapterGhost", "look Target 3 GUI Objs; look Die die; look chongsheng chongshengdian"},
        {"Check_obj", "find gb1 gbname1; find gb2 gbname2; off gb1 gb2"},
        {"DLCAI", "look Target 3 GUI Objs"},
        {"DOORLOCK", "look SHUOMING doorlock; off SHUOMING"},
        {"KAICHANG", "on QITA1 FL"},
        {"LEIYUTIAN", "off XIANGGUAN"},
        {"MAINER", "off CHUFA1; on DOORBENTI; off NVGUI4; on DOORCHUFA; off handinf"},
        {"NEWSPAPER", "look Xxinwen handmain3; look key1 KEY1; off key1 Xxinwen"},
        {"PHONE", "look ghostwall wallxiaoshigui; look shouanniu handmain4; off shouanniu; look duomeiti1 doorbashouduomeiti; look duomeiti2 Triggerduomeiti; look duomeiti3 doorbashouduomeiti2; look duomeiti4 Triggerduomeiti2; off duomeiti1 duomeiti2 duomeiti3 duomeiti4 ghostwall"},
        {"SUCCESS", "off MME1; on MME2"},
        {"book", "look xinli1 doorbashouxinli1; look xinli2 Triggerxinli1; look xinli3 doorbashouxinli2; look xinli4 Triggerxinli2; look Xiaoshi handmain1; look handtishi hand00002; off xinli1 xinli2 xinli3 xinli4 Xiaoshi"},
        {"cancel", "on zijio"},
        {"chufa", "on zijiwall"},
        {"computerziliao", "look xinxi handmain2; look ziliaodai ziliao233; look ziliaooo ghostwall; look handtishi hand00001; look doorlock doorshuoming; off doorlock xinxi ziliaooo; on ziliaodai handtishi; off main2; on GAMETISHIJIANTOU; off zhongsound"},
        {"enter", "look chenggongtaotuo Success; off chenggongtaotuo"},
        {"fuyilou", "on quxiao1 quxiao2 quxiao3 quxiao4 quxiao5 quxiao6 quxiao7 quxiao8 quxiao9 quxiao10; off baoliu1 baoliu2 baoliu3 baoliu4 baoliu5 baoliu6 baoliu7 baoliu8 baoliu9 baoliu10"},
        {"ghostscary", "look ghost GHOST1; look ghostwall ghostwall; look SHOUDIAN flashlight; off ghost ghostwall; on SHOUDIAN"},
        {"ghostwall", "look ncgui2 nvgui2; look rgzn Dummy; look phone suiphone; look wall wallxiaoshigui"},
        {"huaxueshiyanshi", "look gaisidebook xinlimain111; look huaxue1 doorbashouhuaxue1; look huaxue2 Triggerhuaxue1; look huaxue3 doorbashouhuaxue2; look huaxue4 Triggerhuaxue2; off huaxue1 huaxue2 huaxue3 huaxue4 gaisidebook; on baozhi1; off baozhi2"},
        {"jiaosheng", "off yaoshi infor; on ziji"},
        {"key1", "look ket1 ket1; look bangongshi1 Glass2091; look bangongshi2 bangongshidezhuozi; look bangongshi3 Glass2092; look enndoor1 doorbashouZHONGYAO; look enndoor2 TriggerZHONGYAO; on bangongshi3; off ket1 huode bangongshi1 enndoor1 enndoor2"},
        {"main1", "look AITarget Dummy; look ZUAI helpzuai; off AITarget; on ZUAI"},
        {"tongyong1", "on quxiao1 quxiao2 quxiao3 quxiao4 quxiao5 quxiao6 quxiao7 quxiao8 quxiao9 quxiao10 quxiao11 quxiao12 quxiao13 quxiao14 quxiao15 quxiao16 quxiao17 quxiao18 quxiao19 quxiao110"},
        {"tongyong2", "off baoliu1 baoliu2 baoliu3 baoliu4 baoliu5 baoliu6 baoliu7 baoliu8 baoliu9 baoliu10 baoliu11 baoliu12 baoliu13 baoliu14 baoliu15 baoliu16 baoliu17 baoliu18 baoliu19 baoliu110"},
        {"watch", "look handtishi handmain5; on handtishi"},
        {"xiaochunvgui", "look nvgui nvgui3; off nvgui glass1; on glass2"},
        {"xin", "look handtishi handmain7; off dixiadoor1 dixiadoor2; on handtishi; off xiayilou"},
        {"xinlikongju", "on qiang"},
        {"yilou", "look wenti wenti; look zi nvguihelp; look nvgui nvgui3; look bangongshimen1 bangongshidezhuozi; look bangongshimen2 doorbashoubangongshikey; look bangongshimen3 Triggerbangongshikey; look xiaochu loudi; off bangongshimen1 bangongshimen2 bangongshimen3 xiaochu nvgui zi wenti"},
        {"zhuxian", "on startgamemain; off gamePlayerui lightmain guang helpfirst flashing"},
    };
    return texts;
}

// Turns one program text into steps. "find gb1 gbname1; find gb2 gbname2; off gb1 gb2" gives four:
// Find gb1, Find gb2, Off gb1 and Off gb2, since a switch with several fields becomes one step per
// field.
std::vector<StartStep> parse(const std::string& text) {
    std::vector<StartStep> steps;
    std::stringstream all(text);
    std::string part;
    // Splitting happens before the words are read, so a tag cannot contain a semicolon. An empty
    // part, such as one after a trailing semicolon, adds no step.
    while (std::getline(all, part, ';')) {
        std::stringstream words(part);
        std::string verb, field;
        words >> verb;
        if (verb == "look" || verb == "find") {
            words >> field;
            std::string key;
            // The key is the rest of the part because tags may contain spaces: "look Target 3 GUI
            // Objs" gives the field "Target" and the key "3 GUI Objs". std::ws drops the blank
            // before the key, but blanks at its end would stay and become part of the tag.
            std::getline(words >> std::ws, key);
            steps.push_back({verb == "look" ? StartStep::Kind::Look : StartStep::Kind::Find, field, key});
        } else {
            while (words >> field) steps.push_back({verb == "on" ? StartStep::Kind::On : StartStep::Kind::Off, field, {}});
        }
    }
    return steps;
}

}  // namespace

// The returned reference stays valid until the program ends: the cache is static, its entries are
// never removed, and an unordered_map does not move its elements when it grows. The cache is
// filled without a lock, so calls must not overlap on several threads.
const std::vector<StartStep>& startProgram(const ClassInfo& cls) {
    static std::unordered_map<std::string, std::vector<StartStep>> parsed;
    static const std::vector<StartStep> none;
    // The nearest class with a text wins and the walk stops there. A derived class with its own
    // text therefore replaces the base class's steps and has to repeat those it still needs.
    for (const ClassInfo* c = &cls; c; c = c->parent) {
        auto text = programTexts().find(c->name);
        if (text == programTexts().end()) continue;
        // The entry is stored under the class that owns the text, so derived classes without one
        // share a single parsed list. Parsing happens only when the entry is new.
        auto [it, added] = parsed.try_emplace(c->name);
        if (added) it->second = parse(text->second);
        return it->second;
    }
    return none;
}

}  // namespace shadeon::app::check
