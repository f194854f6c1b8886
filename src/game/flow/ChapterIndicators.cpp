/*
 * Shows the row of chapter labels, highlights the chosen one and slides the row towards it within
 * the view's width. Each label has two texts, normal and selected, and the highlight is a
 * cross-fade between them with a change of scale. SetChapter either places everything at once
 * through FocusChapterIndicator or runs TransitionToChapter over several frames; both take the
 * row's place from RowPositionFor. LateUpdate watches the view's width and calls FitTo when it
 * changes, which rescales the row and places it anew.
 */
#include "game/flow/ChapterIndicators.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/core/Style.h"
#include "game/widgets/ViewAnchor.h"

#include <algorithm>
#include <utility>

namespace rivulet::game {
namespace {

engine::TextMesh* TextOfChild(const engine::Transform* indicator, int child) {
    if (!indicator || indicator->ChildCount() <= child) return nullptr;
    return indicator->GetChild(child)->gameObject->GetComponent<engine::TextMesh>();
}

void SetLook(engine::TextMesh* text, glm::vec4 color, glm::vec3 scale) {
    if (!text) return;
    text->SetColor(color);
    text->transform->SetLocalScale(scale);
}

} // namespace

void ChapterIndicators::Awake() {
    // The resting place is taken before the row first moves; RowPositionFor measures from it ever
    // after.
    originalPos = transform->LocalPosition();
    const Style& style = *Style::Instance();
    colorNormal = style.style.button3DDisabled;
    colorSelected = style.style.button3DNormal;
    indicatorsNormalState.clear();
    indicatorsSelectedState.clear();
    for (const engine::Transform* indicator : indicators) {
        // A label without the expected child or text still adds a null entry, so both lists keep
        // the same indices as `indicators`.
        indicatorsNormalState.emplace_back(TextOfChild(indicator, 0));
        indicatorsSelectedState.emplace_back(TextOfChild(indicator, 1));
    }
}

bool ChapterIndicators::Valid(int index) const {
    return index >= 0 && static_cast<size_t>(index) < indicators.size() &&
           indicators[static_cast<size_t>(index)];
}

// The smallest and largest x of the labels' centres, in the row's own units; {0, 0} when there are
// none. The `any` flag keeps the starting zeros out: labels at 2 and 4 give {2, 4}, not {0, 4}.
std::pair<float, float> ChapterIndicators::Span() const {
    float first = 0.0f;
    float last = 0.0f;
    bool any = false;
    for (const engine::Transform* indicator : indicators)
        if (indicator) {
            const float x = indicator->LocalPosition().x;
            first = any ? std::min(first, x) : x;
            last = any ? std::max(last, x) : x;
            any = true;
        }
    return {first, last};
}

glm::vec3 ChapterIndicators::RowPositionFor(int selected) const {
    const glm::vec3 here = transform->LocalPosition();
    if (!Valid(selected)) return here;
    // In the row's own frame, so that the answer does not depend on where the row's
    // parent stands or how far the row has already moved.
    float x = originalPos.x - fitScale_ * indicators[static_cast<size_t>(selected)]->LocalPosition().x;
    // `low` puts the row's left edge on the left limit and `high` its right edge on the right one.
    // With the row at 0, scale 1, labels from 0 to 4, chipHalfWidth 1 and halfRoom_ 4, they are -3
    // and -1, so choosing the label at 4 asks for -4 and gets -3. A negative halfRoom_ skips the
    // limits; FitTo never stores one.
    if (halfRoom_ >= 0.0f) {
        const auto [first, last] = Span();
        const float low = originalPos.x - halfRoom_ - fitScale_ * (first - chipHalfWidth);
        const float high = originalPos.x + halfRoom_ - fitScale_ * (last + chipHalfWidth);
        // A row scaled to fill the room exactly has equal limits, which rounding may swap;
        // std::clamp must not get them crossed, so the midpoint is used then.
        x = low <= high ? std::clamp(x, low, high) : (low + high) * 0.5f;
    }
    return {x, here.y, here.z};
}

// Shrinks the row only when it is too wide and never enlarges it. Labels from 0 to 10 with
// chipHalfWidth 1 are 12 wide; in a half room of 5 the scale becomes 10 / 12, about 0.83.
void ChapterIndicators::FitTo(float halfRoom) {
    halfRoom_ = std::max(halfRoom, 0.0f);
    const auto [first, last] = Span();
    const float width = last - first + 2.0f * chipHalfWidth;
    fitScale_ = width > 2.0f * halfRoom_ ? 2.0f * halfRoom_ / width : 1.0f;
    transform->SetLocalScale(glm::vec3(fitScale_));
    // A running slide aims at a place worked out with the old scale and room, so it is stopped
    // before the row is placed anew.
    StopRoutine(transition);
    FocusChapterIndicator();
}

void ChapterIndicators::LateUpdate() {
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Transform* parent = transform->Parent();
    const ViewAnchor* anchor = parent ? parent->gameObject->GetComponent<ViewAnchor>() : nullptr;
    if (!camera || !anchor) return;
    // The anchor scales its plane with the camera, so the view's half width in the row's
    // units is the anchor's reference size times the window's shape.
    const float halfWidth = anchor->referenceSize * camera->Aspect();
    // Refitting ends any slide, so it must happen only when the width has really changed, not
    // every frame.
    if (halfWidth == fittedForWidth_) return;
    fittedForWidth_ = halfWidth;
    FitTo(halfWidth - edgeMargin);
}

void ChapterIndicators::SetChapter(int chapterNumber, bool animated) {
    // Stored first, because both ways below read the member instead of taking an argument.
    chapter = chapterNumber;
    if (!animated) {
        FocusChapterIndicator();
        return;
    }
    ReplaceRoutine(transition, TransitionToChapter());
}

void ChapterIndicators::FocusChapterIndicator() {
    const Style& style = *Style::Instance();
    for (int k = 0; k < static_cast<int>(indicators.size()); ++k) {
        if (k == chapter) continue;
        engine::TextMesh* normal = indicatorsNormalState[static_cast<size_t>(k)].get();
        // A label whose normal text already has its resting colour is taken as settled and left
        // alone.
        if (normal && normal->Color() == colorNormal) continue;
        SetLook(indicatorsSelectedState[static_cast<size_t>(k)].get(), style.transparent, normalScale);
        SetLook(normal, colorNormal, normalScale);
    }
    if (Valid(chapter)) {
        SetLook(indicatorsSelectedState[static_cast<size_t>(chapter)].get(), colorSelected, selectedScale);
        SetLook(indicatorsNormalState[static_cast<size_t>(chapter)].get(), style.transparent, selectedScale);
    }
    transform->SetLocalPosition(RowPositionFor(chapter));
}

engine::Routine ChapterIndicators::TransitionToChapter() {
    const glm::vec4 transparent = Style::Instance()->transparent;
    // The slide starts from where the row stands now, so a choice made in the middle of a slide
    // goes on from there without a jump.
    const glm::vec3 from = transform->LocalPosition();
    const glm::vec3 to = RowPositionFor(chapter);
    std::vector<int> others;
    for (int k = 0; k < static_cast<int>(indicators.size()); ++k) {
        const engine::TextMesh* selected = indicatorsSelectedState[static_cast<size_t>(k)].get();
        if (k != chapter && selected && selected->Color() != colorNormal) others.push_back(k);
    }
    for (float progress = 0.0f; progress < 1.0f;) {
        progress += scrollSpeed * engine::Time::DeltaTime();
        // The last step may carry progress past 1, and the curve may leave the range; the clamp
        // makes the row end on `to` without passing it. At scrollSpeed 2 and 0.1 s a frame,
        // progress grows by 0.2, so the slide takes about five frames.
        const float a = std::clamp(easeCurve.Evaluate(progress), 0.0f, 1.0f);
        transform->SetLocalPosition(glm::mix(from, to, a));
        // The others move from where they stand each frame, so they arrive ahead of `a`.
        for (const int k : others) {
            engine::TextMesh* selected = indicatorsSelectedState[static_cast<size_t>(k)].get();
            engine::TextMesh* normal = indicatorsNormalState[static_cast<size_t>(k)].get();
            const glm::vec3 scale = normal ? normal->transform->LocalScale() : normalScale;
            // The steps compound: with `a` at 0.2 and then 0.4, 0.8 × 0.6 = 0.48 of the way is
            // left, against 0.6 for the row.
            const glm::vec3 nextScale = glm::mix(scale, normalScale, a);
            if (selected) SetLook(selected, glm::mix(selected->Color(), transparent, a), nextScale);
            if (normal) SetLook(normal, glm::mix(normal->Color(), colorNormal, a), nextScale);
        }
        if (Valid(chapter)) {
            // Blended between two fixed scales, unlike the others, so the chosen label grows
            // exactly in step with the row.
            const glm::vec3 scale = glm::mix(normalScale, selectedScale, a);
            engine::TextMesh* selected = indicatorsSelectedState[static_cast<size_t>(chapter)].get();
            engine::TextMesh* normal = indicatorsNormalState[static_cast<size_t>(chapter)].get();
            SetLook(selected, glm::mix(transparent, colorSelected, a), scale);
            if (normal) SetLook(normal, glm::mix(normal->Color(), transparent, a), scale);
        }
        co_await engine::NextFrame{};
    }
}

} // namespace rivulet::game
