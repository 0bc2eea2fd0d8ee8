/*
 * Runs a blackjack table as a state machine whose progress sits in m_state and the two hands. Keys
 * and button messages lead to the same three entries: OnHitMe acts at once, while reset and stop
 * start coroutines that pause between cards. Both coroutines hold the game in Resolving while they
 * wait, and the guards in OnHitMe, OnReset and OnStop turn away input that doesn't fit the state.
 * A reset leads to Started, a hit may lead to PlayerBusted, and a stop lets the dealer draw until
 * TryFinalize names a result.
 */
#include "cards/CardGame.h"

#include "core/Behaviour.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "render/MeshRenderer.h"

namespace shadeon::game {

using shadeon::Ref;
using shadeon::Vec3;

void CardGame::onStart() {
    // From Invalid only a reset gets anywhere, so hit and stop do nothing before the first deal.
    m_state = GameState::Invalid;
    if (Deck) Deck->Initialize();
    auto child = [&](const char* name) -> shadeon::SceneObject* {
        shadeon::Transform* t = transform().find(name);
        return t ? &t->object() : nullptr;
    };
    PlayerWins = child("MessagePlayerWins");
    DealerWins = child("MessageDealerWins");
    NobodyWins = child("MessageTie");
    ShowMessage("");
    Buttons = {child("Button1"), child("Button2"), child("Button3")};
    updateButtons();
}

void CardGame::onFrame() {
    if (const shadeon::Input* input = world().tryService<shadeon::Input>()) {
        if (input->keyDown(shadeon::Key::F1)) StartReset();
        else if (input->keyDown(shadeon::Key::F2)) OnHitMe();
        else if (input->keyDown(shadeon::Key::F3)) StartStop();
    }
    updateButtons();
}

void CardGame::updateButtons() {
    const shadeon::Color blue = shadeon::Color::blue(), red = shadeon::Color::red();
    const bool started = m_state == GameState::Started;
    // The red states of hit and stop mirror the guards in OnHitMe and OnStop, so a change to
    // either guard needs the same change here.
    const shadeon::Color colors[3] = {blue, started ? blue : red,
                                      started || m_state == GameState::PlayerBusted ? blue : red};
    for (int i = 0; i < 3; ++i) {
        if (!Buttons[i]) continue;
        if (auto* r = Buttons[i]->getComponent<shadeon::MeshRenderer>()) {
            shadeon::MaterialPtr m = r->material(0);
            if (m->color != colors[i]) m->color = colors[i];
        }
    }
}

void CardGame::OnButton(const std::string& msg) {
    log().info("OnButton = " + msg);
    if (msg == "Reset") StartReset();
    else if (msg == "Hit") OnHitMe();
    else if (msg == "Stop") StartStop();
}

void CardGame::StartReset() { startRoutine(OnReset(this)); }
void CardGame::StartStop() { startRoutine(OnStop(this)); }

void CardGame::OnHitMe() {
    if (m_state != GameState::Started) return;
    dealTo(m_player, false);
    // A bust closes hit but leaves stop open; the dealer's win is announced once OnStop runs
    // TryFinalize.
    if (GetPlayerScore() > 21) m_state = GameState::PlayerBusted;
}

void CardGame::ShowMessage(const std::string& msg) {
    if (PlayerWins) PlayerWins->setActive(msg == "Player");
    if (DealerWins) DealerWins->setActive(msg == "Dealer");
    if (NobodyWins) NobodyWins->setActive(msg == "Nobody");
}

int CardGame::Value(const Card* card) {
    if (!card) return 0;
    const int pattern = card->Definition.Pattern;
    return pattern == 0 ? 10 : pattern == 1 ? 11 : pattern;
}

int CardGame::GetScore(const std::vector<Ref<Card>>& cards) {
    int score = 0;
    bool soft = false;  // an ace still counted as 11
    for (const Ref<Card>& card : cards) {
        const int v = Value(card.get());
        // Cards are weighed in hand order: 10, 5, ace goes 10, 15, and then the ace adds 1 because
        // 26 would be too much, giving 16.
        if (score + v <= 21) {
            score += v;
            if (v == 11) soft = true;
        } else if (v == 11) {
            score += 1;
        } else {
            // An ace held at 11 falls back to 1 to make room: ace, 5, king goes 11, 16, then 16 -
            // 10 + 10 = 16.
            if (soft) {
                score -= 10;
                soft = false;
            }
            score += v;
        }
    }
    return score;
}

bool CardGame::natural(const std::vector<Ref<Card>>& hand) { return hand.size() == 2 && GetScore(hand) == 21; }

// The order of the tests is the rule of the game. A busted player loses before the dealer's hand
// is looked at, and a two-card 21 beats a longer 21. A dealer who isn't ahead must draw below 18:
// against 19, a dealer at 17 returns false, at 18 loses and at 19 ties.
bool CardGame::TryFinalize(int playerScore, int dealer) {
    const char* winner = nullptr;
    if (playerScore >= 22) winner = "Dealer";
    else if (dealer >= 22) winner = "Player";
    else if (dealer > playerScore) winner = "Dealer";
    else if (natural(m_player) != natural(m_dealer)) winner = natural(m_player) ? "Player" : "Dealer";
    else if (dealer < 18) return false;
    else winner = playerScore == dealer ? "Nobody" : "Player";
    ShowMessage(winner);
    const std::string w = winner;
    m_state = w == "Dealer" ? GameState::DealerWins : w == "Player" ? GameState::PlayerWins : GameState::NobodyWins;
    return true;
}

void CardGame::clearTable() {
    for (auto* hand : {&m_dealer, &m_player}) {
        for (const Ref<Card>& card : *hand)
            if (card) world().destroy(card->object());
        hand->clear();
    }
}

void CardGame::dealTo(std::vector<Ref<Card>>& hand, bool dealer) {
    if (!Deck) return;
    const CardDef* def = Deck->Pop();
    if (!def) return;
    shadeon::SceneObject& obj = world().createObject("Card");
    Card& card = obj.addComponent<Card>();
    card.Definition = *def;
    obj.transform().setParent(&Deck->transform(), true);
    card.TryBuild();
    // The hand's size before the card is added serves as its slot. A third card has k = 2 and
    // lands at (1, 2, -0.2) for the dealer or (0, -3.3, -0.2) for the player; the z step keeps
    // overlapping cards at different depths.
    const float k = static_cast<float>(hand.size());
    const Vec3 from = GetDeckPosition();
    const Vec3 to = dealer ? Vec3{2 * k - 3, 2, -0.1f * k} : Vec3{1.5f * k - 3, -0.15f * k - 3, -0.1f * k};
    obj.transform().setPosition(from);
    // The card counts in the score from here on, while it is still flying.
    hand.push_back(&card);
    card.SetFlyTarget(from, to, FlyTime);
}

shadeon::Routine CardGame::OnReset(Ref<CardGame> self) {
    if (!self || self->m_state == GameState::Resolving) co_return;  // a game is being dealt or resolved
    // Set before the first wait, so that a reset, hit or stop arriving during the deal is refused.
    self->m_state = GameState::Resolving;
    self->ShowMessage("");
    self->clearTable();
    if (self->Deck) {
        self->Deck->Reset();
        self->Deck->Shuffle();
    }
    self->dealTo(self->m_dealer, true);
    co_await shadeon::waitSeconds(DealTime);
    // The game may have been destroyed during the wait, so the reference is tested again before
    // each further use.
    if (!self) co_return;
    self->dealTo(self->m_dealer, true);
    co_await shadeon::waitSeconds(DealTime);
    if (!self) co_return;
    self->dealTo(self->m_player, false);
    co_await shadeon::waitSeconds(DealTime);
    if (!self) co_return;
    self->dealTo(self->m_player, false);
    self->m_state = GameState::Started;
}

shadeon::Routine CardGame::OnStop(Ref<CardGame> self) {
    if (!self || (self->m_state != GameState::Started && self->m_state != GameState::PlayerBusted)) co_return;
    self->m_state = GameState::Resolving;
    self->updateButtons();
    // One reading is enough, since neither OnHitMe nor OnReset changes the player's hand while the
    // state is Resolving.
    const int playerScore = self->GetPlayerScore();
    for (;;) {
        const int dealer = self->GetDealerScore();
        self->log().info("Player=" + std::to_string(playerScore) + "  Dealer=" + std::to_string(dealer));
        // Tested before drawing, so a dealer who is already ahead takes no card.
        if (self->TryFinalize(playerScore, dealer)) co_return;
        self->log().info("HitDealer");
        self->dealTo(self->m_dealer, true);
        // 1.5 * 0.35 = 0.525 s, just longer than the 0.5 s flight, so the card lands before the
        // next decision.
        co_await shadeon::waitSeconds(1.5 * DealTime);
        if (!self) co_return;
    }
}

void CardGame::describe(shadeon::ClassBuilder<CardGame>& c) {
    c.name("CardGame").base<shadeon::Behaviour>();
    c.field("Deck", &CardGame::Deck).field("m_state", &CardGame::m_state);
    c.handler("OnButton", &CardGame::OnButton).handler("OnHitMe", &CardGame::OnHitMe);
    // These handler names map to the starters, because the functions called OnReset and OnStop are
    // coroutines that need startRoutine.
    c.handler("OnReset", &CardGame::StartReset).handler("OnStop", &CardGame::StartStop);
    c.handler("ShowMessage", &CardGame::ShowMessage);
}

}  // namespace shadeon::game
