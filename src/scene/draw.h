#pragma once

#include "scene/store.h"

// One frame of the scene into the current GL context, then flush and swap.
// GLUT display and idle callback.
void displayScene();
