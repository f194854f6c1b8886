#pragma once
// The menu's cloud-saves button: a tap signs in again and downloads (as at start), and
// opens the cloud-saves panel, where the player sees the state of the cloud copy and picks
// the folder it lives in. Its face follows the state: synced to a chosen folder, kept on
// this computer only, or asking for attention after a conflict or a failure.

#include "engine/core/Object.h"
#include "game/widgets/MenuButton3D.h"

#include <array>
#include <memory>

namespace rivulet::engine {
class Sprite;
}

namespace rivulet::game {

class CloudSavesPanel;

class CloudSavesButton : public MenuButton3D {
public:
    enum class Face { Synced = 0, LocalOnly = 1, Attention = 2 };
    // Resting and pressed look of each face, in Face order.
    std::array<std::shared_ptr<engine::Sprite>, 6> sprites;
    engine::Ref<CloudSavesPanel> panel;

    // The face for the cloud save's state now.
    static Face CurrentFace();
    Face ShownFace() const { return shown_; }
    void UpdateFace();

protected:
    void Start() override;
    void OnClick() override;
    void OnDestroy() override;

private:
    Face shown_ = Face::LocalOnly;
    bool faceSet_ = false;
    bool listening_ = false;
};

} // namespace rivulet::game
