// The blackjack table: scores, the outcome rules, the deal and its refusal, messages, button
// colours, the keys and clicks on the button objects.
#include "CardFixture.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "core/World.h"

using namespace shadeon::game;

namespace cardtest {
namespace {

using GS = CardGame::GameState;
using shadeon::Color;
using shadeon::Key;

// Plays the table through keys, clicks, taps and direct calls, and reads the result from the
// state, the hands, the log, the messages and the button colours. A reset passes through Resolving
// to Started; a hit can lead to PlayerBusted; a stop passes through Resolving to one of the three
// results. Both routines run over several frames, so a test calls settle before it looks at the
// outcome. Many tests write the hands, the stack and m_state directly, which makes the outcome
// independent of the shuffle.
class CardGameTest : public TableTest {
protected:
    // Runs frames while a routine deals or resolves; false when it has not ended in `limit`.
    bool settle(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            // The state is read before a step, so a game that isn't resolving costs no frame. The
            // default limit of 600 frames is ten seconds of game time.
            if (game->m_state != GS::Resolving) return true;
            world.step(kFrame);
        }
        return false;
    }
    std::string shown() const {
        std::string out;
        // The names are joined without a separator, so comparing the result with one name also
        // proves that the other two messages are hidden.
        for (const char* name : {"MessagePlayerWins", "MessageDealerWins", "MessageTie"})
            if (child(name).activeSelf()) out += name;
        return out;
    }
};

TEST_F(CardGameTest, ScoresCountAcesOneOrEleven) {
    struct Case {
        std::initializer_list<int> cards;
        int score;
    };
    // A court card, 0, counts ten. One ace counts eleven as long as the hand stays within 21: 1,
    // 1, 9 is 11 + 1 + 9 = 21, but 1, 6, 10 would be 27 and falls to 17. The last hand is over 21
    // even with its ace as one: 1 + 5 + 10 + 10 = 26.
    const Case cases[] = {
        {{}, 0},         {{1, 1}, 12},       {{1, 1, 9}, 21},     {{1, 6, 10}, 17},  {{10, 5, 1}, 16},
        {{0, 0}, 20},    {{1, 0}, 21},       {{1, 1, 1, 1}, 14},  {{1, 9, 1}, 21},   {{5, 1, 1, 10}, 17},
        {{0, 0, 2}, 22}, {{1, 5, 0, 0}, 26},
    };
    for (const Case& c : cases) {
        std::string label;
        for (int p : c.cards) label += std::to_string(p) + " ";
        EXPECT_EQ(CardGame::GetScore(hand(c.cards)), c.score) << label;
    }
    EXPECT_EQ(CardGame::Value(nullptr), 0);
}

TEST_F(CardGameTest, StopResolvesByTheTableRules) {
    struct Case {
        const char* name;
        std::initializer_list<int> player, dealer, draws;
        GS want;
        std::size_t dealerCards;
    };
    // The dealer draws while below 18 and not ahead of the player, unless the player holds a
    // natural, which is 21 in two cards. With 20 against 12 the dealer takes 3 for 15 and 5 for
    // 20, then stops at the tie. A natural beats a 21 made of three cards, and two naturals tie.
    const Case cases[] = {
        {"12 against 15: no draw", {0, 2}, {0, 5}, {9}, GS::DealerWins, 2},
        {"17 against 17: the dealer draws", {0, 7}, {0, 7}, {2}, GS::DealerWins, 3},
        {"three-card 21 against a natural", {0, 5, 6}, {1, 0}, {}, GS::DealerWins, 2},
        {"a natural against a three-card 21", {1, 0}, {0, 5, 6}, {}, GS::PlayerWins, 3},
        {"a natural against 15: no draw", {1, 0}, {0, 5}, {6}, GS::PlayerWins, 2},
        {"two naturals", {1, 0}, {0, 1}, {}, GS::NobodyWins, 2},
        {"the dealer busts", {0, 8}, {0, 6}, {10}, GS::PlayerWins, 3},
        {"a tie at 18", {0, 8}, {0, 8}, {}, GS::NobodyWins, 2},
        {"the dealer leads below 18", {0, 6}, {0, 7}, {}, GS::DealerWins, 2},
        {"a higher player score at 18", {0, 9}, {0, 8}, {}, GS::PlayerWins, 2},
        {"the dealer draws twice to a tie", {0, 0}, {0, 2}, {3, 5}, GS::NobodyWins, 4},
    };
    for (const Case& c : cases) {
        game->m_player = hand(c.player);
        game->m_dealer = hand(c.dealer);
        stack(c.draws);
        // The state is forced to Started last, once the hands and the stack are ready, because a
        // stop is refused in the states that follow a finished round.
        game->m_state = GS::Started;
        world.log().clear();
        press(Key::F3);
        ASSERT_TRUE(settle()) << c.name;
        EXPECT_EQ(game->m_state, c.want) << c.name;
        EXPECT_EQ(game->m_dealer.size(), c.dealerCards) << c.name;
        // The dealer's draw is the one step that logs this text, so it must appear exactly in the
        // rows where the hand has grown.
        EXPECT_EQ(world.log().contains("HitDealer"), c.dealerCards > c.dealer.size()) << c.name;
        const std::string message = c.want == GS::DealerWins   ? "MessageDealerWins"
                                    : c.want == GS::PlayerWins ? "MessagePlayerWins"
                                                               : "MessageTie";
        EXPECT_EQ(shown(), message) << c.name;
    }
}

TEST_F(CardGameTest, StopLogsBothScoresEachRound) {
    game->m_player = hand({0, 7});
    game->m_dealer = hand({0, 7});
    stack({2});
    game->m_state = GS::Started;
    game->StartStop();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(logged("Player=17  Dealer=17"));
    // The 2 from the stack turns 17 into 19, and the scores are logged again after the draw.
    EXPECT_TRUE(logged("Player=17  Dealer=19"));
}

TEST_F(CardGameTest, ABustThenStopLosesWithoutADealerCard) {
    game->m_player = hand({0, 9});
    game->m_dealer = hand({0, 2});
    // The 5 takes the player from 19 to 24. The dealer's 12 would normally call for a card, so the
    // 9 left on the stack at the end shows that a bust ends the round without one.
    stack({5, 9});
    game->m_state = GS::Started;
    press(Key::F2);
    EXPECT_EQ(game->m_player.size(), 3u);
    EXPECT_EQ(game->m_state, GS::PlayerBusted);
    press(Key::F2);  // no more hits once busted
    EXPECT_EQ(game->m_player.size(), 3u);
    EXPECT_EQ(buttonColor(2), Color::red());
    // Stop stays available after a bust, because the round is resolved only when the player stops.
    EXPECT_EQ(buttonColor(3), Color::blue());
    press(Key::F3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(game->m_state, GS::DealerWins);
    EXPECT_EQ(game->m_dealer.size(), 2u);
    EXPECT_EQ(deck->Count(), 1);
    EXPECT_EQ(shown(), "MessageDealerWins");
}

TEST_F(CardGameTest, HitAndStopOnlyWhenTheStateAllows) {
    // Started and PlayerBusted are left out, since a stop is accepted in both.
    const GS states[] = {GS::Invalid, GS::Resolving, GS::DealerWins, GS::PlayerWins, GS::NobodyWins};
    for (GS s : states) {
        game->m_player = hand({0, 2});
        game->m_dealer = hand({0, 5});
        stack({3, 4});
        game->m_state = s;
        game->OnHitMe();
        game->StartStop();
        // A stop that was wrongly accepted would run as a routine, so two frames give it time to
        // draw a card or change the state.
        frames(2);
        EXPECT_EQ(game->m_state, s);
        EXPECT_EQ(game->m_player.size(), 2u);
        EXPECT_EQ(deck->Count(), 2);
    }
}

TEST_F(CardGameTest, ResetDealsFourCardsToTheirPlacesAndRefusesASecondResetMeanwhile) {
    EXPECT_EQ(game->m_state, GS::Invalid);
    EXPECT_EQ(shown(), "");
    world.random().setSeed(4);
    press(Key::F1);
    EXPECT_EQ(game->m_state, GS::Resolving);
    // The first card goes to the dealer, and the deal is still under way after the two frames of
    // the key press.
    ASSERT_EQ(game->m_dealer.size(), 1u);
    // The reference turns false once its card is destroyed, which is how the test tells a refused
    // reset from one that cleared the table.
    const shadeon::Ref<Card> first = game->m_dealer[0];
    frames(3);
    press(Key::F1);  // refused: the deal is running
    game->OnButton("Reset");
    ASSERT_TRUE(settle());
    EXPECT_EQ(game->m_state, GS::Started);
    EXPECT_TRUE(first);  // the first deal's cards were not cleared away
    EXPECT_EQ(game->m_dealer[0].get(), first.get());
    EXPECT_EQ(deck->Count(), 48);
    frames(40);  // every flight has ended
    // The dealer's cards are 2 apart; the player's are 1.5 apart and drop by 0.15. The second card
    // of a hand lies 0.1 nearer to the camera, which looks along +z, so it covers the first where
    // they overlap.
    const Vec3 dealer[] = {{-3, 2, 0}, {-1, 2, -0.1f}}, player[] = {{-3, -3, 0}, {-1.5f, -3.15f, -0.1f}};
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(game->m_dealer[k]->transform().position(), dealer[k]) << k;
        EXPECT_EQ(game->m_player[k]->transform().position(), player[k]) << k;
        EXPECT_EQ(game->m_dealer[k]->transform().parent(), &deck->transform());
        EXPECT_TRUE(game->m_player[k]->m_built);
    }
    // A new game after the result clears the table.
    game->m_state = GS::DealerWins;
    // Stages a finished round with its message showing, so that the reset has both cards and a
    // message to clear.
    game->ShowMessage("Dealer");
    press(Key::F1);
    frames(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(shown(), "");
    ASSERT_TRUE(settle());
    EXPECT_EQ(deck->Count(), 48);
}

TEST_F(CardGameTest, TheSameSeedDealsTheSameCards) {
    auto deal = [&](uint64_t seed) {
        world.random().setSeed(seed);
        game->m_state = GS::Invalid;
        game->StartReset();
        EXPECT_TRUE(settle());
        std::string out;
        // The dealer's hand comes first and then the player's, so the text also depends on who got
        // which card.
        for (const auto* h : {&game->m_dealer, &game->m_player})
            for (const shadeon::Ref<Card>& c : *h) out += c->Definition.Symbol + c->Definition.Text + " ";
        return out;
    };
    const std::string a = deal(11);
    // The second deal with seed 11 starts with the first deal's cards on the table, so it also
    // shows that an earlier round has no influence.
    EXPECT_EQ(deal(11), a);
    EXPECT_NE(deal(12), a);
}

TEST_F(CardGameTest, ShowMessageShowsOnlyTheNamedWinner) {
    struct Case {
        const char* msg;
        const char* shown;
    };
    const Case cases[] = {{"Dealer", "MessageDealerWins"}, {"Player", "MessagePlayerWins"}, {"Nobody", "MessageTie"},
                          {"dealer", ""},                  {"", ""},                          {"Tie", ""}};
    for (const Case& c : cases) {
        // One message is showing before each row, so names that match nothing, such as "dealer" in
        // lower case or "Tie", have to hide it.
        game->ShowMessage("Player");
        game->ShowMessage(c.msg);
        EXPECT_EQ(shown(), c.shown) << c.msg;
    }
}

TEST_F(CardGameTest, ButtonColoursShowWhatIsAvailable) {
    const Color blue = Color::blue(), red = Color::red();
    struct Case {
        GS state;
        Color hit, stop;
    };
    const Case cases[] = {{GS::Invalid, red, red},      {GS::Started, blue, blue},     {GS::PlayerBusted, red, blue},
                          {GS::Resolving, red, red},    {GS::DealerWins, red, red},    {GS::NobodyWins, red, red}};
    for (const Case& c : cases) {
        game->m_state = c.state;
        // The colours follow the state in the game's own frame, so one step must pass after
        // m_state is changed.
        frames(1);
        EXPECT_EQ(buttonColor(1), blue);
        EXPECT_EQ(buttonColor(2), c.hit);
        EXPECT_EQ(buttonColor(3), c.stop);
    }
}

TEST_F(CardGameTest, ClicksOnButtonObjectsReachTheGame) {
    auto screenOf = [&](const std::string& button) {
        // Projects the button's centre to pixels, so the click goes through the same camera that
        // the game looks through.
        const Vec3 p = cam->worldToScreenPoint(child(button).transform().position());
        return Vec2{p.x, p.y};
    };
    click(screenOf("Button2"));  // hit: nothing to hit yet
    EXPECT_TRUE(logged("OnButton = Hit"));
    EXPECT_EQ(game->m_state, GS::Invalid);
    world.log().clear();
    click({5, 5});  // misses every button
    EXPECT_FALSE(logged("OnButton"));
    EXPECT_EQ(game->m_state, GS::Invalid);
    click(screenOf("Button1"));
    EXPECT_TRUE(logged("OnButton = Reset"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(game->m_state, GS::Started);
    click(screenOf("Button3"));
    EXPECT_TRUE(logged("OnButton = Stop"));
    ASSERT_TRUE(settle());
    // The cards come from an unseeded shuffle, so the test asks just that the round has ended and
    // not who won.
    EXPECT_NE(game->m_state, GS::Started);
    // A tap does the same: on a phone, where a finger also holds the mouse button, and on a
    // computer's touch screen, where it does not.
    for (bool onPhone : {false, true}) {
        world.app().setPlatform(onPhone ? shadeon::Platform::Android : shadeon::Platform::Desktop);
        const bool touchesPressMouse = onPhone;
        world.log().clear();
        tap({5, 5});
        EXPECT_FALSE(logged("OnButton")) << touchesPressMouse;
        tap(screenOf("Button1"));
        EXPECT_EQ(world.log().count(shadeon::LogLevel::Info), 1u) << touchesPressMouse;  // one press, not a touch and a click
        EXPECT_TRUE(logged("OnButton = Reset")) << touchesPressMouse;
        // The deal has to finish before the next pass, or its tap would be refused while the game
        // is resolving.
        ASSERT_TRUE(settle());
    }
    world.log().clear();
    game->OnButton("Deal");
    EXPECT_TRUE(logged("OnButton = Deal"));
    // The scores are logged when a round is resolved, so their absence shows that an unknown
    // message is logged but doesn't act as a stop.
    EXPECT_FALSE(logged("Player="));
}

}  // namespace
}  // namespace cardtest
