// Runs before the program: the game's folder /lanternfall with its "Save" folder kept in the
// browser's IndexedDB, read in before main() starts and written back after every save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/lanternfall');
  FS.mkdir('/lanternfall/Save');
  FS.mount(IDBFS, {}, '/lanternfall/Save');
  FS.chdir('/lanternfall');
  // Environment and files the page hands in (the replay driver's drivers and script).
  var env = Module['lanternfallEnv'] || {};
  Object.keys(env).forEach(function (name) {
    ENV[name] = env[name];
  });
  var files = Module['lanternfallFiles'] || {};
  Object.keys(files).forEach(function (path) {
    FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
    FS.writeFile(path, files[path]);
  });
  addRunDependency('lanternfall-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('Lanternfall: the saved files could not be read from the browser: ' + err);
    removeRunDependency('lanternfall-save');
  });
});

// One copy to IndexedDB at a time; a write made meanwhile asks for one more after it.
Module['lanternfallPersist'] = (function () {
  var busy = false;
  var again = false;
  function run() {
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('Lanternfall: the save could not be stored in the browser: ' + err);
      if (again) {
        again = false;
        run();
      } else if (Module['onPersisted']) {
        Module['onPersisted']();
      }
    });
  }
  return function () {
    if (busy) again = true;
    else run();
  };
})();
