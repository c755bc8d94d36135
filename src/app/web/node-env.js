// Under node the program sees the real environment (XDG_DATA_HOME, HOME), as the native
// program does, instead of emscripten's made-up one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
