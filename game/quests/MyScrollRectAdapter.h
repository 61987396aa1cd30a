#pragma once

#include <memory>
#include <vector>

#include "engine/ui/RecyclingListAdapter.h"

namespace Veldrin::Incendent {

class QuestBox;
class QuestMainScroll;

// A shown cell of the quest list: its root and its QuestBox.
class QuestViewsHolder : public eng::ListViewHolder {
public:
    QuestBox* box = nullptr;
    void CollectViews() override;
};

// The quest list's recycling adapter: one size per entry, the cell template's, and a QuestBox bound to
// each shown entry.
class MyScrollRectAdapter : public eng::RecyclingListAdapter {
    ENGINE_COMPONENT(MyScrollRectAdapter)
public:
    static void reflect(eng::Reflector& r);

    QuestMainScroll* Scroll = nullptr;
    std::vector<float> sizes;

protected:
    void OnItemCountChanged(int previous, int count) override;
    float GetItemSize(int index) override;
    std::unique_ptr<eng::ListViewHolder> CreateViewsHolder(int index) override;
    void UpdateViewsHolder(eng::ListViewHolder& holder) override;

private:
    float templateSize() const;
};

}  // namespace Veldrin::Incendent
