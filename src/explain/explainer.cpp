/*
 * Passes the sorted records to one Explainer, which then observes the build or, below two records,
 * reports no hull.
 */
#include "explain/explainer.h"

#include "hull/build.h"

void tellBuild(TextOut& out, HullVertex* v, int32_t count, PictureBook* pictures, FrameRecorder* frames) {
    Explainer explainer(out, pictures, frames, count);
    explainer.records(v, count);
    if (count >= 2) {
        buildHull(v, 0, count - 1, explainer);
    } else {
        explainer.noHull(count);
    }
}
