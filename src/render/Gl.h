// The OpenGL ES 3.0 API, the same on the desktop (Mesa) and in the browser (WebGL2).
#pragma once

#include <GLES3/gl3.h>
