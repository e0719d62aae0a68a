#pragma once
// One function per subcommand. Each reads its arguments, prints one JSON
// document on success and throws CliError otherwise.
#include <string>
#include <vector>

namespace hueloom::cli {

struct Command {
    const char* name;
    const char* summary;
    const char* usage;  // shown by "<command> --help"
    void (*run)(const std::vector<std::string>& args);
};

// The registered subcommands, in the order --help lists them.
const std::vector<Command>& commands();

void runConvert(const std::vector<std::string>& args);
extern const char* const kConvertUsage;

void runCatalog(const std::vector<std::string>& args);
extern const char* const kCatalogUsage;
void runImage(const std::vector<std::string>& args);
extern const char* const kImageUsage;

void runFilter(const std::vector<std::string>& args);
extern const char* const kFilterUsage;

void runAnalyze(const std::vector<std::string>& args);
extern const char* const kAnalyzeUsage;

void runMix(const std::vector<std::string>& args);
extern const char* const kMixUsage;
void runIdentify(const std::vector<std::string>& args);
extern const char* const kIdentifyUsage;

void runGenerate(const std::vector<std::string>& args);
extern const char* const kGenerateUsage;

void runMatch(const std::vector<std::string>& args);
extern const char* const kMatchUsage;

void runRefine(const std::vector<std::string>& args);
extern const char* const kRefineUsage;

void runAdvise(const std::vector<std::string>& args);
extern const char* const kAdviseUsage;

void runReach(const std::vector<std::string>& args);
extern const char* const kReachUsage;

}  // namespace hueloom::cli
