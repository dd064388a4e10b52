// An engine whose services are created but not started: the 2D renderer records its command list
// and batch on the CPU, and the input service samples whatever a test publishes as the window's
// input, one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Renderer2DService.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/SharedInput.hpp"

namespace gametest {

class HeadlessEngine {
 public:
  HeadlessEngine() : engine_(std::make_unique<varnel::VarnelEngine>()) {
    clearInput();
    varnel::GetSharedInput().focused = true;
    varnel::VarnelEngine::GetInput()->init();
  }
  ~HeadlessEngine() {
    clearInput();
    engine_.reset();
  }
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  // Begins a frame with the pointer at `cursor`, these virtual keys and these controller buttons
  // held down.
  void frame(varnel::Point cursor, std::initializer_list<uint8_t> held = {}, std::initializer_list<uint8_t> pad = {}) {
    varnel::SharedInput& shared = varnel::GetSharedInput();
    for (auto& key : shared.keys) key = 0;
    for (uint8_t key : held) shared.keys[key] = 1;
    for (auto& button : shared.padButtons) button = 0;
    for (uint8_t button : pad) shared.padButtons[button] = 1;
    shared.cursorX = cursor.x;
    shared.cursorY = cursor.y;
    shared.cursorInWindow = true;
    varnel::VarnelEngine::GetInput()->update();
  }

  varnel::CD3D11Renderer2D& renderer() {
    return static_cast<varnel::CD3D11Renderer2D&>(*varnel::VarnelEngine::GetRenderer2D());
  }

 private:
  static void clearInput() {
    varnel::SharedInput& shared = varnel::GetSharedInput();
    for (auto& key : shared.keys) key = 0;
    for (auto& button : shared.padButtons) button = 0;
    shared.focused = false;
    shared.cursorX = 0;
    shared.cursorY = 0;
    shared.cursorInWindow = false;
  }

  std::unique_ptr<varnel::VarnelEngine> engine_;
};

}  // namespace gametest
