/*
 * Lays out a scrolling grid and grows its pool of cells to the number asked for. FillItems sizes
 * the content area, switches the existing cells on or off, then copies the template for those
 * still lacking. itemCountAll is the number wanted and itemCountLoad the number made so far; cell
 * i sits at childObject[i] as long as that count matches the list.
 */
#include "game/player/FillScrollBox.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::FillScrollBox, eng::Component, "FillScrollBox")

namespace Veldrin::Interface {

void FillScrollBox::reflect(eng::Reflector& r) {
    r.field("panelContentRectTransform", &FillScrollBox::panelContentRectTransform)
        .field("panelTemplateRectTransform", &FillScrollBox::panelTemplateRectTransform)
        .field("_GridGroup", &FillScrollBox::_GridGroup)
        .field("itemCountFill", &FillScrollBox::itemCountFill)
        .field("itemCountAll", &FillScrollBox::itemCountAll)
        .field("itemCountLoad", &FillScrollBox::itemCountLoad)
        .method("FillItems", &FillScrollBox::FillItems)
        .method("ActivateChild", &FillScrollBox::ActivateChild)
        .method("AddNewPanelTemplate", &FillScrollBox::AddNewPanelTemplate);
}

eng::GridLayoutGroup* FillScrollBox::grid() {
    // The lookup runs only while the reference is empty and is repeated on later calls until a
    // grid turns up; the warning is logged once.
    if (!_GridGroup && panelContentRectTransform) {
        _GridGroup = eng::Ref<eng::GridLayoutGroup>(
            panelContentRectTransform->gameObject()->GetComponent<eng::GridLayoutGroup>());
    }
    if (!_GridGroup && !gridMissingLogged_) {
        gridMissingLogged_ = true;
        eng::Log::warning("FillScrollBox \"" + gameObject()->path() +
                          "\": the content area has no grid layout; cells are laid in one column");
    }
    return _GridGroup.get();
}

int FillScrollBox::columns() {
    eng::GridLayoutGroup* g = grid();
    // At least 1, because callers divide by this number and take remainders with it.
    return g ? std::max(1, g->constraintCount) : 1;
}

void FillScrollBox::FillItems(int otherElement) {
    if (panelContentRectTransform) {
        eng::GridLayoutGroup* g = grid();
        const int cols = columns();
        // Whole rows only; a part-filled row falls into the extra row added to the height. With 4
        // columns, 6 cells give 1 row and a height of 2, and 8 cells give 2 rows and a height of
        // 3.
        const int rows = (otherElement + itemCountAll) / cols;
        const eng::Vector2 cell = g ? g->cellSize : eng::Vector2(100, 100);
        const eng::Vector2 spacing = g ? g->spacing : eng::Vector2();
        const float width = cell.x * static_cast<float>(cols) + spacing.x * static_cast<float>(cols + 1);
        // One row more than the whole rows of cells need, so the last row never sits on the edge.
        const float height = (cell.y + spacing.y) * static_cast<float>(rows + 1);
        panelContentRectTransform->setSizeDelta({width, height});
    }
    ActivateChild();
    AddNewPanelTemplate();
}

void FillScrollBox::ActivateChild() {
    // Bounded by the list as well, since itemCountLoad is a reflected field and may differ from
    // its size. With 10 cells made and 6 wanted, cells 0 to 5 go on and 6 to 9 go off.
    for (int i = 0; i < itemCountLoad && i < static_cast<int>(childObject.size()); ++i) {
        if (childObject[i]) {
            childObject[i]->SetActive(i < itemCountAll);
        }
    }
}

void FillScrollBox::AddNewPanelTemplate() {
    if (itemCountLoad >= itemCountAll) {
        return;
    }
    if (!panelTemplateRectTransform || !panelContentRectTransform) {
        eng::Log::warning("FillScrollBox \"" + gameObject()->path() + "\": no cell template or content area");
        return;
    }
    const int cols = columns();
    for (int i = itemCountLoad; i < itemCountAll; ++i) {
        eng::GameObject* cell = eng::Instantiate(*panelTemplateRectTransform->gameObject(),
                                                 panelContentRectTransform->transform());
        if (!cell) {
            return;
        }
        cell->SetActive(true);
        // Row first, then column, both from 0: cell 6 in 4 columns becomes Item_1_2.
        cell->setName("Item_" + std::to_string(i / cols) + "_" + std::to_string(i % cols));
        cell->transform()->setLocalScale(eng::Vector3::one());
        childObject.emplace_back(cell);
        // Counted cell by cell, so if a copy fails the next call resumes at the first one lacking.
        itemCountLoad = i + 1;
    }
}

}  // namespace Veldrin::Interface
