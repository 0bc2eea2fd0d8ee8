#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// The computer files: unlock the door note, show the file text and the ghost wall, and take the
// arrow hint away. The script's own object (ziji) goes only from the first stay on, not on enter;
// leaving starts the clock sound (zhongsound).
// Looked up before the first frame: xinxi <- "handmain2", ziliaodai <- "ziliao233",
// ziliaooo <- "ghostwall", handtishi <- "hand00001", doorlock <- "doorshuoming".
class computerziliao : public StoryTrigger {
public:
    ObjectRef xinxi, ziliaodai, ziliaooo, handtishi, doorlock;
    ObjectRef main2, GAMETISHIJIANTOU, zhongsound, ziji;

    void onStart() override {
        xinxi = lookUp("handmain2");
        ziliaodai = lookUp("ziliao233");
        ziliaooo = lookUp("ghostwall");
        handtishi = lookUp("hand00001");
        doorlock = lookUp("doorshuoming");
        off({doorlock, xinxi, ziliaooo});
        on({ziliaodai, handtishi});
        off({main2});
        on({GAMETISHIJIANTOU});
        off({zhongsound});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override {
        reveal();
        off({ziji});
    }
    void onVolumeLeave(shadeon::Collider&) override {
        on({doorlock});
        off({xinxi, ziliaodai, handtishi});
        on({zhongsound});
        off({ziji});
    }

    static void describe(shadeon::ClassBuilder<computerziliao>& c) {
        c.name("computerziliao").base<StoryTrigger>();
        c.field("xinxi", &computerziliao::xinxi).field("ziliaodai", &computerziliao::ziliaodai);
        c.field("ziliaooo", &computerziliao::ziliaooo).field("handtishi", &computerziliao::handtishi);
        c.field("doorlock", &computerziliao::doorlock).field("main2", &computerziliao::main2);
        c.field("GAMETISHIJIANTOU", &computerziliao::GAMETISHIJIANTOU).field("zhongsound", &computerziliao::zhongsound);
        c.field("ziji", &computerziliao::ziji);
    }

private:
    void reveal() {
        on({doorlock, ziliaooo, xinxi});
        off({ziliaodai});
        on({handtishi, main2});
        off({GAMETISHIJIANTOU});
    }
};

}  // namespace shadeon::game
