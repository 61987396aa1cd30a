#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "game/services/News.h"
#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Assets::Scripts::Parse::NewsCollection {
class NewsCollection;
}

// The player's copy of the news (data/currentNews.xml, plain XML): the entries last shown, with their
// read marks.
class CurrentUserNews {
public:
    static constexpr const char* kPath = "data/currentNews";

    std::vector<News> CurrentNews;

    static constexpr const char* xmlType = "current_user_news";
    static void xml(plat::XmlMap<CurrentUserNews>& m) {
        m.wrappedList("current_news", &CurrentUserNews::CurrentNews, "news");
    }

    std::vector<News> GetNews() const { return CurrentNews; }

    // The current copy, else the Old one; when neither reads, an empty state is written and read (an
    // unreadable copy is set aside first, never overwritten).
    static std::shared_ptr<CurrentUserNews> LoadFromPersistentData();
    static void NewTestCollections(const std::filesystem::path& path);
    // Written with backup: the Temp copy is checked before it replaces current, which becomes Old.
    static void SaveCurrentUserNews(const std::vector<News>& news);
    static void DeleteCurrentNews();

    // The list the news panel shows: the catalogue's entries in order, each read when the stored copy
    // holds an entry of its name marked read, without those whose shelf life ended before `now`.
    // Without a network time (`now` empty) every entry stays.
    static std::vector<News> Merge(const Assets::Scripts::Parse::NewsCollection::NewsCollection& catalogue,
                                   const CurrentUserNews* stored, const std::optional<plat::DateTime>& now);
};
