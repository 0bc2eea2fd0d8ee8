#pragma once
#include <array>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/CardDeck.h"
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon::game {

// A blackjack table: the player against a dealer, one deck reshuffled for every game. The keys
// F1 (reset), F2 (hit) and F3 (stop) and the three button children drive it; three message
// children announce the result.
class CardGame : public shadeon::Behaviour {
public:
    enum class GameState : int32_t { Invalid = 0, Started = 1, PlayerBusted = 2, Resolving = 3, DealerWins = 4, PlayerWins = 5, NobodyWins = 6 };

    static constexpr float FlyTime = 0.5f;    // flight of a dealt card [Unit: s]
    static constexpr float DealTime = 0.35f;  // pause between dealt cards [Unit: s]

    shadeon::Ref<CardDeck> Deck;  // its transform is the parent of dealt cards
    std::vector<shadeon::Ref<Card>> m_dealer, m_player;
    shadeon::Ref<shadeon::SceneObject> PlayerWins, DealerWins, NobodyWins;
    GameState m_state = GameState::Invalid;
    std::array<shadeon::Ref<shadeon::SceneObject>, 3> Buttons;  // reset, hit, stop

    // "Reset", "Hit" or "Stop"; anything else does nothing.
    void OnButton(const std::string& msg);
    void OnHitMe();
    void StartReset();
    void StartStop();
    // "Dealer", "Player" or "Nobody" shows only that message; anything else hides all three.
    void ShowMessage(const std::string& msg);

    // 10 for pattern 0, 11 for the ace (pattern 1), else the pattern; 0 for no card.
    static int Value(const Card* card);
    // Aces count 11 while that keeps the hand at 21 or below.
    static int GetScore(const std::vector<shadeon::Ref<Card>>& cards);
    int GetDealerScore() const { return GetScore(m_dealer); }
    int GetPlayerScore() const { return GetScore(m_player); }
    // Decides the game when it can, shows the message and returns true.
    bool TryFinalize(int playerScore, int dealer);
    static shadeon::Vec3 GetDeckPosition() { return {-7, 0, 0}; }
    void Shuffle() {}

    void onStart() override;
    void onFrame() override;

    static void describe(shadeon::ClassBuilder<CardGame>& c);

private:
    void updateButtons();
    void dealTo(std::vector<shadeon::Ref<Card>>& hand, bool dealer);
    void clearTable();
    static bool natural(const std::vector<shadeon::Ref<Card>>& hand);
    static shadeon::Routine OnReset(shadeon::Ref<CardGame> self);
    static shadeon::Routine OnStop(shadeon::Ref<CardGame> self);
};

}  // namespace shadeon::game

SHADEON_ENUM_IN(shadeon::game, CardGame::GameState, "Invalid", "Started", "PlayerBusted", "Resolving", "DealerWins", "PlayerWins", "NobodyWins");
