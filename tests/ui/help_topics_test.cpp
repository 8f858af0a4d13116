// Every help topic id the program can show is in the table of ui/help_ids.h
// (the code does not compile otherwise); here every id of the table must be
// a topic of the shipped help file, and every topic be written once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/topic_file.h"
#include "ui/help_ids.h"

namespace tellario {
namespace {

namespace fs = std::filesystem;

TEST(HelpTopics, EveryIdOfTheTableIsATopicOfTheHelpFile) {
  const std::string help = (fs::path(TELLARIO_PROGRAM_DIR) / "TELLARIO.HLP").string();
  ASSERT_TRUE(fs::exists(help)) << help;
  std::string missing;
  std::vector<std::string> lines;
  for (const std::string_view id : kHelpIds)
    if (ReadTopic(help, id, kHelpTopicLines, lines) != TopicStatus::kFound) missing += "  " + std::string(id) + "\n";
  EXPECT_TRUE(missing.empty()) << "help ids of ui/help_ids.h without a topic in data/src/help:\n" << missing;
}

TEST(HelpTopics, EveryTopicIsWrittenOnce) {
  std::map<std::string, std::string> seen;
  std::string twice;
  for (const auto& e : fs::directory_iterator(fs::path(TELLARIO_SOURCE_DIR) / "data/src/help")) {
    if (e.path().extension() != ".txt") continue;
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.starts_with("###") || line == "###") continue;
      const std::string place = e.path().filename().string() + ":" + std::to_string(n);
      if (const auto [it, fresh] = seen.emplace(line.substr(3), place); !fresh)
        twice += "  " + line.substr(3) + " at " + it->second + " and " + place + "\n";
    }
  }
  EXPECT_TRUE(twice.empty()) << "topics written twice (only the first is used):\n" << twice;
}

}  // namespace
}  // namespace tellario
