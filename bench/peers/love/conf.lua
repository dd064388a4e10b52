-- The throughput scene's window: 720 x 576, no vsync, nothing but graphics and the window.
function love.conf(t)
  t.window.width = 720
  t.window.height = 576
  t.window.vsync = 0
  t.window.title = "quads"
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
end
