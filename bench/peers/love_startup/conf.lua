-- The start-up peer's window: the size of the game's first window, nothing else changed.
function love.conf(t)
  t.window.width = 720
  t.window.height = 576
  t.window.vsync = 0
  t.window.title = "startup"
end
