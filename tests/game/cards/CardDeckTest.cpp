// The deck: refilling from its composition, the shuffle, drawing, and the standard 52 cards.
#include <algorithm>
#include <set>
#include <utility>

#include "CardFixture.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/World.h"

using namespace shadeon::game;

namespace cardtest {
namespace {

// Follows the cards of a deck from its composition to the draw. m_itemList holds definitions with
// their counts, Reset fills m_cards with pointers to those definitions, Shuffle reorders the
// pointers, and Pop takes the last one. Because the stack points into the item list, a changed
// list needs a Reset before the stack is used again. The tests compare the stack with known
// orders, by name or by pointer, and take their random numbers from the world's generator.
class CardDeckTest : public CardWorldTest {
protected:
    DeckStandard& standardDeck() {
        DeckStandard& d = world.createObject("Deck").addComponent<DeckStandard>();
        // Atlas and Stock are set before Initialize because the deck's cards have to carry both.
        d.Atlas = atlas;
        d.Stock = stock;
        d.Initialize();
        return d;
    }
    static std::vector<std::string> names(const CardDeck& d) {
        std::vector<std::string> out;
        // Lists the stack from bottom to top, so an unshuffled standard deck starts with "Heart A"
        // and ends with "Club K".
        for (const CardDef* c : d.m_cards) out.push_back(c->Symbol + " " + c->Text);
        return out;
    }
};

TEST_F(CardDeckTest, StandardDeckHoldsTheFiftyTwoCardsInSuitOrder) {
    DeckStandard& d = standardDeck();
    EXPECT_TRUE(logged("Atlas = TestAtlas"));
    EXPECT_EQ(d.Count(), 0);  // nothing on the stack before Reset
    ASSERT_EQ(d.m_itemList.size(), 52u);
    d.Reset();
    ASSERT_EQ(d.Count(), 52);
    std::set<std::pair<std::string, std::string>> distinct;
    for (const CardDef* c : d.m_cards) {
        distinct.insert({c->Symbol, c->Text});
        EXPECT_EQ(c->Atlas.get(), atlas);
        EXPECT_EQ(c->Stock.get(), stock);
    }
    EXPECT_EQ(distinct.size(), 52u);
    const CardDef& first = *d.m_cards.front();
    EXPECT_EQ(std::make_pair(first.Symbol, first.Text), std::make_pair(std::string("Heart"), std::string("A")));
    EXPECT_EQ(first.Pattern, 1);
    struct Row {
        int index;
        const char *symbol, *text;
        int pattern;
        const char* image;
    };
    // The index is 13 times the suit's place plus the rank's place, both from 0: the king of
    // spades is 13 + 12 = 25 and the jack of clubs 39 + 10 = 49. Court cards have pattern 0 and a
    // picture, the others their number and no picture.
    const Row rows[] = {{1, "Heart", "2", 2, ""},       {9, "Heart", "10", 10, ""},         {10, "Heart", "J", 0, "H-Jack"},
                        {11, "Heart", "Q", 0, "H-Queen"}, {25, "Spade", "K", 0, "S-King"}, {26, "Diamond", "A", 1, ""},
                        {49, "Club", "J", 0, "C-Jack"},   {51, "Club", "K", 0, "C-King"}};
    for (const Row& r : rows) {
        const CardDef& c = *d.m_cards[r.index];
        EXPECT_EQ(c.Symbol, r.symbol) << r.index;
        EXPECT_EQ(c.Text, r.text) << r.index;
        EXPECT_EQ(c.Pattern, r.pattern) << r.index;
        EXPECT_EQ(c.Image, r.image) << r.index;
        EXPECT_FALSE(c.FullImage);
    }
    const CardDef* top = d.Pop();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Image, "C-King");  // the clubs' king is on top
    EXPECT_EQ(d.Count(), 51);
}

TEST_F(CardDeckTest, ShuffleIsASeededPermutation) {
    DeckStandard& d = standardDeck();
    auto shuffledWith = [&](uint64_t seed) {
        world.random().setSeed(seed);
        // Reset restores the unshuffled order first; without it the second call would permute the
        // result of the first, and equal seeds would give different stacks.
        d.Reset();
        d.Shuffle();
        return names(d);
    };
    d.Reset();
    std::vector<std::string> sorted = names(d);
    const std::vector<std::string> a = shuffledWith(7), again = shuffledWith(7), other = shuffledWith(8);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    EXPECT_NE(a, sorted);
    // Sorting removes the order and keeps the contents, so a lost or doubled card would still show
    // as a difference.
    std::vector<std::string> x = a, y = sorted;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    EXPECT_EQ(x, y);  // the same 52 cards
}

TEST_F(CardDeckTest, ShuffleDrawsOnePositionPerSlotFromTheWholeStack) {
    // Slot i swaps with rangeInt(0, count), drawn in order: the same draws replayed give the order.
    DeckStandard& d = standardDeck();
    d.Reset();
    // Copied before the shuffle, since the replay has to start from the same order.
    std::vector<const CardDef*> expected = d.m_cards;
    shadeon::Random replay(3);
    // The upper bound is exclusive and stays 52 for each slot, so a card that was already swapped
    // can move again. A shuffle that drew from the remaining slots alone, or in another order,
    // would give a different stack.
    for (std::size_t i = 0; i < expected.size(); ++i) std::swap(expected[i], expected[replay.rangeInt(0, 52)]);
    world.random().setSeed(3);
    d.Shuffle();
    EXPECT_EQ(d.m_cards, expected);
}

TEST_F(CardDeckTest, ResetCopiesEachItemCountTimesAndPopEmptiesTheStack) {
    CardDeck& d = world.createObject("Deck").addComponent<CardDeck>();
    // The counts 3, 0 and 1 give a stack of four, 7 7 7 9 from the bottom, so the 9 is drawn first
    // and the 8 doesn't appear.
    d.m_itemList = {DeckItem{3, def("7", "Heart", 7)}, DeckItem{0, def("8", "Heart", 8)}, DeckItem{1, def("9", "Club", 9)}};
    d.Reset();
    ASSERT_EQ(d.Count(), 4);
    EXPECT_EQ(d.m_cards[0], &d.m_itemList[0].Card);
    EXPECT_EQ(d.m_cards[2], &d.m_itemList[0].Card);  // three references to one definition
    EXPECT_EQ(d.Pop()->Text, "9");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.Pop()->Text, "7");
    EXPECT_EQ(d.Pop(), nullptr);
    EXPECT_EQ(d.Count(), 0);
    d.Reset();
    d.Reset();
    EXPECT_EQ(d.Count(), 4);  // refilled, not added to
}

TEST_F(CardDeckTest, ShuffleLeavesAOneCardStackAndAnEmptyOneAlone) {
    CardDeck& d = world.createObject("Deck").addComponent<CardDeck>();
    // Nothing has been reset yet, so this shuffles an empty stack.
    d.Shuffle();
    EXPECT_EQ(d.Count(), 0);
    d.m_itemList = {DeckItem{1, def("A", "Spade", 1)}};
    d.Reset();
    d.Shuffle();
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.m_cards[0]->Text, "A");
}

}  // namespace
}  // namespace cardtest
