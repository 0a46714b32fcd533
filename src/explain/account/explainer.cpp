/*
 * Passes a listener that ignores all events, so no text is captured.
 */
#include "explain/account/explainer.h"

void tellBuild(TextOut& out, HullVertex* v, int32_t count) {
    NoListener none;
    tellBuild(out, v, count, none);
}
