// The last step of a frame on GL: the scene target (the game's frame) scaled into the window's
// drawable by a whole factor, centred, the bars around it in the background colour (placement in
// engine/graphics/Presenter.hpp). The same step draws the window pictures of automated runs into
// a target of their own, so they show exactly what the window shows.
#pragma once

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/graphics/Image.hpp"

namespace varnel {

namespace GLPresenter {
// Draws the frame held by `sourceFbo` (`frame` pixels, a whole multiple of `base` if that is
// set) into `targetFbo` (`target` pixels; 0 is the window). Leaves no framebuffer bound.
void Present(unsigned sourceFbo, Point frame, unsigned targetFbo, Point target, const Color& background,
             Point base = {});
// The picture Present would give in a window of `target` pixels, rows top first.
Image PresentToImage(unsigned sourceFbo, Point frame, Point target, const Color& background, Point base = {});
}  // namespace GLPresenter

}  // namespace varnel
