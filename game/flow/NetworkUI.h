#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"

namespace shadeon {
class NetworkManager;
class UiButton;
class UiInputField;
}  // namespace shadeon

namespace shadeon::game {

// The LAN lobby's buttons: host a game, or join the one at the address typed in the field.
// Fields left empty are found by the object names "HostButton", "ClientButton" and "IPInput".
class NetworkUI : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::UiButton> hostButton;
    shadeon::Ref<shadeon::UiButton> clientButton;
    shadeon::Ref<shadeon::UiInputField> ipInput;

    void onCreate() override { CheckRegisted(); }
    void onStart() override;

    void CheckRegisted();
    void OfflineSet();
    void StartHost();
    void StartClient();

    static void describe(shadeon::ClassBuilder<NetworkUI>& c);

private:
    // The world's network manager; null (with a log error) when it has none.
    shadeon::NetworkManager* manager();
};

}  // namespace shadeon::game
