/*
 * Switches the text and image objects together and, when there is an animation, times their hiding
 * with a routine held in hiding_.
 */
#include "game/services/CommercialBreak.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animation.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace rivulet::game {

// A Show made before Start is undone here.
void CommercialBreak::Start() {
    SetActive(false);
    SampleFirstFrame();
}

void CommercialBreak::Show() {
    SetActive(true);
    if (!animation) return;
    animation->Play();
    ReplaceRoutine(hiding_, HideAfterShowing());
}

engine::Routine CommercialBreak::HideAfterShowing() {
    co_await engine::Seconds{kShowSeconds};
    Hide();
}

void CommercialBreak::Hide() {
    StopRoutine(hiding_);
    SetActive(false);
    SampleFirstFrame();
}

void CommercialBreak::SetActive(bool active) {
    if (text) text->gameObject->SetActive(active);
    for (const auto& image : images)
        if (image) image->gameObject->SetActive(active);
}

// Sample poses the objects at the rewound start; Stop then keeps the animation from advancing.
void CommercialBreak::SampleFirstFrame() {
    if (!animation) return;
    animation->Rewind();
    animation->Play();
    animation->Sample();
    animation->Stop();
}

// Judged by the text alone: without one this is false even while images are active.
bool CommercialBreak::IsShown() const {
    return text && text->gameObject->ActiveSelf();
}

} // namespace rivulet::game
