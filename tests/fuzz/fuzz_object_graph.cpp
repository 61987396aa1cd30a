// The older slot file over arbitrary bytes: the record parser either refuses the stream or gives a
// graph whose root is a class instance and whose every reference resolves, and the slot record built
// from it is a SaveLoad or nothing. No input may crash, hang or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/persistence/SaveLoad.h"
#include "platform/binary/ObjectGraph.h"
#include "tests/fuzz/support/FuzzEngine.h"

using fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto graph = plat::ObjectGraph::parse(data, size, error);
    if (!graph) {
        if (error.empty()) {
            fail("a refused stream without a reason");
        }
        return 0;
    }
    if (graph->root().kind != plat::GraphNode::Kind::Object) {
        fail("the root is not a class instance");
    }
    for (const auto& [id, node] : graph->nodes()) {
        if (node.kind == plat::GraphNode::Kind::Object &&
            (!node.memberNames || node.values.size() != node.memberNames->size())) {
            fail("an object whose values do not match its members");
        }
        for (const plat::GraphValue& value : node.values) {
            if (value.kind == plat::GraphValue::Kind::Ref && !graph->resolve(value)) {
                fail("a reference that does not resolve");
            }
        }
    }
    if (auto record = SaveLoad::FromGraph(*graph, error)) {
        record->GetStatisticTime();
    } else if (error.empty()) {
        fail("a refused record without a reason");
    }
    return 0;
}
