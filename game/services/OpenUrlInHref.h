#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class TextLinks;
}

namespace TRV::GDPR {

// Beside a text with links: a click on any of its links opens the consent screen's address.
class OpenUrlInHref : public eng::Component {
    ENGINE_COMPONENT(OpenUrlInHref)
public:
    static void reflect(eng::Reflector&) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLinkClicked(std::string link);

    eng::Ref<eng::TextLinks> links_;
};

}  // namespace TRV::GDPR
