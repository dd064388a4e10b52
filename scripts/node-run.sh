#!/bin/sh
# Runs a build tool compiled with Emscripten under node (the browser build's emulator).
exec node --no-experimental-fetch --stack-size=8000 "$@"
