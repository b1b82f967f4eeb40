#pragma once
// The engine services the game flow reaches (preferences, resources, analytics), behind one small set of calls,
// so the game's components read like the behaviour and tests can see what was stored and reported.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace game {

// Preference store: integers and strings by key, flushed to prefs.json in the data directory.
bool PrefsHasKey(const std::string& key);
int PrefsGetInt(const std::string& key, int defaultValue = 0);
void PrefsSetInt(const std::string& key, int value);
std::string PrefsGetString(const std::string& key, const std::string& defaultValue = "");
void PrefsSetString(const std::string& key, const std::string& value);
void PrefsDeleteKey(const std::string& key);
void PrefsFlush();
// Every key and value, for the state dump.
nlohmann::ordered_json PrefsSnapshot();

// Resource store: text and JSON assets by path ("usernames", "levels/2"); templates by registered path.
bool LoadTextResource(const std::string& path, std::string& out);
bool LoadJsonResource(const std::string& path, nlohmann::json& out);
void RegisterTemplateResource(const std::string& path, std::function<engine::GameObject*()> build);
bool HasTemplateResource(const std::string& path);
// The cached template, built on first use; null (and logged) when no such template is registered.
engine::GameObject* LoadTemplateResource(const std::string& path);

// Tween service: ends every running tween without completing it.
void KillAllTweens();

// Analytics reporter.
void ReportGameStarted(const std::string& levelText);
void ReportGameFinished(float score);

}  // namespace game

namespace game {

// Opens the preference store over `dataDir` (empty: kept in memory only) and closes it again; the app does
// this at start and exit, tests between cases.
void PrefsOpen(const std::string& dataDir);
void PrefsClose();
// The analytics records reported since start, one JSON object each ({"event": "gameStarted", ...}).
const std::vector<nlohmann::ordered_json>& AnalyticsRecords();
void ClearAnalyticsRecords();
// Forgets every registered template (tests).
void ClearTemplateResources();

}  // namespace game
