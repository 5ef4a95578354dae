// The creature showcase's lineups: four heroes (the first as the animated
// swordsman, the others drawn, each with its own hat and face) and four
// blobs, every blob targetable. Keys act on every mark: A attack, D take
// damage, K death, F freeze for 0.5 s, R rebuild the marks; a tap rings the
// blob under it (the front one wins).
#pragma once

namespace vellicor::engine {
class Node;
}

namespace vellicor {

void add_showcase_lineups(engine::Node& showcase);

}  // namespace vellicor
