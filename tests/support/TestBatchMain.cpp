// main() of a test batch: the program holds several test classes and each
// test is a hard link to it named after the test, so the name the program was
// started as picks the class. Started by its own name, it takes the test's
// name as its first argument.
#include "TestBatch.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<std::string, rf_test::TestRun>>& registry()
{
    static std::vector<std::pair<std::string, rf_test::TestRun>> tests;
    return tests;
}

std::string baseName(const char* path, bool dropExtension)
{
    const char* slash = std::strrchr(path, '/');
    std::string name = slash ? slash + 1 : path;
    if (dropExtension) {
        const auto dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

rf_test::TestRun find(const std::string& name)
{
    for (const auto& test : registry()) {
        if (test.first == name)
            return test.second;
    }
    return nullptr;
}
}

rf_test::TestRegistration::TestRegistration(const char* sourceFile, TestRun run)
{
    registry().emplace_back(baseName(sourceFile, true), run);
}

int main(int argc, char** argv)
{
    if (const auto run = find(baseName(argv[0], false)))
        return run(argc, argv);
    if (argc > 1) {
        if (const auto run = find(argv[1])) {
            argv[1] = argv[0];
            return run(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "%s holds these tests; start one by its name, or give its name first:\n",
                 baseName(argv[0], false).c_str());
    for (const auto& test : registry())
        std::fprintf(stderr, "  %s\n", test.first.c_str());
    return 2;
}
