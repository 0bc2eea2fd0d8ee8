/*
 * Enters the horror scripts into the class registry through one function, one registerClass call
 * per concrete script. The classes describe themselves through a static describe(), which gives
 * the name, the base and the fields, so this list holds types only. A new script therefore needs
 * its include above and its own call below.
 */
#include "horror/HorrorClasses.h"

#include "anim/Anim.h"
#include "core/ClassRegistry.h"
#include "horror/basic.h"
#include "horror/daofuchuangkou.h"
#include "horror/daojiaoqifu.h"
#include "horror/FadeInOut.h"
#include "horror/FadeInOutText.h"
#include "horror/flash2.h"
#include "horror/Flashlight.h"
#include "horror/KAICHANG.h"
#include "horror/LEIYUTIAN.h"
#include "horror/LOUYUYIN.h"
#include "horror/Move.h"
#include "horror/RenderDepth.h"
#include "horror/RUNskill.h"
#include "horror/PickUp.h"
#include "horror/ryrx.h"
#include "horror/skillCD.h"
#include "horror/xianzhen.h"
#include "horror/zhuanhuan.h"
#include "horror/zhuxian.h"
#include "horror/AI.h"
#include "horror/AIthree.h"
#include "horror/AItwo.h"
#include "horror/book.h"
#include "horror/cancel.h"
#include "horror/carmmmmm.h"
#include "horror/Check_obj.h"
#include "horror/chufa.h"
#include "horror/chufasound.h"
#include "horror/chupeng.h"
#include "horror/computerziliao.h"
#include "horror/DLCAI.h"
#include "horror/DOORLOCK.h"
#include "horror/duobi.h"
#include "horror/enter.h"
#include "horror/fuyilou.h"
#include "horror/ghostscary.h"
#include "horror/ghostscr.h"
#include "horror/ghostwall.h"
#include "horror/guizi.h"
#include "horror/huaxueshiyanshi.h"
#include "horror/jiaosheng.h"
#include "horror/key1.h"
#include "horror/main1.h"
#include "horror/MAINER.h"
#include "horror/muban.h"
#include "horror/NEWSPAPER.h"
#include "horror/nvguisongyaoshi.h"
#include "horror/PHONE.h"
#include "horror/SUCCESS.h"
#include "horror/tongyong1.h"
#include "horror/tongyong2.h"
#include "horror/watch.h"
#include "horror/xiaochu.h"
#include "horror/xiaochunvgui.h"
#include "horror/xin.h"
#include "horror/xinlikongju.h"
#include "horror/yilou.h"

namespace shadeon::game {

void registerHorrorClasses() {
    using shadeon::registerClass;
    shadeon::registerAnimClasses();
    // Story triggers: scenery swaps, keys and doors, notes, hints, the end of a chapter.
    registerClass<fuyilou>();
    registerClass<tongyong1>();
    registerClass<tongyong2>();
    registerClass<nvguisongyaoshi>();
    registerClass<muban>();
    registerClass<guizi>();
    registerClass<SUCCESS>();
    registerClass<yilou>();
    registerClass<key1>();
    registerClass<xin>();
    registerClass<DOORLOCK>();
    registerClass<book>();
    // PHONE and NEWSPAPER overwrite most or all of their described object fields with tag look-ups
    // in onStart, so a value set beforehand does not last. The exceptions are baozhia and baozhib,
    // which PHONE uses as they were set.
    registerClass<PHONE>();
    registerClass<NEWSPAPER>();
    registerClass<computerziliao>();
    registerClass<huaxueshiyanshi>();
    registerClass<watch>();
    registerClass<cancel>();
    registerClass<chupeng>();
    registerClass<xiaochu>();
    registerClass<carmmmmm>();
    registerClass<jiaosheng>();
    registerClass<Check_obj>();
    registerClass<enter>();
    // Scare events.
    registerClass<ghostwall>();
    registerClass<ghostscary>();
    registerClass<ghostscr>();
    registerClass<xiaochunvgui>();
    registerClass<chufa>();
    registerClass<chufasound>();
    // MAINER derives from StoryTrigger like the phone and the newspaper; only its place in this
    // list differs.
    registerClass<MAINER>();
    registerClass<xinlikongju>();
    registerClass<main1>();
    // Fades, texts and the opening.
    registerClass<FadeInOut>();
    // Besides its fields this class describes two handlers, FadeInText and FadeOutText, each
    // taking a speed.
    registerClass<FadeInOutText>();
    registerClass<basic>();
    // The 28 second countdown is not among the described fields, so changing it means changing the
    // class. The same holds for the waits in LEIYUTIAN, LOUYUYIN and RUNskill.
    registerClass<KAICHANG>();
    // The sprint skill, the hand lights, ambience and set-up.
    registerClass<RUNskill>();
    registerClass<skillCD>();
    // FlickerState is a plain struct and not named as a base in describe(), so Flashlight lists
    // motionFactor and batteryPower itself.
    registerClass<Flashlight>();
    registerClass<flash2>();
    registerClass<PickUp>();
    registerClass<LEIYUTIAN>();
    registerClass<LOUYUYIN>();
    registerClass<daojiaoqifu>();
    registerClass<daofuchuangkou>();
    registerClass<zhuanhuan>();
    registerClass<zhuxian>();
    registerClass<ryrx>();
    registerClass<Move>();
    registerClass<xianzhen>();
    registerClass<RenderDepth>();
    // Ghost pursuers and the refuge zone.
    registerClass<AI>();
    registerClass<AItwo>();
    // The rule sets kAItwo and kAIthree differ only in steersEveryFrame. GhostPursuer has pure
    // virtual functions and cannot be created itself, so it has no call here.
    registerClass<AIthree>();
    registerClass<DLCAI>();
    registerClass<duobi>();
}

}  // namespace shadeon::game
