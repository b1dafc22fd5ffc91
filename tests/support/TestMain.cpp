// main() of every folder's test program: runs the test named by the first
// argument with the remaining arguments; without a known name, lists them.
#include "support/TestMain.h"
#include "support/WarningGuard.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
struct Entry {
    std::string file;
    std::string className;
    testmain::Run run;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> all;
    return all;
}

std::string baseName(const std::string& path)
{
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}
}

bool testmain::add(const char* file, const char* className, Run run)
{
    entries().push_back({baseName(file), className, run});
    return true;
}

int main(int argc, char* argv[])
{
    const std::string wanted = argc > 1 ? argv[1] : "";
    for (const Entry& e : entries()) {
        if (wanted != e.file && wanted != e.className)
            continue;
        // Qt Test sees the program's name followed by its own options.
        std::vector<char*> args{argv[0]};
        args.insert(args.end(), argv + 2, argv + argc);
        args.push_back(nullptr);
        const int result = e.run(int(args.size()) - 1, args.data());
        // A forbidden warning off the test's thread has failed no test function.
        if (result == 0 && warningguard::count() > 0) {
            std::fprintf(stderr, "FAIL: %d forbidden warning(s) printed\n", warningguard::count());
            return 1;
        }
        return result;
    }
    std::fprintf(stderr, "usage: %s TEST [Qt Test options]\ntests:\n", argv[0]);
    for (const Entry& e : entries())
        std::fprintf(stderr, "  %s (%s)\n", e.file.c_str(), e.className.c_str());
    return 2;
}
