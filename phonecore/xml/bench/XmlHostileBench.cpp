// Writes the hostile documents to a folder, or parses one file and prints
// its parse time, peak resident memory and result:
//   xml_hostile_bench write DIR      (one NAME.xml per document)
//   xml_hostile_bench parse FILE
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

#include <fstream>
#include <string>

#include "../tests/HostileDocs.h"
#include "xml/ezxml.h"

int main(int argc, char **argv)
{
    if (argc == 3 && !strcmp(argv[1], "write")) {
        for (const auto &d : xmlhostile::Documents()) {
            std::string name = d.name;
            for (char &c : name)
                if (c == ' ')
                    c = '_';
            std::ofstream(std::string(argv[2]) + "/" + name + ".xml", std::ios::binary) << d.text;
        }
        return 0;
    }
    if (argc == 3 && !strcmp(argv[1], "parse")) {
        struct timespec a, b;
        clock_gettime(CLOCK_MONOTONIC, &a);
        ezxml_t x = ezxml_parse_file(argv[2]);
        clock_gettime(CLOCK_MONOTONIC, &b);
        struct rusage ru;
        getrusage(RUSAGE_SELF, &ru);
        const char *err = x ? ezxml_error(x) : "unreadable";
        printf("%.3f s %ld KB %s\n", (double)(b.tv_sec - a.tv_sec) + (double)(b.tv_nsec - a.tv_nsec) / 1e9,
               ru.ru_maxrss, *err ? err : "parsed");
        ezxml_free(x);
        return 0;
    }
    fprintf(stderr, "usage: xml_hostile_bench write DIR | parse FILE\n");
    return 2;
}
