/*
 * Checks bake settings against the ranges a bake can work with and gathers each violation into one
 * message, so a caller sees them all at once instead of one per attempt.
 */
#include "platform/nav/NavMeshSettings.h"

#include <sstream>

namespace platform {

std::string NavMeshSettings::problem() const {
    std::ostringstream out;
    // The comparisons are negated so that NaN is caught too: NaN > 0 is false, and the negation
    // reports it. Writing cellSize <= 0 instead would let NaN through.
    if (!(cellSize > 0.f)) out << "cellSize must be > 0 (is " << cellSize << "); ";
    if (!(cellHeight > 0.f)) out << "cellHeight must be > 0 (is " << cellHeight << "); ";
    if (!(agentRadius >= 0.f)) out << "agentRadius must be >= 0 (is " << agentRadius << "); ";
    if (!(agentHeight > 0.f)) out << "agentHeight must be > 0 (is " << agentHeight << "); ";
    if (!(agentMaxClimb >= 0.f)) out << "agentMaxClimb must be >= 0 (is " << agentMaxClimb << "); ";
    if (!(agentMaxSlope >= 0.f && agentMaxSlope < 90.f))
        out << "agentMaxSlope must be in [0, 90) (is " << agentMaxSlope << "); ";
    if (!(edgeMaxError > 0.f)) out << "edgeMaxError must be > 0 (is " << edgeMaxError << "); ";
    if (vertsPerPoly < 3 || vertsPerPoly > 6)
        out << "vertsPerPoly must be in [3, 6] (is " << vertsPerPoly << "); ";
    // Layer headers store the tile size in a byte.
    if (tileSize < 8 || tileSize > 255) out << "tileSize must be in [8, 255] (is " << tileSize << "); ";
    if (maxObstacles < 1 || maxObstacles > 65535)
        out << "maxObstacles must be in [1, 65535] (is " << maxObstacles << "); ";
    if (maxSearchNodes < 16 || maxSearchNodes > 65535)
        out << "maxSearchNodes must be in [16, 65535] (is " << maxSearchNodes << "); ";
    std::string text = out.str();
    // Each problem ends in "; ", so the last two characters are cut. The check for empty text
    // matters, since size() - 2 would wrap around on an empty string.
    if (!text.empty()) text.resize(text.size() - 2);
    return text;
}

}  // namespace platform
