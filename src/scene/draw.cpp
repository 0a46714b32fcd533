#include "scene/draw.h"

void displayScene() {
    // placeholder until the frame drawing lands
}
