#pragma once

// The picture model: what the pictures of --svg and the page share about
// drawing the build, each written once.
#include "explain/drawing/plane.h"   // 1. the plane in a picture: the box framed, a point placed (Frame)
#include "explain/drawing/labels.h"  // 2. numbers beside marks, where they cover nothing (LabelPlacer)
#include "explain/drawing/marks.h"   // 3. each mark's colour, width, dash and opacity, and the page's
                                     //    style sheet for them (marks::, writeMarkStyles)
