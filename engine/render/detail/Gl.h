#pragma once
// OpenGL and OpenGL ES entry points through libepoxy, for the render module's sources only.
#include <epoxy/gl.h>
