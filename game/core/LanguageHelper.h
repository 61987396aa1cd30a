#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Device.h"

// Two-letter codes of the device's language.
class LanguageHelper {
public:
    // The code of the device's system language.
    static std::string Get2LetterISOCodeFromSystemLanguage();
    // "EN" for a language without a code of its own.
    static std::string Get2LetterISOCode(eng::SystemLanguage language);

    // Each language that has a code of its own, once.
    static constexpr std::pair<eng::SystemLanguage, std::string_view> codes[] = {
        {eng::SystemLanguage::Arabic, "AR"},     {eng::SystemLanguage::Bulgarian, "BG"},
        {eng::SystemLanguage::Catalan, "CA"},    {eng::SystemLanguage::Chinese, "ZH"},
        {eng::SystemLanguage::Czech, "CS"},      {eng::SystemLanguage::Danish, "DA"},
        {eng::SystemLanguage::Dutch, "NL"},      {eng::SystemLanguage::English, "EN"},
        {eng::SystemLanguage::Estonian, "ET"},   {eng::SystemLanguage::Finnish, "FI"},
        {eng::SystemLanguage::French, "FR"},     {eng::SystemLanguage::German, "DE"},
        {eng::SystemLanguage::Greek, "EL"},      {eng::SystemLanguage::Hebrew, "IW"},
        {eng::SystemLanguage::Hungarian, "HU"},  {eng::SystemLanguage::Indonesian, "IN"},
        {eng::SystemLanguage::Italian, "IT"},    {eng::SystemLanguage::Japanese, "JA"},
        {eng::SystemLanguage::Korean, "KO"},     {eng::SystemLanguage::Latvian, "LV"},
        {eng::SystemLanguage::Lithuanian, "LT"}, {eng::SystemLanguage::Norwegian, "NO"},
        {eng::SystemLanguage::Polish, "PL"},     {eng::SystemLanguage::Portuguese, "PT"},
        {eng::SystemLanguage::Romanian, "RO"},   {eng::SystemLanguage::Russian, "RU"},
        {eng::SystemLanguage::Slovak, "SK"},     {eng::SystemLanguage::Slovenian, "SL"},
        {eng::SystemLanguage::Spanish, "ES"},    {eng::SystemLanguage::Swedish, "SV"},
        {eng::SystemLanguage::Thai, "TH"},       {eng::SystemLanguage::Turkish, "TR"},
        {eng::SystemLanguage::Ukrainian, "UK"},  {eng::SystemLanguage::Vietnamese, "VI"},
    };
};
