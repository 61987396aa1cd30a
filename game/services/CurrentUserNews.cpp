/*
 * Stores the news entries last shown and combines them with a fresh catalogue. Merge takes content
 * and order from the catalogue and only the read marks from the stored copy, so a stored entry
 * that left the catalogue disappears.
 */
#include "game/services/CurrentUserNews.h"

#include <algorithm>

#include "game/persistence/LoadSaveHelper.h"
#include "game/services/NewsCollection.h"

using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;

std::shared_ptr<CurrentUserNews> CurrentUserNews::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<CurrentUserNews>(kPath, Encipher::No, &NewTestCollections);
}

void CurrentUserNews::NewTestCollections(const std::filesystem::path& path) {
    LoadSaveHelper::SaveData(path, plat::XmlSerializer::write(CurrentUserNews{}, xmlType), Encipher::No);
}

void CurrentUserNews::SaveCurrentUserNews(const std::vector<News>& news) {
    CurrentUserNews state;
    state.CurrentNews = news;
    LoadSaveHelper::SaveWithBackup(kPath, state, xmlType, Encipher::No);
}

// Both copies must go: loading falls back to the old one, which would bring the deleted news back.
void CurrentUserNews::DeleteCurrentNews() {
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile(kPath));
    LoadSaveHelper::DeleteFile(LoadSaveHelper::oldFile(kPath));
}

std::vector<News> CurrentUserNews::Merge(
    const Assets::Scripts::Parse::NewsCollection::NewsCollection& catalogue, const CurrentUserNews* stored,
    const std::optional<plat::DateTime>& now) {
    std::vector<News> shown;
    for (const News& entry : catalogue.News) {
        // A shelf life of zero or less means no expiry. With 30, an entry exactly 30 days old
        // stays and one 31 days old is dropped.
        if (now && catalogue.Shelf_life > 0 && (*now - entry.NewsDate).totalDays() > catalogue.Shelf_life) {
            continue;
        }
        News merged = entry;
        if (stored) {
            const auto& kept = stored->CurrentNews;
            const auto mark =
                std::find_if(kept.begin(), kept.end(), [&](const News& n) { return n.Name == entry.Name; });
            // The stored mark can only clear IsNew, never set it. With duplicate names, the first
            // stored entry decides.
            if (mark != kept.end() && !mark->IsNew) {
                merged.IsNew = false;
            }
        }
        shown.push_back(std::move(merged));
    }
    return shown;
}
