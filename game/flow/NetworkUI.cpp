/*
 * Connects the lobby's buttons to the world's network manager. onCreate fills the missing
 * references by name before onStart adds the click listeners, and each click looks the manager up
 * afresh, so a lobby without one logs an error and does nothing more.
 */
#include "flow/NetworkUI.h"

#include "core/Behaviour.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "net/NetworkManager.h"
#include "ui/UiButton.h"
#include "ui/UiInputField.h"

namespace shadeon::game {

using namespace shadeon;

void NetworkUI::CheckRegisted() {
    auto find = [&](const char* name) { return world().find(name); };
    // References that are already set are kept. An object that is found but lacks the component
    // leaves the reference empty, which later code tests for.
    if (!hostButton)
        if (SceneObject* o = find("HostButton")) hostButton = o->getComponent<UiButton>();
    if (!ipInput)
        if (SceneObject* o = find("IPInput")) ipInput = o->getComponent<UiInputField>();
    if (!clientButton)
        if (SceneObject* o = find("ClientButton")) clientButton = o->getComponent<UiButton>();
}

void NetworkUI::onStart() {
    log().info("start");
    OfflineSet();
}

void NetworkUI::OfflineSet() {
    // A button still missing at this point gets no listener, so the references must be filled
    // first.
    if (hostButton) hostButton->addClickListener([this] { StartHost(); });
    if (clientButton) clientButton->addClickListener([this] { StartClient(); });
    log().info("OfflineSet");
}

NetworkManager* NetworkUI::manager() {
    NetworkManager* m = world().tryService<NetworkManager>();
    if (!m) log().error("NetworkUI: no network manager");
    return m;
}

void NetworkUI::StartHost() {
    log().info("StartHost");
    if (NetworkManager* m = manager()) m->startHost();
}

void NetworkUI::StartClient() {
    NetworkManager* m = manager();
    if (!m) return;
    // The address is set before the client starts, as startClient takes none itself; without an
    // input field it is set to an empty string.
    m->setNetworkAddress(ipInput ? ipInput->text() : std::string());
    m->startClient();
}

void NetworkUI::describe(ClassBuilder<NetworkUI>& c) {
    c.name("NetworkUI").base<Behaviour>();
    c.field("hostButton", &NetworkUI::hostButton).field("clientButton", &NetworkUI::clientButton);
    c.field("ipInput", &NetworkUI::ipInput);
    // Also registered as handlers, under these names, besides the listeners added in code.
    c.handler("StartHost", &NetworkUI::StartHost).handler("StartClient", &NetworkUI::StartClient);
}

}  // namespace shadeon::game
