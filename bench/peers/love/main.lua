-- The throughput scene of bench/peers/QuadField.hpp on LOVE 11: one atlas drawn through a
-- SpriteBatch rebuilt every frame (as our renderer and SDL's record every frame); with the atlas
-- switching every k quads, plain draws of quads, which LOVE batches while the texture stays.
-- Nearest filtering and a glFinish after every present, as the other two (QuadField.hpp).
-- Prints RESULT lines like the other two, then quits.
local ffi = require("ffi")
ffi.cdef("void glFinish(void);")
local gl = ffi.load("libGL.so.1")
local W, H, ATLAS, CELL = 720, 576, 64, 16
local COUNTS = {1000, 10000, 17000, 65000}
local SWITCHES = {0, 1, 4, 64}
local WARMUP, MIN_FRAMES, MIN_SECONDS = 5, 20, 1.5

local function atlas(swapped)
  local data = love.image.newImageData(ATLAS, ATLAS)
  for y = 0, ATLAS - 1 do
    for x = 0, ATLAS - 1 do
      local cell = math.floor(y / CELL) * 4 + math.floor(x / CELL)
      local dx, dy = x % CELL - 7.5, y % CELL - 7.5
      local a = math.max(0, math.min(255, 255 * (1 - math.sqrt(dx * dx + dy * dy) / 8)))
      local r, b = 40 + cell * 13, 120 + (x % CELL) * 8
      if swapped then r, b = b, r end
      data:setPixel(x, y, r / 255, (255 - cell * 10) / 255, b / 255, math.floor(a) / 255)
    end
  end
  return love.graphics.newImage(data)
end

local function quadsOf(n)
  local state, list = 20240601, {}
  local function nextValue()
    state = (state * 48271) % 2147483647
    return state
  end
  for i = 1, n do
    local x = nextValue() % (W - CELL)
    local y = nextValue() % (H - CELL)
    list[i] = {x, y, nextValue() % 16}
  end
  return list
end

local atlases, cells, cases, case, frames, batch = {}, {}, {}, 1, 0, nil
local started, cpuStarted, warm = 0, 0, 0

function love.load(args)
  love.graphics.setDefaultFilter("nearest", "nearest")
  atlases = {atlas(false), atlas(true)}
  for c = 0, 15 do cells[c] = love.graphics.newQuad((c % 4) * CELL, math.floor(c / 4) * CELL, CELL, CELL, ATLAS, ATLAS) end
  -- "love bench/peers/love N K" runs one case.
  if args and args[2] then
    cases = {{n = tonumber(args[1]), k = tonumber(args[2])}}
  else
    for _, k in ipairs(SWITCHES) do
      for _, n in ipairs(COUNTS) do cases[#cases + 1] = {n = n, k = k} end
    end
  end
  love.graphics.setBlendMode("alpha")
end

local current
local function begin()
  current = cases[case]
  current.quads = quadsOf(current.n)
  batch = love.graphics.newSpriteBatch(atlases[1], current.n, "stream")
  frames, warm = 0, 0
end

function love.draw()
  if not current then begin() end
  love.graphics.clear(10 / 255, 25 / 255, 44 / 255, 1)
  local quads, k = current.quads, current.k
  if k == 0 then
    batch:clear()
    for i = 1, current.n do
      local q = quads[i]
      batch:add(cells[q[3]], q[1], q[2])
    end
    love.graphics.draw(batch)
  else
    for i = 1, current.n do
      local q = quads[i]
      love.graphics.draw(atlases[math.floor((i - 1) / k) % 2 + 1], cells[q[3]], q[1], q[2])
    end
  end
end

-- Frames are counted after each present (love.run presents right after love.draw): their
-- number over the time they took, as the other two measure.
function love.update()
  if not current then return end
  local now = love.timer.getTime()
  if warm < WARMUP then
    warm = warm + 1
    started, cpuStarted = now, os.clock()
    return
  end
  frames = frames + 1
  if frames >= MIN_FRAMES and now - started >= MIN_SECONDS then
    print(string.format("RESULT love %d %d %.2f %.3f", current.n, current.k, frames / (now - started),
                        (os.clock() - cpuStarted) * 1000 / frames))
    io.stdout:flush()
    case = case + 1
    if case > #cases then love.event.quit() return end
    begin()
  end
end

-- LOVE's default loop sleeps 1 ms after every frame; the other two do not, so neither does this.
function love.run()
  love.load(love.arg.parseGameArguments(arg), arg)
  love.timer.step()
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    love.update(love.timer.step())
    love.graphics.origin()
    love.draw()
    love.graphics.present()
    gl.glFinish()
  end
end
