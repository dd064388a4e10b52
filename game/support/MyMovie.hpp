// Plays an ending animation: numbered PNG frames from an archive folder, timed by the folder's
// "delay.txt" (a line script of "name delay" entries, stop entries that pause on their frame,
// and hold entries that keep the picture). Called once per frame; draws enlarged and centred
// with a border picture on top.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/io/FileArchive.hpp"
#include "game/support/LineScript.hpp"

namespace lanternfall {

using varnel::String;
using varnel::Vec2;

class MyMovie {
 public:
  varnel::FileArchive archive;
  // Ends with "/".
  String folder;
  LineScript script;
  // Centre of the picture in window pixels.
  Vec2 position;
  String prefix;
  String extension;
  // Calls the current entry has been shown, and how many it lasts.
  int32_t frameCounter = 0;
  int32_t frameDelay = 0;
  int32_t defaultDelay = 1;
  String frameName;
  double drawScale = 3.0;
  bool pointSampling = true;
  varnel::DynamicTexture frameTexture;
  bool paused = false;
  // Pause when the current entry runs out.
  bool stopPending = false;
  // Drawn over every frame; transparent until the scene gives it the border picture.
  varnel::Texture overlay;

  // Reads folder + "delay.txt" at once. A missing script reads as one empty hold entry.
  MyMovie(const varnel::FileArchive& archive, const String& folder, const String& prefix, const String& extension,
          Vec2 position);
  virtual ~MyMovie();
  MyMovie(const MyMovie&) = delete;
  MyMovie& operator=(const MyMovie&) = delete;

  // Whether the folder is missing from the disk (archive folders always are).
  virtual bool folderMissing() const;
  // The script is read to its end and the last entry's time has run out.
  virtual bool isFinished() const;
  virtual void pause();
  virtual void resume();
  // One frame: advance the timing, load the frame an entry names, draw.
  virtual void updateAndDraw();

  // The timing of one call; true when an entry named a frame image to load (`frameName`). An
  // entry whose time has come is read even while paused, so a movie paused from the start
  // still shows its first frame.
  bool advance();

 private:
  void loadFrame();
  void draw() const;
};

}  // namespace lanternfall
