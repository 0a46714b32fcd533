/*
 * Compiles the hull build without an observer for other files to link.
 */
#include "hull/build.h"

// Pairs with the header's extern template, which suppresses implicit instantiation elsewhere.
template void buildHull<NoObserver>(HullVertex*, int32_t, int32_t, NoObserver&&);
