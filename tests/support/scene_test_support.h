#pragma once

#include <gtest/gtest.h>

#include "scene/store.h"

// The scene is global and only ever grows in the program; each test starts
// from the state the program starts in.
inline void resetScene() {
    scenePoints.clear();
    sceneSegments.clear();
    sceneLines.clear();
    sceneCircles.clear();
    boundsMin = initialBoundsMin;
    boundsMax = initialBoundsMax;
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { resetScene(); }
    void TearDown() override { resetScene(); }
};
