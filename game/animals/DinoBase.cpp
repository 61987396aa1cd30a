#include "game/animals/DinoBase.h"

DinoBase& DinoBase::instance() {
    static DinoBase base;
    return base;
}

std::string DinoBase::GetText(const std::string& key) { return key; }
void DinoBase::Clear() { instance().ClearDict(); }
void DinoBase::ClearDict() { _dictionary.reset(); }
void DinoBase::Read() {}
