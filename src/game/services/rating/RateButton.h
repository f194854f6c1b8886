#pragma once
// The menu's rate button: a 3D button whose click opens this build's store page. It does
// not count as rating the game: only the prompt's stars do.

#include "game/widgets/Button3D.h"

namespace rivulet::game {

class RateButton : public Button3D {
public:
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;

protected:
    void Start() override;
};

} // namespace rivulet::game
