// kevranot-bench-compare EXPECTED ACTUAL [TOLERANCE]: compares two result folders of
// the same run (see BenchCompare.h) and prints the files, numbers and the largest
// relative difference. Exit status 0 when they agree, 1 when not, 2 on a usage error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchCompare.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: kevranot-bench-compare EXPECTED ACTUAL [TOLERANCE]\n");
        return 2;
    }
    long double tolerance = 1e-12L;
    if (argc == 4 && !ParseNumberItem(argv[3], tolerance)) {
        std::fprintf(stderr, "kevranot-bench-compare: '%s' is not a number\n", argv[3]);
        return 2;
    }
    const TFolderComparison c = CompareResultFolders(argv[1], argv[2], tolerance);
    std::printf("%zu files, %zu numbers, largest relative difference %.3Lg%s%s\n", c.Files,
                c.Numbers, c.MaxRelative, c.MaxWhere.empty() ? "" : " at ", c.MaxWhere.c_str());
    for (const std::string& p : c.Problems) std::printf("  %s\n", p.c_str());
    std::printf("%s\n", c.Agrees() ? "agree" : "differ");
    return c.Agrees() ? 0 : 1;
}
