#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

// The row at `index` of a list copied from a template row, copying more as needed: each copy is shown,
// named "Item_N" and put under `content` at scale one. Null (with a log line naming `owner`) when there
// is no template or content, or the template lacks the row component.
template <class Row>
Row* TemplateRowAt(std::vector<eng::Ref<Row>>& rows, int index, eng::RectTransform* rowTemplate,
                   eng::RectTransform* content, const std::string& owner) {
    if (!rowTemplate || !content) {
        eng::Log::warning(owner + ": no row template or content to put rows in");
        return nullptr;
    }
    while (static_cast<int>(rows.size()) <= index) {
        eng::GameObject* made = eng::Instantiate(*rowTemplate->gameObject(), content->transform());
        auto* row = made ? made->GetComponent<Row>() : nullptr;
        if (!row) {
            eng::Log::warning(owner + ": the row template carries no " + Row::staticType().name);
            if (made) {
                eng::Destroy(made);
            }
            return nullptr;
        }
        made->SetActive(true);
        made->setName("Item_" + std::to_string(rows.size()));
        made->transform()->setLocalScale(eng::Vector3::one());
        rows.emplace_back(row);
    }
    return rows[static_cast<std::size_t>(index)].get();
}
