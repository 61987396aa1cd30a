#include "game/core/LanguageHelper.h"

#include "engine/core/Engine.h"

std::string LanguageHelper::Get2LetterISOCodeFromSystemLanguage() {
    return Get2LetterISOCode(eng::Engine::instance().device().systemLanguage());
}

std::string LanguageHelper::Get2LetterISOCode(eng::SystemLanguage language) {
    using L = eng::SystemLanguage;
    switch (language) {
        case L::Arabic:
            return "AR";
        case L::Bulgarian:
            return "BG";
        case L::Catalan:
            return "CA";
        case L::Chinese:
            return "ZH";
        case L::Czech:
            return "CS";
        case L::Danish:
            return "DA";
        case L::Dutch:
            return "NL";
        case L::English:
            return "EN";
        case L::Estonian:
            return "ET";
        case L::Finnish:
            return "FI";
        case L::French:
            return "FR";
        case L::German:
            return "DE";
        case L::Greek:
            return "EL";
        case L::Hebrew:
            return "IW";
        case L::Hungarian:
            return "HU";
        case L::Indonesian:
            return "IN";
        case L::Italian:
            return "IT";
        case L::Japanese:
            return "JA";
        case L::Korean:
            return "KO";
        case L::Latvian:
            return "LV";
        case L::Lithuanian:
            return "LT";
        case L::Norwegian:
            return "NO";
        case L::Polish:
            return "PL";
        case L::Portuguese:
            return "PT";
        case L::Romanian:
            return "RO";
        case L::Russian:
            return "RU";
        case L::Slovak:
            return "SK";
        case L::Slovenian:
            return "SL";
        case L::Spanish:
            return "ES";
        case L::Swedish:
            return "SV";
        case L::Thai:
            return "TH";
        case L::Turkish:
            return "TR";
        case L::Ukrainian:
            return "UK";
        case L::Vietnamese:
            return "VI";
        default:
            return "EN";
    }
}
