// farbstapel-readme-tables keys|kinds: prints that table of the README in
// Markdown, as tools/docs/readme_tables.sh writes it into README.md.
#include <cstdio>
#include <cstring>
#include <string>

#include "docs/readme_tables.h"

int main(int argc, char** argv)
{
    std::string table, error;
    if (argc == 2 && std::strcmp(argv[1], "keys") == 0)
        table = keyTable(error);
    else if (argc == 2 && std::strcmp(argv[1], "kinds") == 0)
        table = kindsTable();
    else
        error = "usage: farbstapel-readme-tables keys|kinds";
    if (!error.empty()) {
        std::fprintf(stderr, "farbstapel-readme-tables: %s\n", error.c_str());
        return 2;
    }
    std::fputs(table.c_str(), stdout);
    return 0;
}
