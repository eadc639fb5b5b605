#pragma once
// The normal distribution function of the shared routines (NormalCdf, a series in
// single precision) as the engine calls it: the same arguments come again and again
// (every plant of a field sees the same temperatures, every leaf keeps its lesion ratio
// for a day), so each thread remembers the values it has computed. The value is the
// function's own, whatever was remembered.
float NormalCdfOf(float eps, float z);
