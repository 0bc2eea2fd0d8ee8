#include <chrono>
#include <thread>

#include "FlowFixture.h"
#include "SceneText.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/Transform.h"
#include "core/World.h"
#include "flow/CurrentIP.h"
#include "flow/NetworkUI.h"
#include "input/InputScript.h"
#include "input/ScriptedInputBackend.h"
#include "io/HostAddress.h"
#include "net/NetworkManager.h"
#include "ui/UiActions.h"
#include "ui/UiButton.h"
#include "ui/UiInputField.h"
#include "ui/UiText.h"

using namespace shadeon::game;

namespace flowtest {
namespace {

using namespace shadeon;
using test::componentAt;

struct FixedLookup : HostAddressLookup {
    std::optional<std::string> name;
    std::optional<std::vector<HostAddress>> addresses;
    std::optional<std::string> hostName() const override { return name; }
    std::optional<std::vector<HostAddress>> resolve(const std::string&) const override { return addresses; }
};

TEST_F(FlowTest, AddressLabelShowsTheFirstIpv4OrNothing) {
    FixedLookup lookup;
    world.provide<HostAddressLookup>(&lookup);
    struct Case {
        std::optional<std::string> name;
        std::optional<std::vector<HostAddress>> addresses;
        const char* shown;
    };
    const Case table[] = {
        {"phone", std::vector<HostAddress>{{HostAddress::Family::IPv6, "fe80::2"}, {HostAddress::Family::IPv4, "192.168.0.7"}},
         "当前IP：<color=red>192.168.0.7</color>"},
        {"phone", std::nullopt, "当前IP：<color=red></color>"},  // the look-up fails
        {std::nullopt, std::nullopt, "当前IP：<color=red></color>"},
    };
    for (const Case& c : table) {
        lookup.name = c.name;
        lookup.addresses = c.addresses;
        ASSERT_TRUE(world.scenes().loadSceneNow("Lobby"));
        frames(1);
        EXPECT_EQ(componentAt<UiText>(world, "Canvas/Address").text(), c.shown);
    }
    world.provide<HostAddressLookup>(nullptr);
}

TEST_F(FlowTest, LobbyButtonsFoundByNameAndDesignerSetOnesKept) {
    ASSERT_TRUE(world.scenes().loadSceneNow("Lobby"));
    frames(1);
    auto& ui = componentAt<NetworkUI>(world, "Network");
    EXPECT_EQ(ui.hostButton.get(), &componentAt<UiButton>(world, "Canvas/HostButton"));
    EXPECT_EQ(ui.clientButton.get(), &componentAt<UiButton>(world, "Canvas/ClientButton"));
    EXPECT_EQ(ui.ipInput.get(), &componentAt<UiInputField>(world, "Canvas/IPInput"));
    const std::vector<std::string> expected{"start", "OfflineSet"};
    std::vector<std::string> logged;
    for (const LogEntry& e : world.log().entries()) logged.push_back(e.text);
    EXPECT_EQ(logged, expected);

    // Set by the designer: the look-up leaves it alone.
    ASSERT_EQ(test::sceneRefusal(world, R"({"objects": [
        {"name": "UI", "components": [{"type": "NetworkUI", "fields": {"hostButton": "Mine"}}]},
        {"name": "Mine", "components": [{"type": "UiButton"}]},
        {"name": "HostButton", "components": [{"type": "UiButton"}]}]})"),
              "");
    EXPECT_EQ(componentAt<NetworkUI>(world, "UI").hostButton.get(), &componentAt<UiButton>(world, "Mine"));
}

// Two worlds on the loopback address: one hosts from its lobby, the other types the address and
// joins; both end in the LAN room with a figure for each player.
TEST_F(FlowTest, TwoLobbiesMeetInTheLanRoom) {
    app::StandardWorld other{gameScenes()};
    World& joiner = other.world();
    standard.network().setSettings({});  // the lobby sets the rest; only the port differs
    ASSERT_TRUE(world.scenes().loadSceneNow("Lobby"));
    ASSERT_TRUE(joiner.scenes().loadSceneNow("Lobby"));
    frames(1);
    joiner.step(1.0 / 60);
    NetSettings s = standard.network().settings();
    s.port = 0;  // a free port for the test
    standard.network().setSettings(s);
    clickObject(*world.find("Canvas/HostButton"));
    clickObject(*world.find("Canvas/HostButton"));  // a second press hosts again
    EXPECT_EQ(std::count_if(world.log().entries().begin(), world.log().entries().end(),
                            [](const LogEntry& e) { return e.text == "StartHost"; }),
              2);
    const int port = standard.network().boundPort();
    ASSERT_GT(port, 0);
    NetSettings js = other.network().settings();
    js.port = port;
    other.network().setSettings(js);
    typeObject(*joiner.find("Canvas/IPInput"), "127.0.0.1");
    clickObject(*joiner.find("Canvas/ClientButton"));
    EXPECT_EQ(other.network().networkAddress(), "127.0.0.1");
    bool met = false;
    for (int i = 0; i < 300 && !met; ++i) {
        frames(1);
        joiner.step(1.0 / 60);
        met = scene() == "Main" && joiner.scenes().activeSceneName() == "Main" && world.find("NetPlayer2") &&
              joiner.find("NetPlayer1") && joiner.find("NetPlayer2");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(met);
    EXPECT_EQ(world.find("NetPlayer1")->transform().children().size(), 1u);  // the prefab's figure
    // The joiner walks its own figure with the axes; the host sees it go, and the host's
    // figure stays where it is on both sides.
    ScriptedInputBackend walk(InputScript::parse("0 axis Vertical 1\n", "walk.input"));
    other.input().setBackend(&walk);
    const Vec3 start = joiner.find("NetPlayer2")->transform().position();
    const Vec3 hostStart = joiner.find("NetPlayer1")->transform().position();
    for (int i = 0; i < 60; ++i) {
        joiner.step(1.0 / 60);
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    other.input().setBackend(nullptr);
    const Vec3 walked = joiner.find("NetPlayer2")->transform().position();
    EXPECT_NEAR(walked.z - start.z, 3.0f, 0.1f);  // a second at 3 m/s
    EXPECT_GT(world.find("NetPlayer2")->transform().position().z - start.z, 2.5f);
    EXPECT_EQ(joiner.find("NetPlayer1")->transform().position(), hostStart);
    // LEAVE in the room ends the session and goes back to the lobby.
    clickObject(*joiner.find("Canvas/LEAVE"));
    joiner.step(1.0 / 60);
    EXPECT_EQ(joiner.scenes().activeSceneName(), "Lobby");
    EXPECT_EQ(other.network().role(), NetworkManager::Role::Offline);
}

}  // namespace
}  // namespace flowtest
