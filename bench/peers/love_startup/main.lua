-- The start-up peer of bench/startup.cpp: a LOVE 11 program that loads one picture (the PNG
-- named on its command line) and draws it centred at half size, as the game's logo is drawn.
-- Right after its first frame is presented it prints "FIRST <ns>", the CLOCK_MONOTONIC time the
-- bench measures from, and quits.
local ffi = require("ffi")
ffi.cdef([[
typedef struct { long tv_sec; long tv_nsec; } lf_timespec;
int clock_gettime(int clock, lf_timespec* ts);
]])
local CLOCK_MONOTONIC = 1

local picture

function love.load(args)
  local file = assert(io.open(args[1], "rb"), "no picture given")
  local bytes = file:read("*a")
  file:close()
  picture = love.graphics.newImage(love.filesystem.newFileData(bytes, "picture.png"))
  picture:setFilter("nearest", "nearest")
end

function love.draw()
  local w, h = love.graphics.getDimensions()
  love.graphics.draw(picture, w / 2, h / 2, 0, 0.5, 0.5, picture:getWidth() / 2, picture:getHeight() / 2)
end

-- LOVE 11's own loop, cut down to one frame.
function love.run()
  love.load(love.arg.parseGameArguments(arg))
  love.timer.step()
  return function()
    love.event.pump()
    love.graphics.origin()
    love.graphics.clear(love.graphics.getBackgroundColor())
    love.draw()
    love.graphics.present()
    local ts = ffi.new("lf_timespec")
    ffi.C.clock_gettime(CLOCK_MONOTONIC, ts)
    io.write(string.format("FIRST %d\n", tonumber(ts.tv_sec) * 1000000000 + tonumber(ts.tv_nsec)))
    io.flush()
    return 0
  end
end
