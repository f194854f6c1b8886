/*
 * Ties an ImGui context and its two backends to one window. Each event is passed to ImGui before
 * its capture flags decide whether the game sees it, and each draw runs one complete ImGui frame.
 */
#include "engine/app/ToolOverlay.h"

#include "engine/app/Window.h"
#include "engine/ui/ToolPanels.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace rivulet::engine {
namespace {

bool IsPointerEvent(Uint32 type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERUP ||
           type == SDL_FINGERMOTION;
}

bool IsKeyEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT;
}

} // namespace

Result<std::unique_ptr<ToolOverlay>> ToolOverlay::Open(Window& window) {
    IMGUI_CHECKVERSION();
    // Made before the context, so an early error return runs the destructor, which shuts down only
    // the backends that started and then destroys the context.
    std::unique_ptr<ToolOverlay> overlay(new ToolOverlay());
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The design room keeps no layout file in the working folder.
    io.IniFilename = nullptr;
    ImGui::StyleColorsLight();
    overlay->sdlBackend_ = ImGui_ImplSDL2_InitForOpenGL(window.Native(), window.GlContext());
    if (!overlay->sdlBackend_) return Error{"the tool overlay's SDL backend did not start"};
    overlay->glBackend_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!overlay->glBackend_) return Error{"the tool overlay's OpenGL backend did not start"};
    return overlay;
}

ToolOverlay::~ToolOverlay() {
    // The backends keep their state in the context, so they must shut down before it is destroyed.
    if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ToolOverlay::Handle(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui updates the capture flags in NewFrame, so the answer reflects the last Draw rather
    // than this event.
    if (IsPointerEvent(event.type)) return io.WantCaptureMouse;
    if (IsKeyEvent(event.type)) return io.WantCaptureKeyboard;
    return false;
}

void ToolOverlay::Draw() {
    // Both backends go first, because ImGui::NewFrame needs the display size and time they supply.
    // Panels may only be submitted between NewFrame and Render.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ToolPanels::DrawAll();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace rivulet::engine
